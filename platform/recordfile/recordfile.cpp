/*
 * Keeps fixed-length records in a plain file through a POSIX descriptor, with positioned reads and
 * writes that depend on no shared seek position. The constructor opens or creates the file and
 * then takes the lock, which lasts until close or destruction. Single-record and 16-bit calls are
 * thin layers over readMany and write, which turn record numbers into byte offsets. Failures leave
 * as RecordFileError carrying the path.
 */
#include "recordfile.h"

#include <QFileInfo>
#include <QtEndian>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deskset {

namespace {

QString errorText(int error) { return qt_error_string(error); }

// A file just created is only durable once its folder entry is too.
void syncFolderOf(const QString& path) {
  const QByteArray folder = QFileInfo(path).absolutePath().toLocal8Bit();
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Syncing the folder is best effort: if it cannot be opened, the new file is still used.
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

}  // namespace

RecordFileError::RecordFileError(const QString& path, const QString& reason)
    : std::runtime_error((path + QStringLiteral(": ") + reason).toStdString()),
      path_(path),
      reason_(reason) {}

RecordFile::RecordFile(const QString& path, int recordLength, Access access)
    : path_(path), recordLength_(recordLength) {
  if (recordLength_ <= 0) throw RecordFileError(path_, QStringLiteral("record length must be positive"));
  const QByteArray name = path_.toLocal8Bit();
  const int mode = access == ReadOnly ? O_RDONLY : O_RDWR;
  // Each pass tries to open first and creates only when the file is missing. If another program
  // creates or removes it between the two calls, the next pass starts afresh. Errors are thrown
  // only while no descriptor is held, since the destructor does not run after a throwing
  // constructor.
  for (;;) {
    fd_ = ::open(name.constData(), mode | O_CLOEXEC);
    if (fd_ >= 0) break;
    if (errno == EINTR) continue;
    if (access == ReadWrite && (errno == EACCES || errno == EROFS))
      fail(QStringLiteral("cannot be written: it is read-only"), errno);
    if (errno != ENOENT) fail(QStringLiteral("cannot open"), errno);
    // O_EXCL makes creation fail when the file has appeared meanwhile, so only the real creator
    // syncs the folder. A read-only opener creates a missing file too.
    fd_ = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) {
      ::fsync(fd_);
      syncFolderOf(path_);
      break;
    }
    // Someone else created it in between: open theirs.
    if (errno == EEXIST || errno == EINTR) continue;
    fail(QStringLiteral("cannot create"), errno);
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
    // Makes a second close harmless, such as the destructor's after an explicit one. Later writes,
    // length calls and reads of at least one record throw, because the system refuses descriptor
    // -1.
    fd_ = -1;
  }
}

void RecordFile::fail(const QString& what, int error) const {
  throw RecordFileError(path_, what + QStringLiteral(" (") + errorText(error) + u')');
}

qint64 RecordFile::offsetOf(qint64 n) const {
  if (n < 1) throw RecordFileError(path_, QStringLiteral("bad record number %1").arg(n));
  // With 2-byte records, record 1 starts at byte 0 and record 4 at byte 6.
  return (n - 1) * recordLength_;
}

qint64 RecordFile::length() const {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) fail(QStringLiteral("cannot read the length"), errno);
  return st.st_size;
}

void RecordFile::read(qint64 n, char* data) const { readMany(n, 1, data); }

void RecordFile::readMany(qint64 first, qint64 count, char* data) const {
  if (count <= 0) return;
  qint64 offset = offsetOf(first);
  qint64 left = count * recordLength_;
  while (left > 0) {
    // pread may return fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t got = ::pread(fd_, data, static_cast<size_t>(left), offset);
    if (got < 0) {
      if (errno == EINTR) continue;
      fail(QStringLiteral("cannot read"), errno);
    }
    // End of file before all bytes arrived: in a 3-byte file of 2-byte records, record 2 yields
    // one byte and then this error. The caller's buffer may already be partly filled.
    if (got == 0)
      throw RecordFileError(path_, QStringLiteral("record %1 lies beyond the end").arg(first + count - 1));
    data += got;
    offset += got;
    left -= got;
  }
}

void RecordFile::write(qint64 n, const char* data) {
  const qint64 start = offsetOf(n);
  // Taken before the first byte is written, so that undo knows the length to go back to.
  const qint64 before = length();
  qint64 offset = start;
  qint64 left = recordLength_;
  // Always ends by throwing, so neither caller continues after it. The error number arrives by
  // value, so ftruncate cannot replace it.
  const auto undo = [&](const QString& what, int error) {
    // Never leave half a record behind at the end.
    if (start >= before && ::ftruncate(fd_, before) != 0) {
      // The write error below is the one to report.
    }
    fail(what, error);
  };
  while (left > 0) {
    const ssize_t put = ::pwrite(fd_, data, static_cast<size_t>(left), offset);
    if (put < 0) {
      if (errno == EINTR) continue;
      undo(QStringLiteral("cannot write"), errno);
    }
    data += put;
    offset += put;
    left -= put;
  }
  if (::fsync(fd_) != 0) undo(QStringLiteral("cannot write to disk"), errno);
}

qint16 RecordFile::readInt16(qint64 n) const {
  const auto v = readInt16s(n, 1);
  return v.front();
}

std::vector<qint16> RecordFile::readInt16s(qint64 first, qint64 count) const {
  if (recordLength_ != 2) throw RecordFileError(path_, QStringLiteral("records are not 16-bit"));
  // A negative count is treated as zero and gives an empty list.
  std::vector<qint16> out(static_cast<size_t>(qMax<qint64>(count, 0)));
  if (out.empty()) return out;
  readMany(first, count, reinterpret_cast<char*>(out.data()));
  // Converts in place from file order to the machine's own order.
  qFromLittleEndian<qint16>(out.data(), count, out.data());
  return out;
}

void RecordFile::writeInt16(qint64 n, qint16 value) {
  if (recordLength_ != 2) throw RecordFileError(path_, QStringLiteral("records are not 16-bit"));
  char bytes[2];
  qToLittleEndian<qint16>(value, bytes);
  write(n, bytes);
}

}  // namespace deskset
