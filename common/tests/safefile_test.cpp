// Files named by the user: special files refused at once, whole files
// replaced all or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "file_edges.h"
#include "qt_print.h"
#include "safefile.h"
#include "temp_database.h"

using namespace deskset;
namespace dt = deskset::testing;

namespace {

// Any failed open gives the marker instead of an error, so a folder or an absent path can be
// compared before and after a call just as a file's content can.
QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates the file or empties an old one first. The assertions leave only this helper: after a
// failure here the calling test is marked failed but still runs on.
void put(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

// A Unix socket bound at path, as a running program leaves one.
struct BoundSocket {
  // A constructor cannot use ASSERT macros, so the outcome is left in bound for the test to check.
  // The path must fit in sun_path, which is a short fixed array; qstrncpy cuts a longer one and
  // always ends it with a zero byte.
  explicit BoundSocket(const QString& path) : fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    qstrncpy(addr.sun_path, name.constData(), sizeof addr.sun_path);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  }
  // Closing the descriptor does not remove the socket's name from the folder; that goes with the
  // temporary folder.
  ~BoundSocket() { ::close(fd); }
  int fd;
  bool bound = false;
};

}  // namespace

TEST(SafeFile, SpecialFilesAreRefusedAtOnceAndNamed) {
  QTemporaryDir dir;
  put(dir.filePath("plain.txt"), "text");
  QDir(dir.path()).mkdir("folder");
  dt::NamedPipe pipe(dir.filePath("pipe"));
  BoundSocket socket(dir.filePath("socket"));
  ASSERT_TRUE(socket.bound);
  // The target is relative, so it is looked up from the link's own folder and reaches the pipe
  // beside it.
  ASSERT_EQ(::symlink("pipe", QFile::encodeName(dir.filePath("link-to-pipe")).constData()), 0);
  const struct {
    QString path;
    const char* reason;  // nullptr: a regular file, or nothing there
  } cases[] = {
      {dir.filePath("plain.txt"), nullptr},
      {dir.filePath("missing"), nullptr},
      {dir.filePath("folder"), "It is a folder, not a file."},
      {pipe.path(), "It is a named pipe, not a file."},
      {dir.filePath("link-to-pipe"), "It is a named pipe, not a file."},
      {dir.filePath("socket"), "It is a socket, not a file."},
      {"/dev/null", "It is a device, not a file."},
  };
  for (const auto& c : cases) {
    // A null and an empty QString compare equal, so no reason at all is what marks a path as
    // acceptable, a missing one included.
    EXPECT_EQ(notARegularFile(c.path), c.reason ? QString(c.reason) : QString()) << c.path.toStdString();
    if (!c.reason) continue;
    // One timer covers both the read and the open for read and write, so together they have under
    // 1000 ms. A plain open of a pipe for reading would block until a writer came.
    QElapsedTimer t;
    t.start();
    QString reason;
    EXPECT_FALSE(readRegularFile(c.path, &reason)) << c.path.toStdString();
    EXPECT_EQ(reason, c.reason);
    const OpenedFile opened = openRegularFile(c.path, O_RDWR);
    EXPECT_EQ(opened.fd, -1) << c.path.toStdString();
    EXPECT_EQ(opened.reason, c.reason);
    EXPECT_LT(t.elapsed(), 1000) << c.path.toStdString() << " was waited on";
  }
  EXPECT_FALSE(pipe.released());
}

TEST(SafeFile, ReadsAWholeFileOrSaysWhyNot) {
  QTemporaryDir dir;
  // Large enough to need more than one small buffer, with a zero byte half-way: a read that
  // treated the content as a C string would return 150000 bytes instead of 300000.
  QByteArray big(300000, 'x');
  big[150000] = '\0';
  put(dir.filePath("big"), big);
  put(dir.filePath("empty"), "");
  QString reason;
  EXPECT_EQ(readRegularFile(dir.filePath("big"), &reason).value_or("<refused>"), big);
  // An empty file is a successful read of no bytes. Had the result held no value, value_or would
  // give the marker and the comparison would fail.
  EXPECT_EQ(readRegularFile(dir.filePath("empty"), &reason).value_or("<refused>"), QByteArray());
  EXPECT_FALSE(readRegularFile(dir.filePath("missing"), &reason));
  EXPECT_EQ(reason, "There is no such file.");
  put(dir.filePath("secret"), "s");
  dt::makeReadOnlyForOthers(dir.path(), dir.filePath("secret"));
  QFile::setPermissions(dir.filePath("secret"), QFileDevice::ReadOwner);
  {
    // The guard lasts for this one read, so the checks and the removal of the folder happen
    // outside it.
    const dt::AsOrdinaryUser user;
    EXPECT_FALSE(readRegularFile(dir.filePath("secret"), &reason));
  }
  EXPECT_EQ(reason, "You are not allowed to read it.");
}

// Every way a replacement can fail leaves the old file byte for byte, and no
// new file beside it.
TEST(SafeFile, ReplacesAllOrNothing) {
  const QByteArray old = "old content\n";
  // Longer than the 1000 bytes allowed in the size limit case, so that write starts and cannot
  // finish.
  const QByteArray now(4000, 'n');
  struct Case {
    const char* name;
    const char* file;  // in the case's folder
    std::function<void(const QString& folder)> prepare;
    std::function<bool(const QString& path, QString* reason)> replace;
    bool replaced;
    const char* reason;
  };
  const auto plain = [&](const QString& path, QString* reason) { return replaceFile(path, now, reason); };
  // Only the replacement runs under the guard; preparing the folder and looking at the result
  // afterwards do not.
  const auto asOrdinaryUser = [&](const QString& path, QString* reason) {
    const dt::AsOrdinaryUser user;
    return replaceFile(path, now, reason);
  };
  const Case cases[] = {
      {"a new file", "new.txt", {}, plain, true, nullptr},
      {"over an old file", "old.txt", {}, plain, true, nullptr},
      {"cut off part-way by a full disk", "old.txt", {},
       [&](const QString& path, QString* reason) {
         const dt::FileSizeLimit limit(1000);
         return replaceFile(path, now, reason);
       },
       false, "The file would be larger than this system allows."},
      {"a folder that may not be written", "old.txt",
       [&](const QString& folder) { dt::makeReadOnlyForOthers(folder, folder + "/old.txt"); }, asOrdinaryUser,
       false, "You are not allowed to write there."},
      // A shared folder where anyone may make files but only the owner may
      // replace them: the new file is written, and the rename refused.
      {"a rename refused at commit", "old.txt",
       [&](const QString& folder) {
         dt::makeReadOnlyForOthers(folder, folder + "/old.txt");
         // The old file is opened to writing by others, so its own mode cannot be the cause of the
         // refusal.
         QFile::setPermissions(folder + "/old.txt", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ReadOther | QFileDevice::WriteOther);
         // Mode 01777 lets everyone create files, while the sticky bit keeps others from renaming
         // over a file they do not own. It is set last, so that it is the folder's final mode.
         ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
       },
       asOrdinaryUser, false, "You are not allowed to write there."},
      {"a missing folder", "none/new.txt", {}, plain, false, "Its folder does not exist."},
      {"a path under a file", "old.txt/new.txt", {}, plain, false, "A part of its path is a file, not a folder."},
      {"a folder", "sub", [](const QString& folder) { QDir(folder).mkdir("sub"); }, plain, false,
       "It is a folder, not a file."},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    put(dir.filePath("old.txt"), old);
    if (c.prepare) c.prepare(dir.path());
    // Listed after prepare, so that what the case itself made, such as "sub", counts as already
    // there. Hidden and System make leftovers with a leading dot or of a special type show up too.
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    const QString path = dir.filePath(c.file);
    // Taken from the case's own path, not assumed to be the old content: for "none/new.txt" it is
    // the missing marker, and must still be that after the refusal.
    const QByteArray was = bytesOf(path);
    QString reason;
    EXPECT_EQ(c.replace(path, &reason), c.replaced) << c.name;
    if (c.replaced) {
      EXPECT_EQ(bytesOf(path), now) << c.name;
      EXPECT_TRUE(reason.isEmpty()) << c.name;
    } else {
      EXPECT_EQ(reason, c.reason) << c.name;
      EXPECT_EQ(bytesOf(path), was) << c.name;
      EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), before)
          << c.name << ": nothing left beside it";
    }
    ::chmod(QFile::encodeName(dir.path()).constData(), 0700);
  }
}

TEST(SafeFile, AReplacedFileKeepsItsModeAndALinkItsTarget) {
  QTemporaryDir dir;
  put(dir.filePath("doc"), "old");
  // These flags add up to 0400 + 0200 + 0040 = 0640, the mode expected at the end.
  QFile::setPermissions(dir.filePath("doc"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
  ASSERT_EQ(::symlink("doc", QFile::encodeName(dir.filePath("link")).constData()), 0);
  QString reason;
  ASSERT_TRUE(replaceFile(dir.filePath("link"), "new", &reason)) << reason.toStdString();
  EXPECT_EQ(bytesOf(dir.filePath("doc")), "new");
  // Renaming a new file over the link itself would leave a regular file here and the old text in
  // "doc".
  EXPECT_TRUE(QFileInfo(dir.filePath("link")).isSymLink());
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("doc")).constData(), &st), 0);
  // The mask drops the file type bits of st_mode and keeps the permission, set-id and sticky bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// A named pipe or a device given as the file to write is never replaced.
TEST(SafeFile, ASpecialFileIsNotReplaced) {
  QTemporaryDir dir;
  dt::NamedPipe pipe(dir.filePath("pipe"));
  QString reason;
  EXPECT_FALSE(replaceFile(pipe.path(), "x", &reason));
  EXPECT_EQ(reason, "It is a named pipe, not a file.");
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(pipe.path()).constData(), &st), 0);
  // The refusal alone would not show that the pipe survived: a rename over it would leave a
  // regular file under the same name.
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // QDir lists pipes only when System is given; without it this list would be empty.
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
            QStringList{"pipe"});
}

// The step matters as well as the error number: EACCES while reading speaks of reading, while the
// replacement cases above expect "You are not allowed to write there."
TEST(SafeFile, ReasonsInWords) {
  const struct {
    int error;
    FileStep step;
    const char* text;
  } cases[] = {
      {ENOSPC, FileStep::Writing, "The disk is full."},
      {EDQUOT, FileStep::Writing, "Your share of the disk is used up."},
      {EROFS, FileStep::Writing, "The disk is read-only."},
      {EACCES, FileStep::Reading, "You are not allowed to read it."},
      {ENOENT, FileStep::Reading, "There is no such file."},
      {EIO, FileStep::Reading, "The disk reported an error."},
  };
  for (const auto& c : cases) EXPECT_EQ(fileErrorText(c.error, c.step), c.text) << c.error;
  // For this error only the closing full stop is checked, not the wording, so the text still reads
  // as a sentence.
  EXPECT_TRUE(fileErrorText(EXDEV, FileStep::Writing).endsWith('.'));
}
