// A desktop program makes its session bus connection ahead, and one that
// ends while that connection is still being made ends cleanly, once the
// connection is made or has failed, whatever the bus does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "startahead.h"

namespace {

// A bus at path that takes one connection, says nothing for holdMs and then
// hangs up, as a bus that is stuck would until its client gives up.
class SilentBus {
 public:
  SilentBus(const QString& path, int holdMs) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.toLocal8Bit().constData(), sizeof address.sun_path - 1);
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 1) != 0) return;
    listening_ = true;
    thread_ = std::thread([this, holdMs] {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      accepted_ = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
      ::close(client);
    });
  }
  ~SilentBus() {
    ::shutdown(fd_, SHUT_RDWR);  // ends an accept still waiting
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  bool listening() const { return listening_; }
  bool accepted() const { return accepted_; }

 private:
  int fd_ = -1;
  bool listening_ = false;
  std::atomic<bool> accepted_{false};
  std::thread thread_;
};

}  // namespace

// The child of the next test: it starts the connection and ends at once.
TEST(StartAheadChild, EndsRightAfterStartingTheBusConnection) {
  if (qEnvironmentVariableIsEmpty("DESKSET_START_AHEAD_CHILD"))
    GTEST_SKIP() << "run by StartAhead.AProgramEndingAtOnceWaitsForItsBusConnection";
  deskset::connectSessionBusAhead();
}

TEST(StartAhead, AProgramEndingAtOnceWaitsForItsBusConnection) {
  struct Case {
    const char* what;
    bool busThere;
    int holdMs;  // how long the bus keeps the program waiting
  };
  const Case cases[] = {
      {"no bus at the address", false, 0},
      {"a bus that hangs up after 700 ms", true, 700},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bus"));
    std::unique_ptr<SilentBus> bus;
    if (c.busThere) {
      bus = std::make_unique<SilentBus>(path, c.holdMs);
      ASSERT_TRUE(bus->listening());
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DESKSET_START_AHEAD_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer took;
    took.start();
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=StartAheadChild.EndsRightAfterStartingTheBusConnection")});
    ASSERT_TRUE(child.waitForFinished(20000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    if (c.busThere) {
      // The program made no window: the connection was made ahead.
      EXPECT_TRUE(bus->accepted());
      // Nothing of the connection was left running as the program ended.
      EXPECT_GE(took.elapsed(), c.holdMs);
    }
  }
}
