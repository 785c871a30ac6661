// 200 record editor pages at once, each finding its own row by Search and
// then pressing Update on it 10 times, each time with a new status. Every
// Update is timed from its click until its step is done. A trigger logs each
// row the table really stored, so each press is counted as stored and told
// stored, refused and told refused, or a mismatch (told one, did the other);
// a row whose last stored status is not the last one told stored is a lost
// update.
//
// Beside it, in the same run and on the same disk, the anchor: one thread
// making the same number of single-row updates, each its own durable commit
// (write-ahead journal, synchronous = full). Rounds of the two alternate,
// each on a fresh table; the medians of their wall times are printed, and
// their ratio.
// Run: build/bin/writers_bench [pages] [updates] [rounds]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <vector>

#include "benchstats.h"
#include "pageserver.h"
#include "railway/pnrtable.h"
#include "settings.h"
#include "update.h"

namespace {

// Row r is driven by thread r % 4, and the check at the end of main relies on that split.
constexpr int kClientThreads = 4;
constexpr qint64 kFirstNumber = 4500000;

// The table, and beside it a log of every row it really stored.
void makeTable(const QString& path, int rows) {
  QFile::remove(path);
  bench::makePnrTable(path, rows, QStringLiteral("Booked"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("create table stored (PNR_NO integer, TICKET_STATUS text)"));
    q.exec(QStringLiteral("create trigger log after update on PNR begin "
                          "insert into stored values (new.PNR_NO, new.TICKET_STATUS); end"));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
}

// What one press of Update was told: stored (no box) or the box's text.
struct Press {
  qint64 ns = 0;
  bool toldStored = false;
  QString told;
};

// One page: Search for its row, then its Updates, one after the other.
class Session {
 public:
  // The handlers are connected before the socket opens, so no message is missed. They run in the
  // thread that creates the session, which therefore has to process events.
  Session(const QString& origin, const QUrl& url, int row, int updates)
      : socket_(origin), row_(row), updates_(updates) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) { received(m); });
    // A lost connection also counts as finished, so the driving thread does not wait forever. The
    // presses left over show up as missing.
    QObject::connect(&socket_, &QWebSocket::disconnected, [this] { finished_ = true; });
    socket_.open(url);
    clock_.start();
  }
  bool finished() const { return finished_; }
  const std::vector<Press>& presses() const { return presses_; }
  // The text is unique to one press of one page, such as "Status 3 of row 7", so finding it in the
  // log proves that this very press was stored.
  QString status(int k) const { return QStringLiteral("Status %1 of row %2").arg(k).arg(row_); }

 private:
  QString number() const { return QString::number(kFirstNumber + row_); }
  void send(const QJsonObject& o) { socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))); }
  void click(const QString& id, const QJsonObject& values) {
    send({{"type", "event"}, {"id", id}, {"event", "click"}, {"arg", ""}, {"values", values}});
  }
  // Clears what the press before left behind, then starts the time just before the click is built
  // and sent. presses_ grows only when a press is done, so its size is the number of the current
  // press, from 0.
  void pressUpdate() {
    current_ = Press{};
    told_ = false;
    sent_ = clock_.nsecsElapsed();
    click(QStringLiteral("Command7"), {{"Text1", number()},
                                       {"Text2", QStringLiteral("Passenger %1").arg(row_)},
                                       {"Text3", status(static_cast<int>(presses_.size()))}});
  }
  // Dialogs are answered in whatever stage they come and do not advance it. Only a message with
  // done set to true moves the session on to its next click.
  void received(const QString& text) {
    const QJsonObject m = QJsonDocument::fromJson(text.toUtf8()).object();
    if (m.value("type") == QStringLiteral("dialog")) {
      if (m.value("kind") == QStringLiteral("input")) {
        send({{"type", "answer"}, {"text", number()}});
      } else {
        // Any box that is not an input box marks the press as not stored. A box during the search
        // sets this too, but pressUpdate clears it before the first press.
        told_ = true;
        current_.told = m.value("text").toString();
        // The server's step waits for an answer, so the first button offered is pressed, whichever
        // it is.
        send({{"type", "answer"}, {"button", m.value("buttons").toArray().at(0).toObject().value("value")}});
      }
      return;
    }
    if (!m.value("done").toBool()) return;
    switch (stage_) {
      case Stage::Loading:
        stage_ = Stage::Searching;
        click(QStringLiteral("Command10"), {});
        return;
      case Stage::Searching:
        stage_ = Stage::Updating;
        pressUpdate();
        return;
      case Stage::Updating:
        // For a refused press the time includes the round trip of its box, because the step is
        // done only after the answer.
        current_.ns = clock_.nsecsElapsed() - sent_;
        current_.toldStored = !told_;
        presses_.push_back(current_);
        if (static_cast<int>(presses_.size()) < updates_) {
          pressUpdate();
        } else {
          stage_ = Stage::Done;
          finished_ = true;
        }
        return;
      case Stage::Done:
        return;
    }
  }

  enum class Stage { Loading, Searching, Updating, Done };
  QWebSocket socket_;
  int row_;
  int updates_;
  Stage stage_ = Stage::Loading;
  QElapsedTimer clock_;
  qint64 sent_ = 0;
  bool told_ = false;
  Press current_;
  std::vector<Press> presses_;
  bool finished_ = false;
};

double percentile(const std::vector<qint64>& ns, double q) { return bench::percentile(ns, q) / 1e6; }

// The anchor: every update its own durable commit, one after the other.
double anchorSeconds(const QString& path, int pages, int updates) {
  makeTable(path, pages);
  QElapsedTimer clock;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-anchor"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma synchronous = full"));
    q.prepare(QStringLiteral("update PNR set TICKET_STATUS = ? where PNR_NO = ?"));
    clock.start();
    for (int k = 0; k < pages * updates; ++k) {
      q.bindValue(0, QStringLiteral("Status %1").arg(k));
      q.bindValue(1, kFirstNumber + k % pages);
      q.exec();
    }
  }
  const double seconds = clock.nsecsElapsed() / 1e9;
  QSqlDatabase::removeDatabase(QStringLiteral("bench-anchor"));
  return seconds;
}

struct Round {
  double seconds = 0;
  std::vector<qint64> times;
  int storedTold = 0, refusedTold = 0, mismatches = 0, lost = 0, missing = 0;
  QHash<QString, int> refusals;
};

// One round of the pages on a fresh table at path: wall time from the start
// of the first page to the last answer, and what each press was told.
Round pagesRound(const deskset::pages::PageServer& server, const QString& path, int pages, int updates) {
  makeTable(path, pages);
  deskset::setSetting(railway::Update::kSettingsProgram, QStringLiteral("Data1/DatabaseName"), path);
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  const QUrl socketUrl(QStringLiteral("ws://127.0.0.1:%1/Update.vbd").arg(server.socketPort()));

  // Each client thread drives its share of the pages; they all start at once.
  std::vector<std::vector<std::unique_ptr<Session>>> shares(kClientThreads);
  QElapsedTimer wall;
  std::vector<std::unique_ptr<QThread>> threads;
  for (int t = 0; t < kClientThreads; ++t) {
    threads.emplace_back(QThread::create([&, t] {
      for (int row = t; row < pages; row += kClientThreads)
        shares[t].push_back(std::make_unique<Session>(origin, socketUrl, row, updates));
      auto busy = [&] {
        return std::any_of(shares[t].begin(), shares[t].end(), [](auto& s) { return !s->finished(); });
      };
      while (busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }));
  }
  wall.start();
  for (auto& t : threads) t->start();
  QEventLoop loop;
  QThread* waiter = QThread::create([&] {
    for (auto& t : threads) t->wait();
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  waiter->start();
  loop.exec();
  waiter->wait();
  delete waiter;
  Round round;
  round.seconds = wall.nsecsElapsed() / 1e9;

  // What the table stored, against what each page was told.
  QSet<QString> stored;
  QHash<QString, QString> finalStatus;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-check"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("select TICKET_STATUS from stored"));
    while (q.next()) stored.insert(q.value(0).toString());
    q.exec(QStringLiteral("select PNR_NO, TICKET_STATUS from PNR"));
    while (q.next()) finalStatus.insert(q.value(0).toString(), q.value(1).toString());
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-check"));

  for (int t = 0; t < kClientThreads; ++t)
    for (size_t i = 0; i < shares[t].size(); ++i) {
      const Session& s = *shares[t][i];
      const int row = static_cast<int>(i) * kClientThreads + t;
      QString last = QStringLiteral("Booked");
      for (size_t k = 0; k < s.presses().size(); ++k) {
        const Press& p = s.presses()[k];
        round.times.push_back(p.ns);
        const bool isStored = stored.contains(s.status(static_cast<int>(k)));
        if (p.toldStored && isStored) {
          ++round.storedTold;
        } else if (!p.toldStored && !isStored) {
          ++round.refusedTold;
          ++round.refusals[p.told.left(60)];
        } else {
          ++round.mismatches;
        }
        if (p.toldStored) last = s.status(static_cast<int>(k));
      }
      round.missing += updates - static_cast<int>(s.presses().size());
      // A row holds the last status its page was told stored, or an update was lost.
      if (finalStatus.value(QString::number(kFirstNumber + row)) != last) ++round.lost;
    }
  return round;
}

double median(std::vector<double> v) { return bench::percentile(std::move(v), 0.5); }

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  bench::keepAwayFromUser(home.path());
  QCoreApplication app(argc, argv);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 200;
  const int updates = argc > 2 ? std::atoi(argv[2]) : 10;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 5;

  deskset::pages::PageServer server;
  server.addPageClass({QStringLiteral("Update.vbd"), QStringLiteral("Project1"),
                       [](deskset::Dialogs& d) { return std::make_unique<railway::Update>(d); }});
  if (!server.listen()) return 1;

  std::vector<double> anchor, wall;
  std::vector<qint64> times;
  Round total;
  for (int r = 0; r < rounds; ++r) {
    anchor.push_back(anchorSeconds(home.path() + QStringLiteral("/anchor-%1.mdb").arg(r), pages, updates));
    Round round = pagesRound(server, home.path() + QStringLiteral("/PNR-%1.mdb").arg(r), pages, updates);
    wall.push_back(round.seconds);
    times.insert(times.end(), round.times.begin(), round.times.end());
    total.storedTold += round.storedTold;
    total.refusedTold += round.refusedTold;
    total.mismatches += round.mismatches;
    total.lost += round.lost;
    total.missing += round.missing;
    for (auto it = round.refusals.begin(); it != round.refusals.end(); ++it) total.refusals[it.key()] += it.value();
    std::printf("round %d: pages %.3f s, anchor %.3f s\n", r + 1, round.seconds, anchor.back());
  }
  const double a = median(anchor), w = median(wall);
  std::printf("%d pages x %d updates, median of %d rounds: %.3f s; anchor (%d single-row durable commits, one "
              "thread) %.3f s; ratio %.2f\n",
              pages, updates, rounds, w, pages * updates, a, w / a);
  std::printf("Update p50 %.2f ms  p99 %.2f ms  max %.2f ms (all rounds)\n", percentile(times, 0.50),
              percentile(times, 0.99), percentile(times, 1.0));
  std::printf("stored and told stored %d | refused and told refused %d | mismatches %d | lost updates %d"
              " | presses never answered %d\n",
              total.storedTold, total.refusedTold, total.mismatches, total.lost, total.missing);
  for (auto it = total.refusals.begin(); it != total.refusals.end(); ++it)
    std::printf("  refused %d times: %s\n", it.value(), qPrintable(it.key()));
  server.closeAll();
  return total.mismatches == 0 && total.lost == 0 && total.missing == 0 ? 0 : 1;
}
