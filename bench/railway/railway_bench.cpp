// Next on the record editor page, clicked by N pages at once: every page sends
// its click in the same round, and each click is timed from its message until
// its changes are back. p50 and p99 for 1, 100, 200 and 1000 pages, twice, with
// the host's memory and threads after each; then a plain HTTP fetch of the page.
// The clients run on threads of their own, the server on the main thread.
// Run: build/bin/railway_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <QFile>
#include <algorithm>
#include <barrier>
#include <numeric>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchstats.h"
#include "pnrtable.h"
#include "pageserver.h"
#include "settings.h"
#include "update.h"

namespace {

constexpr int kClicks = 1000;  // at least this many timed clicks per size
// More rows than the 1000 clicks one page gets when it runs alone, so moving one record per click
// stays inside the table.
constexpr int kRows = 1100;
constexpr int kClientThreads = 4;

using bench::Figures;
constexpr auto percentiles = bench::msFigures;

// The host's resident memory in MiB and its thread count.
std::pair<double, int> hostLoad() {
  // Server and clients share this process, so the figures cover both. If the file cannot be read,
  // both stay 0.
  QFile f(QStringLiteral("/proc/self/status"));
  f.open(QIODevice::ReadOnly);
  double rss = 0;
  int threads = 0;
  for (const QByteArray& line : f.readAll().split('\n')) {
    // The kernel gives kB: "VmRSS: 20480 kB" becomes 20480 / 1024 = 20 MiB.
    if (line.startsWith("VmRSS:")) rss = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    if (line.startsWith("Threads:")) threads = line.mid(8).trimmed().toInt();
  }
  return {rss, threads};
}

// One page's socket, used only on the thread that made it. The handlers capture this, so a Client
// must stay at one address; clickInRounds holds them by unique_ptr.
class Client {
 public:
  Client(const QString& origin, const QUrl& url, std::vector<qint64>* times) : socket_(origin), times_(times) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
      if (!m.contains(QLatin1String("\"done\":true"))) return;
      ++done_;
      // The page's start also ends in a "done" message. It is counted, but sent_ is still -1 then,
      // so it adds no time.
      if (sent_ >= 0) times_->push_back(clock_.nsecsElapsed() - sent_);
      sent_ = -1;
    });
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { lost_ = true; });
    socket_.open(url);
    clock_.start();
  }
  int done() const { return done_; }
  bool lost() const { return lost_; }
  // Holds one pending click at a time: a second call before the answer would overwrite sent_. The
  // callers wait for each round's answers first.
  void clickNext() {
    sent_ = clock_.nsecsElapsed();
    socket_.sendTextMessage(QStringLiteral(
        R"({"type":"event","id":"Command4","event":"click","arg":"","values":{"Text1":"","Text2":"","Text3":""}})"));
  }

 private:
  QWebSocket socket_;
  std::vector<qint64>* times_;
  QElapsedTimer clock_;
  qint64 sent_ = -1;
  int done_ = 0;
  bool lost_ = false;
};

// One client thread's share of the pages; every thread clicks in the same rounds.
void clickInRounds(const QString& origin, const QUrl& url, int pages, int rounds, std::barrier<>& round,
                   std::vector<qint64>& times, int& unanswered) {
  // The sockets are made here so that their events arrive in this thread's processEvents(). times
  // and unanswered belong to this thread alone and need no lock.
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < pages; ++i) clients.push_back(std::make_unique<Client>(origin, url, &times));
  auto waitAll = [&](int count) {
    auto pending = [&] {
      // A lost page counts as finished; otherwise its thread would wait forever and hold up the
      // others at the barrier.
      return std::any_of(clients.begin(), clients.end(), [&](auto& c) { return c->done() < count && !c->lost(); });
    };
    while (pending()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  };
  waitAll(1);  // every page has run its start
  for (int r = 0; r < rounds; ++r) {
    // No thread clicks until all have their answers from the round before.
    round.arrive_and_wait();
    for (auto& c : clients) c->clickNext();
    // The start gave answer 1, so round r = 0 is complete at 2.
    waitAll(r + 2);
  }
  // A page lost after 4 answers in 5 rounds adds 6 - 4 = 2.
  for (auto& c : clients) unanswered += (rounds + 1) - c->done();
  // Keeps the sockets open until every thread is done, so closing pages cannot disturb another
  // thread's last timed round.
  round.arrive_and_wait();
}

// Blocks until its client threads end, so it must not run on the main thread, where the server
// needs the event loop.
void run(deskset::pages::PageServer& server, int pages) {
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  const QUrl socketUrl(QStringLiteral("ws://127.0.0.1:%1/Update.vbd").arg(server.socketPort()));
  // Rounds up to reach kClicks, with a minimum of 5: 1 page gets 1000 rounds, 100 get 10, and 1000
  // get 5, making 5000 clicks.
  const int rounds = std::max(5, (kClicks + pages - 1) / pages);
  // Never more threads than pages, so one page uses one thread. The barrier must expect exactly
  // this many.
  const int threads = std::min(kClientThreads, pages);
  std::barrier round(threads);
  // Sized before the threads start, so references to the slots stay valid.
  std::vector<std::vector<qint64>> times(threads);
  std::vector<int> unanswered(threads, 0);
  std::vector<std::unique_ptr<QThread>> clients;
  for (int t = 0; t < threads; ++t) {
    // The first threads take the remainder: 10 pages over 4 threads would be 3, 3, 2, 2.
    const int share = pages / threads + (t < pages % threads ? 1 : 0);
    clients.emplace_back(QThread::create([&, t, share] {
      clickInRounds(origin, socketUrl, share, rounds, round, times[t], unanswered[t]);
    }));
    clients.back()->start();
  }
  for (auto& c : clients) c->wait();
  std::vector<qint64> all;
  for (auto& t : times) all.insert(all.end(), t.begin(), t.end());
  const int lost = std::accumulate(unanswered.begin(), unanswered.end(), 0);
  QThread::msleep(300);  // the pages' unload steps
  const Figures c = percentiles(all);
  const auto [rss, threadCount] = hostLoad();
  std::printf("%4d pages clicking Next at once: p50 %6.2f ms  p99 %6.2f ms  (%zu clicks, %d unanswered)"
              " | host %6.1f MiB, %d threads\n",
              pages, c.p50, c.p99, all.size(), lost, rss, threadCount);
  std::fflush(stdout);
}

void fetches(deskset::pages::PageServer& server) {
  QNetworkAccessManager http;
  std::vector<qint64> times;
  QElapsedTimer t;
  for (int i = 0; i < kClicks; ++i) {
    t.start();
    // The reply is owned here and deleted each time round; the time includes reading the body.
    std::unique_ptr<QNetworkReply> reply(http.get(QNetworkRequest(server.url(QStringLiteral("Update.vbd")))));
    while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reply->readAll();
    times.push_back(t.nsecsElapsed());
  }
  const Figures f = percentiles(times);
  std::printf("HTTP fetch of the page, one at a time: p50 %6.2f ms  p99 %6.2f ms\n", f.p50, f.p99);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  bench::keepAwayFromUser(home.path());
  QCoreApplication app(argc, argv);
  const QString db = home.path() + QStringLiteral("/PNR.mdb");
  bench::makePnrTable(db, kRows);
  deskset::setSetting(railway::Update::kSettingsProgram, railway::Update::kDatabaseSetting.key, db);

  deskset::pages::PageServer server;
  server.addPageClass({QStringLiteral("Update.vbd"), QStringLiteral("Project1"),
                       [](deskset::Dialogs& d) { return std::make_unique<railway::Update>(d); }});
  if (!server.listen()) return 1;

  QThread* clients = QThread::create([&server] {
    for (int repeat = 0; repeat < 2; ++repeat)
      for (int pages : {1, 100, 200, 1000}) run(server, pages);
    fetches(server);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  clients->start();
  const int status = app.exec();
  clients->wait();
  delete clients;
  server.closeAll();
  return status;
}
