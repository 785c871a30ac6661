#include "safefile.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deskset {

namespace {

QString whatItIs(mode_t mode) {
  if (S_ISDIR(mode)) return QStringLiteral("It is a folder, not a file.");
  if (S_ISFIFO(mode)) return QStringLiteral("It is a named pipe, not a file.");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("It is a device, not a file.");
  if (S_ISSOCK(mode)) return QStringLiteral("It is a socket, not a file.");
  return QStringLiteral("It is not an ordinary file.");
}

// Qt hands on the system's error only as its text. The errno left by the
// failed call is used where its text is that one, so the words name the cause.
QString qtFailure(int error, const QString& qtText, FileStep step) {
  if (error != 0 && qtText.contains(qt_error_string(error))) return fileErrorText(error, step);
  return qtText.endsWith(u'.') ? qtText : qtText + u'.';
}

}  // namespace

void syncFolderOf(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  const int dir = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  ::fsync(dir);
  ::close(dir);
}

QString fileErrorText(int error, FileStep step) {
  const bool reading = step == FileStep::Reading;
  switch (error) {
    case ENOSPC: return QStringLiteral("The disk is full.");
    case EDQUOT: return QStringLiteral("Your share of the disk is used up.");
    case EFBIG: return QStringLiteral("The file would be larger than this system allows.");
    case EROFS: return QStringLiteral("The disk is read-only.");
    case EACCES:
    case EPERM:
      return reading ? QStringLiteral("You are not allowed to read it.")
                     : QStringLiteral("You are not allowed to write there.");
    case ENOENT:
      return reading ? QStringLiteral("There is no such file.") : QStringLiteral("Its folder does not exist.");
    case ENOTDIR: return QStringLiteral("A part of its path is a file, not a folder.");
    case EISDIR: return QStringLiteral("It is a folder, not a file.");
    case ENAMETOOLONG: return QStringLiteral("Its name is too long.");
    case ELOOP: return QStringLiteral("Its path has too many symbolic links.");
    case EIO: return QStringLiteral("The disk reported an error.");
    case EMFILE:
    case ENFILE: return QStringLiteral("Too many files are open.");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("The file is in use.");
    default: return qt_error_string(error) + u'.';
  }
}

QString notARegularFile(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return S_ISREG(st.st_mode) ? QString() : whatItIs(st.st_mode);
}

OpenedFile openRegularFile(const QString& path, int flags, mode_t mode) {
  OpenedFile out;
  // Opening a pipe waits for its other end and opening a device may act on
  // it, so a special file is never opened on purpose.
  out.reason = notARegularFile(path);
  if (!out.reason.isEmpty()) return out;
  const QByteArray name = QFile::encodeName(path);
  do {
    out.fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  } while (out.fd < 0 && errno == EINTR);
  if (out.fd < 0) {
    out.error = errno;
    out.reason = fileErrorText(out.error, (flags & O_ACCMODE) == O_RDONLY ? FileStep::Reading : FileStep::Writing);
    return out;
  }
  struct stat st {};
  if (::fstat(out.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    out.reason = whatItIs(st.st_mode);
    ::close(out.fd);
    out.fd = -1;
    return out;
  }
  // A regular file never blocks; the flag goes so that nothing later sees it.
  ::fcntl(out.fd, F_SETFL, ::fcntl(out.fd, F_GETFL) & ~O_NONBLOCK);
  return out;
}

std::optional<QByteArray> readRegularFile(const QString& path, QString* reason) {
  const OpenedFile file = openRegularFile(path, O_RDONLY);
  if (file.fd < 0) {
    if (reason) *reason = file.reason;
    return std::nullopt;
  }
  QByteArray bytes;
  struct stat st {};
  if (::fstat(file.fd, &st) == 0 && st.st_size > 0) bytes.reserve(static_cast<qsizetype>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int error = errno;
      ::close(file.fd);
      if (reason) *reason = fileErrorText(error, FileStep::Reading);
      return std::nullopt;
    }
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  ::close(file.fd);
  return bytes;
}

bool replaceFile(const QString& path, const QByteArray& bytes, QString* reason) {
  const auto fail = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  // Renaming over a pipe or a device would replace it, not write to it.
  if (const QString special = notARegularFile(path); !special.isEmpty()) return fail(special);
  QSaveFile file(path);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) return fail(qtFailure(errno, file.errorString(), FileStep::Writing));
  // QSaveFile's own write() is buffered, and a failure of its last flush or
  // of its sync does not stop commit() from renaming a cut-off file over the
  // old one. So the bytes go to its descriptor here, every call checked.
  const int fd = file.handle();
  const char* data = bytes.constData();
  qsizetype left = bytes.size();
  int error = 0;
  while (left > 0 && error == 0) {
    const ssize_t put = ::write(fd, data, static_cast<size_t>(left));
    if (put < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    if (put == 0) error = ENOSPC;
    data += put;
    left -= put;
  }
  // A full disk may only show when the data reaches it.
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (error != 0) {
    file.cancelWriting();
    file.commit();  // discards the new file
    return fail(fileErrorText(error, FileStep::Writing));
  }
  errno = 0;
  if (!file.commit()) return fail(qtFailure(errno, file.errorString(), FileStep::Writing));
  syncFolderOf(path);
  return true;
}

}  // namespace deskset
