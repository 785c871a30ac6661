/*
 * Checks RecordFile against real files in a temporary folder, mostly by comparing the raw bytes
 * left on disk. Each test gets a fresh folder from the fixture, prepares the file with
 * putContents() where it needs a starting state, works through RecordFile, and looks at the
 * outcome with contents(). Because an open RecordFile holds a lock, tests that open the same path
 * twice must close the first object before the second opens, except where the waiting itself is
 * tested.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

#include "file_edges.h"
#include "qt_print.h"
#include "recordfile.h"

using deskset::RecordFile;
using deskset::RecordFileError;

namespace {

// Reads through QFile, so the bytes are checked independently of RecordFile. flock locks are
// advisory, so this works even while a RecordFile is open on the path. The "<missing>" result
// keeps a file that cannot be opened apart from an empty one.
QByteArray contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<missing>";
  return f.readAll();
}

void putContents(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  // A failed ASSERT_TRUE leaves only this helper; the calling test carries on.
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

class RecordFileTest : public ::testing::Test {
 protected:
  // dir must be declared before path: members are initialised in declaration order, and path is
  // built from dir.
  QTemporaryDir dir;
  QString path = dir.filePath("bill.dat");
};

}  // namespace

TEST_F(RecordFileTest, OpeningAMissingFileCreatesItEmpty) {
  ASSERT_FALSE(QFile::exists(path));
  RecordFile file(path, 2);
  EXPECT_EQ(file.length(), 0);
  file.close();
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(contents(path), QByteArray());
}

TEST_F(RecordFileTest, Int16RecordsAreLittleEndianTwosComplement) {
  // The low byte comes first, so 256 is 00 01, and -5 is 65536 - 5 = 65531 = 0xfffb, stored as fb
  // ff. The explicit length of 2 keeps zero bytes that would otherwise end the string.
  const struct { qint16 value; QByteArray bytes; } cases[] = {
      {0, QByteArray("\x00\x00", 2)},     {1, QByteArray("\x01\x00", 2)},
      {-1, QByteArray("\xff\xff", 2)},    {110, QByteArray("\x6e\x00", 2)},
      {-5, QByteArray("\xfb\xff", 2)},    {256, QByteArray("\x00\x01", 2)},
      {32767, QByteArray("\xff\x7f", 2)}, {-32768, QByteArray("\x00\x80", 2)},
  };
  QByteArray expected;
  {
    // The inner scope releases the exclusive lock before the file is opened again below; with both
    // objects alive, this single thread would wait for itself.
    RecordFile file(path, 2);
    qint64 n = 1;
    for (const auto& c : cases) {
      file.writeInt16(n++, c.value);
      expected += c.bytes;
    }
  }
  EXPECT_EQ(contents(path), expected);
  RecordFile again(path, 2);
  qint64 n = 1;
  for (const auto& c : cases) EXPECT_EQ(again.readInt16(n++), c.value);
  const auto all = again.readInt16s(1, std::size(cases));
  ASSERT_EQ(all.size(), std::size(cases));
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i], cases[i].value);
}

TEST_F(RecordFileTest, AWriteChangesOnlyItsOwnBytes) {
  putContents(path, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
  {
    RecordFile file(path, 2);
    // Record 2 covers bytes 2 and 3, so 03 04 become ff ff and the bytes on either side stay.
    file.writeInt16(2, -1);
  }
  EXPECT_EQ(contents(path), QByteArray("\x01\x02\xff\xff\x05\x06", 6));
  {
    RecordFile file(path, 2);
    file.writeInt16(4, 7);  // appends exactly two bytes
  }
  EXPECT_EQ(contents(path), QByteArray("\x01\x02\xff\xff\x05\x06\x07\x00", 8));
}

TEST_F(RecordFileTest, AWritePastTheEndLeavesZeroesInTheGap) {
  putContents(path, QByteArray("\x01\x02\x03\x04\x05", 5));
  RecordFile file(path, 2);
  // Record 4 starts at (4 - 1) * 2 = 6, while the file ends at 5. The skipped byte reads as zero,
  // and the new length is 6 + 2 = 8.
  file.writeInt16(4, 9);
  EXPECT_EQ(file.length(), 8);
  EXPECT_EQ(contents(path), QByteArray("\x01\x02\x03\x04\x05\x00\x09\x00", 8));
}

TEST_F(RecordFileTest, ReadingBeyondTheEndFails) {
  putContents(path, QByteArray("\x01\x00\x02", 3));
  RecordFile file(path, 2);
  EXPECT_EQ(file.readInt16(1), 1);
  EXPECT_THROW(file.readInt16(2), RecordFileError);  // only half a record there
  // Record 1 is whole, yet the joint read throws rather than returning a part: it needs four bytes
  // and the file has three.
  EXPECT_THROW(file.readInt16s(1, 2), RecordFileError);
  // Numbering starts at 1, so offsetOf() refuses 0 before anything is read.
  EXPECT_THROW(file.readInt16(0), RecordFileError);
}

TEST_F(RecordFileTest, AFileThatCannotBeOpenedOrCreatedNamesItself) {
  putContents(dir.filePath("plain"), "x");
  const QString bad = dir.filePath("plain/bill.dat");  // a file stands where the folder should be
  try {
    RecordFile file(bad, 2);
    FAIL() << "opened " << bad.toStdString();
  } catch (const RecordFileError& e) {
    EXPECT_EQ(e.path(), bad);
    EXPECT_FALSE(e.reason().isEmpty());
    EXPECT_NE(std::string(e.what()).find(bad.toStdString()), std::string::npos);
  }
}

// Two programs appending at the same moment: the second waits until the first
// has closed, so it appends after the first record instead of over it.
TEST_F(RecordFileTest, AnOpenFileKeepsAnotherAppendWaitingUntilItCloses) {
  // The constructor takes the lock, so first holds it before the thread starts, which fixes the
  // order of the two appends.
  RecordFile first(path, 2);
  std::atomic<bool> secondDone{false};
  std::thread second([&] {
    RecordFile other(path, 2);
    // The length is read after the lock is obtained. By then the file holds 2 bytes, giving record
    // 2 / 2 + 1 = 2; without the wait it could be 0 / 2 + 1 = 1, the record that first writes.
    other.writeInt16(other.length() / 2 + 1, 2);
    secondDone = true;
  });
  // Gives the thread time to reach the lock; if nothing held it back, it would normally have
  // finished by now.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(secondDone);
  first.writeInt16(first.length() / 2 + 1, 1);
  first.close();
  second.join();
  EXPECT_EQ(contents(path), QByteArray("\x01\x00\x02\x00", 4));
}

// A record cut off by a full disk is not left half written: the file keeps
// its length, and the reason is in words.
TEST_F(RecordFileTest, AWriteCutOffPartWayLeavesTheFileAsItWas) {
  putContents(path, QByteArray("\x01\x00", 2));
  // Record 2 takes bytes 2 and 3. A limit of 3 lets one byte through, so there is half a record to
  // cut away; a limit of 2 stops the write before its first byte.
  for (rlim_t room : {rlim_t(3), rlim_t(2)}) {
    RecordFile file(path, 2);
    try {
      const deskset::testing::FileSizeLimit limit(room);
      file.writeInt16(2, 7);
      FAIL() << "wrote past the limit of " << room;
    } catch (const RecordFileError& e) {
      EXPECT_EQ(e.reason(), "The file would be larger than this system allows.") << room;
    }
    EXPECT_EQ(file.length(), 2) << room;
    EXPECT_EQ(contents(path), QByteArray("\x01\x00", 2)) << room;
  }
}

// What is not a regular file is refused at once, for reading and for writing.
TEST_F(RecordFileTest, SpecialFilesAreRefusedWithoutWaiting) {
  const deskset::testing::NamedPipe pipe(dir.filePath("pipe.dat"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.dat"));
  const struct {
    QString path;
    const char* reason;
  } cases[] = {
      {pipe.path(), "It is a named pipe, not a file."},
      {dir.filePath("folder.dat"), "It is a folder, not a file."},
      {"/dev/full", "It is a device, not a file."},
  };
  for (const auto& c : cases) {
    // The two modes open with different flags, so each special file is tried with both.
    for (const RecordFile::Access access : {RecordFile::ReadOnly, RecordFile::ReadWrite}) {
      QElapsedTimer t;
      t.start();
      try {
        RecordFile file(c.path, 2, access);
        // ADD_FAILURE() records the failure and goes on, so the remaining cases still run; FAIL()
        // would leave the test.
        ADD_FAILURE() << "opened " << c.path.toStdString();
      } catch (const RecordFileError& e) {
        EXPECT_EQ(e.reason(), c.reason) << c.path.toStdString();
      }
      EXPECT_LT(t.elapsed(), 1000) << c.path.toStdString() << " was waited on";
    }
  }
  EXPECT_FALSE(pipe.released());
}
