/*
 * Turns record numbers into byte offsets and moves whole records with pread and pwrite on one
 * descriptor. The constructor opens or creates the file and then asks for the lock; reads and
 * writes use that descriptor until close() gives up both. Since each transfer names its own
 * offset, no file position is carried from one call to the next. The 16-bit methods only convert
 * byte order and leave the transfer to readMany() and write().
 */
#include "recordfile.h"

#include <QFile>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deskset {

RecordFileError::RecordFileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(path),
      reason_(reason) {}

RecordFile::RecordFile(const QString& path, int recordLength, Access access)
    : path_(path), recordLength_(recordLength) {
  if (recordLength_ <= 0) throw RecordFileError(path_, QStringLiteral("The record length must be positive."));
  const QByteArray name = QFile::encodeName(path_);
  const FileStep step = access == ReadOnly ? FileStep::Reading : FileStep::Writing;
  for (;;) {
    // A named pipe in the file's place would keep the step waiting in open().
    const OpenedFile opened = openRegularFile(path_, access == ReadOnly ? O_RDONLY : O_RDWR);
    fd_ = opened.fd;
    if (fd_ >= 0) break;
    // No descriptor and no errno: the refusal comes with its own words, so fail() would have
    // nothing to translate.
    if (opened.error == 0) throw RecordFileError(path_, opened.reason);
    if (access == ReadWrite && opened.error == EACCES)
      throw RecordFileError(path_, QStringLiteral("You are not allowed to write to it."));
    if (opened.error != ENOENT) fail(opened.error, step);
    // O_EXCL refuses anything that has appeared at the path since the attempt above, so it goes
    // through openRegularFile() on the next turn instead of being opened here unchecked.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      ::fsync(fd_);
      // Syncing a new file does not by itself make its directory entry durable, so the folder has
      // a step of its own.
      syncFolderOf(path_);
      break;
    }
    // Someone else created it in between: open theirs.
    if (errno == EEXIST || errno == EINTR) continue;
    fail(errno, FileStep::Writing);
  }
  lock(access);
}

RecordFile::~RecordFile() { close(); }

// Held until close: another program's append waits rather than working out
// the same record number and writing over this one's. A file system that
// cannot lock leaves the file usable, unlocked.
void RecordFile::lock(Access access) {
  while (::flock(fd_, access == ReadOnly ? LOCK_SH : LOCK_EX) != 0 && errno == EINTR) {
  }
}

void RecordFile::close() {
  if (fd_ >= 0) {
    ::close(fd_);
    // The destructor calls close() again after an explicit call; the reset makes that second call
    // do nothing.
    fd_ = -1;
  }
}

void RecordFile::fail(int error, FileStep step) const { throw RecordFileError(path_, fileErrorText(error, step)); }

qint64 RecordFile::offsetOf(qint64 n) const {
  if (n < 1) throw RecordFileError(path_, QStringLiteral("There is no record number %1.").arg(n));
  // With 2-byte records, record 1 starts at byte 0 and record 4 at (4 - 1) * 2 = 6.
  return (n - 1) * recordLength_;
}

qint64 RecordFile::length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(errno, FileStep::Reading);
  return st.st_size;
}

void RecordFile::read(qint64 n, char* data) const { readMany(n, 1, data); }

void RecordFile::readMany(qint64 first, qint64 count, char* data) const {
  if (count <= 0) return;
  qint64 offset = offsetOf(first);
  qint64 left = count * recordLength_;
  // pread may deliver less than was asked for, so the loop goes on from where the last piece
  // ended.
  while (left > 0) {
    const ssize_t got = ::pread(fd_, data, static_cast<size_t>(left), offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(errno, FileStep::Reading);
    }
    // Zero bytes means the end of the file. The message names the last record asked for, not the
    // first one missing: reading records 1 to 5 of a file that holds 3 reports record 5.
    if (got == 0)
      throw RecordFileError(path_, QStringLiteral("Record %1 lies beyond the end of the file.").arg(first + count - 1));
    data += got;
    offset += got;
    left -= got;
  }
}

void RecordFile::write(qint64 n, const char* data) {
  const qint64 start = offsetOf(n);
  // Taken before any byte is written, because undo() cuts the file back to this length.
  const qint64 before = length();
  qint64 offset = start;
  qint64 left = recordLength_;
  // Example: in a 2-byte file, record 2 starts at 2, which is not below the old length, so a
  // failure after one byte truncates the file from 3 back to 2.
  const auto undo = [&](int error) {
    // Never leave half a record behind at the end.
    if (start >= before && ::ftruncate(fd_, before) != 0) {
      // The write error below is the one to report.
    }
    fail(error, FileStep::Writing);
  };
  while (left > 0) {
    const ssize_t put = ::pwrite(fd_, data, static_cast<size_t>(left), offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      // undo() ends in fail(), which throws, so a negative count never reaches the arithmetic
      // below.
      undo(errno);
    }
    data += put;
    offset += put;
    left -= put;
  }
  if (::fsync(fd_) != 0) undo(errno);
}

qint16 RecordFile::readInt16(qint64 n) const {
  const auto v = readInt16s(n, 1);
  return v.front();
}

std::vector<qint16> RecordFile::readInt16s(qint64 first, qint64 count) const {
  if (recordLength_ != 2) throw RecordFileError(path_, QStringLiteral("Its records are not 16-bit numbers."));
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  std::vector<qint16> out(static_cast<size_t>(qMax<qint64>(count, 0)));
  if (out.empty()) return out;
  readMany(first, count, reinterpret_cast<char*>(out.data()));
  qFromLittleEndian<qint16>(out.data(), count, out.data());
  return out;
}

void RecordFile::writeInt16(qint64 n, qint16 value) {
  if (recordLength_ != 2) throw RecordFileError(path_, QStringLiteral("Its records are not 16-bit numbers."));
  char bytes[2];
  qToLittleEndian<qint16>(value, bytes);
  write(n, bytes);
}

}  // namespace deskset
