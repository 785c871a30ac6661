/*
 * Readies the process, then turns a signal into an orderly end of the event loop. The handler only
 * writes one byte to a socket pair, as little else is allowed inside a signal handler. A notifier
 * on the other end wakes the loop, which quits from ordinary code, and the server's pages are
 * closed after that.
 */
#include "runloop.h"

#include <QSocketNotifier>
#include <csignal>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "pageserver.h"
#include "sqlitememory.h"

namespace deskset::pages {

namespace {
int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char c = 1;
  [[maybe_unused]] auto n = ::write(signalPipe[1], &c, 1);
}
}  // namespace

void prepareProcess() {
  rlimit l{};
  if (getrlimit(RLIMIT_NOFILE, &l) == 0 && l.rlim_cur < l.rlim_max) {
    l.rlim_cur = l.rlim_max;
    setrlimit(RLIMIT_NOFILE, &l);
  }
  if (qEnvironmentVariableIsEmpty("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 8);
  prepareSqlite();
  // Pages need no integration with a desktop's main loop; Qt's own event
  // loop is the lighter one for each page's thread.
  if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
}

int runUntilSignalled(QCoreApplication& app, PageServer& server) {
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) == 0) {
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
    // The pair and its notifier come before the handlers, so that a signal's byte has somewhere to
    // go.
    struct sigaction sa {};
    sa.sa_handler = onSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
  }
  const int status = app.exec();
  server.closeAll();
  return status;
}

}  // namespace deskset::pages
