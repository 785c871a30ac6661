#include "file_edges.h"

#include <QFile>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace deskset::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  ::getrlimit(RLIMIT_FSIZE, &saved_);
  savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = saved_;
  limit.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit the file size");
}

FileSizeLimit::~FileSizeLimit() {
  ::setrlimit(RLIMIT_FSIZE, &saved_);
  std::signal(SIGXFSZ, savedHandler_);
}

NamedPipe::NamedPipe(const QString& path, int releaseAfterMs) : path_(path) {
  const QByteArray name = QFile::encodeName(path);
  if (::mkfifo(name.constData(), 0666) != 0) throw std::runtime_error("cannot make the named pipe");
  releaser_ = std::thread([this, name, releaseAfterMs] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(releaseAfterMs);
    while (!stop_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stop_) return;
    // From then on both ends, without waiting: a reader stuck in open() goes
    // on to read an empty pipe, and a writer stuck in open() goes on, what it
    // writes drained so that it never waits again.
    released_ = true;
    const int reader = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    const auto drainFor = [&](int ms) {
      char sink[4096];
      for (int i = 0; i < ms / 5 && !stop_; ++i) {
        while (reader >= 0 && ::read(reader, sink, sizeof sink) > 0) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    while (!stop_) {
      const int writer = ::open(name.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      drainFor(25);
      if (writer >= 0) ::close(writer);
      drainFor(25);
    }
    if (reader >= 0) ::close(reader);
  });
}

NamedPipe::~NamedPipe() {
  stop_ = true;
  releaser_.join();
  QFile::remove(path_);
}

}  // namespace deskset::testing
