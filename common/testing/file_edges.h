#pragma once
// The file edges a test puts a program at: a disk that fills up part-way
// through a write, and a named pipe where a file should be.
#include <QString>
#include <atomic>
#include <sys/resource.h>
#include <thread>

namespace deskset::testing {

// Until the end of the scope, no file of this process grows past `bytes`: a
// write beyond fails with EFBIG, as on a nearly full disk, and SIGXFSZ is
// ignored so that the write fails rather than the process ending.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = nullptr;
};

// A named pipe made at path. A step that wrongly opens it would wait for ever
// for the other end; after releaseAfterMs that end is opened, so such a test
// ends, and fails, instead of hanging.
class NamedPipe {
 public:
  explicit NamedPipe(const QString& path, int releaseAfterMs = 3000);
  ~NamedPipe();
  NamedPipe(const NamedPipe&) = delete;
  NamedPipe& operator=(const NamedPipe&) = delete;

  const QString& path() const { return path_; }
  // Whether the test was still running when the other end was opened.
  bool released() const { return released_; }

 private:
  QString path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> released_{false};
  std::thread releaser_;
};

}  // namespace deskset::testing
