#pragma once
// Files the user names: only regular files are opened, never waiting on a
// pipe or a device, and a whole file is replaced all or nothing. Failures come
// back as a reason in plain words, for a message that names the file.
#include <QByteArray>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace deskset {

enum class FileStep { Reading, Writing };

// A system error number (errno) met while reading or writing a file, in words:
// "The disk is full."
QString fileErrorText(int error, FileStep step);

// Why path cannot be taken as a file: a folder, a named pipe, a device or a
// socket. Empty for a regular file and for a path that names nothing.
QString notARegularFile(const QString& path);

struct OpenedFile {
  int fd = -1;     // -1 on failure
  int error = 0;   // the open's errno; 0 when a special file was refused
  QString reason;  // in words, on failure
};

// Opens path with open(2) flags, only if it is a regular file. A special file
// is refused by a look before the open; one put in its place after the look
// is opened without blocking and refused by a look at what was opened.
OpenedFile openRegularFile(const QString& path, int flags, mode_t mode = 0666);

// The whole of a regular file; nothing, with the reason, otherwise.
std::optional<QByteArray> readRegularFile(const QString& path, QString* reason);

// A file created or renamed into place is only durable once its folder's
// entry is too: syncs the folder that path lies in.
void syncFolderOf(const QString& path);

// Makes bytes the whole content of path: they go to a new file beside it,
// every write checked, synced to the disk, and only then renamed in its
// place. On failure the old file keeps every byte, nothing is left beside
// it, and reason says why.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* reason);

}  // namespace deskset
