#pragma once
// A file of fixed-length records, numbered from 1, with no header. Each step
// opens it, does its work and closes it again; nothing is held open between
// steps. A write is on disk (fsync) before it returns. An open file is
// locked against other openers until it is closed. Only a regular file is
// opened; failures carry their reason in words.
#include <QString>
#include <QtGlobal>
#include <stdexcept>
#include <vector>

#include "safefile.h"

namespace deskset {

class RecordFileError : public std::runtime_error {
 public:
  RecordFileError(const QString& path, const QString& reason);
  const QString& path() const { return path_; }
  const QString& reason() const { return reason_; }

 private:
  QString path_;
  QString reason_;
};

class RecordFile {
 public:
  enum Access { ReadWrite, ReadOnly };
  // Opens path for reading and writing (or only reading), creating it empty
  // when it does not exist. Throws RecordFileError when it can be neither
  // opened nor created, or is not a regular file. A reader shares the lock
  // with other readers.
  RecordFile(const QString& path, int recordLength, Access access = ReadWrite);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const QString& path() const { return path_; }
  int recordLength() const { return recordLength_; }
  // Length of the file in bytes.
  qint64 length() const;

  // Record n (from 1) into data, recordLength bytes; the record must lie
  // wholly inside the file.
  void read(qint64 n, char* data) const;
  // Records first .. first+count-1 into data in one go.
  void readMany(qint64 first, qint64 count, char* data) const;
  // Writes record n (from 1) and makes it durable. Only its own bytes change;
  // a write past the end extends the file. On failure the file keeps its
  // length.
  void write(qint64 n, const char* data);

  // 16-bit little-endian two's complement records.
  qint16 readInt16(qint64 n) const;
  std::vector<qint16> readInt16s(qint64 first, qint64 count) const;
  void writeInt16(qint64 n, qint16 value);

  void close();

 private:
  void lock(Access access);
  [[noreturn]] void fail(int error, FileStep step) const;
  qint64 offsetOf(qint64 n) const;

  QString path_;
  int recordLength_;
  int fd_ = -1;
};

}  // namespace deskset
