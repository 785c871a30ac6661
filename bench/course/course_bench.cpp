// The course pages through the page server and real sockets:
//  - Submit Data on the application form, from the click until its changes
//    (End enabled) are back, p50 and p99, with 1 and with 16 pages submitting
//    at once, beside the password hashing alone;
//  - the course browser over 100,000 rows: its load until the first row is
//    shown, beside `sqlite3 course.mdb "select * from course"` in the same
//    run, the memory its snapshot holds, and Next p50 and p99.
// Run: build/bin/course_bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "benchstats.h"
#include "app_det.h"
#include "application.h"
#include "dataenvironment.h"
#include "pageserver.h"
#include "password.h"
#include "settings.h"

namespace {

constexpr int kRows = 100000;
constexpr int kNexts = 1000;
// Names the data source in the odbc.ini that main writes; the connection strings must use the same
// name.
const QString kSource = QStringLiteral("deskset_bench_course");

using bench::Figures;
using bench::residentKiB;
constexpr auto percentiles = bench::msFigures;

// Makes a SQLite file with the course table, taking the first "create table" statement of the
// schema file up to its semicolon. With rows = 0 the table stays empty.
void makeTable(const QString& path, int rows) {
  {
    // The inner block ends the query and the database handle before removeDatabase, which Qt
    // requires to be called with no user of the connection left. The name is then free for the
    // second call.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
    db.setDatabaseName(path);
    db.open();
    QFile schema(QStringLiteral(DESKSET_SCHEMA));
    schema.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(schema.readAll());
    QSqlQuery q(db);
    const qsizetype start = text.indexOf(QStringLiteral("create table"));
    q.exec(text.mid(start, text.indexOf(u';', start) - start));
    // One transaction for all rows; otherwise SQLite would commit each insert by itself, which is
    // far slower for 100,000.
    db.transaction();
    q.prepare(QStringLiteral("insert into course values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // A stored hash is 97 characters; these are as long.
    const QString hash = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$") + QString(22, u's') + u'$' + QString(43, u'h');
    for (int i = 0; i < rows; ++i) {
      // Values are bound by position, so their order must be that of the table's ten columns. Row
      // 0 holds FIRST0, which browse() looks for in the first page shown.
      for (const QVariant& v : QVariantList{QStringLiteral("FIRST%1").arg(i), QStringLiteral("LAST%1").arg(i), 20 + i % 40,
                                            QStringLiteral("%1 Long Street Name, Some City").arg(i), QStringLiteral("411001"),
                                            QStringLiteral("BSC"), QStringLiteral("3 years"), hash, hash,
                                            QStringLiteral("applicant%1@example.org").arg(i)})
        q.addBindValue(v);
      q.exec();
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
}

// One open page, as a browser would hold it, over a web socket. It counts the messages marked done
// and keeps the last of them. Messages arrive only while the event loop of its own thread runs, so
// it must be made and waited on in the same thread.
class Client {
 public:
  Client(const QString& origin, const QUrl& url) : socket_(origin) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
      // A plain text match: it counts on the server writing the pair without spaces. Messages
      // without it are passed over.
      if (m.contains(QLatin1String("\"done\":true"))) {
        ++done_;
        last_ = m;
      }
    });
    socket_.open(url);
  }
  // count is the total since the page was opened, not the number still to come: 1 is the load, 2
  // the answer to the first event. There is no time limit.
  void waitDone(int count) {
    while (done_ < count) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  int done() const { return done_; }
  QString last() const { return last_; }
  void send(const QString& message) { socket_.sendTextMessage(message); }

 private:
  QWebSocket socket_;
  int done_ = 0;
  QString last_;
};

// Text8 and Text9 carry the same word that hashing() hashes twice, so the two timings can be set
// side by side.
const QString kSubmit = QStringLiteral(
    R"({"type":"event","id":"Command1","event":"click","arg":"","values":{"Text1":"MEERA","Text2":"IYER",)"
    R"("Text3":"25","Text4":"7 Park Street","Text5":"600001","Combo1":"MSC","Text7":"1 year","Text8":"tiger",)"
    R"("Text9":"tiger","Text10":"meera@example.org"}})");

// Opens the pages, clicks on all of them in one go and times each until its answer is in. Gives
// pages * rounds samples, so 16 pages in 6 rounds make 96.
void submits(deskset::pages::PageServer& server, int pages, int rounds) {
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  const QUrl url(QStringLiteral("ws://127.0.0.1:%1/Application.vbd").arg(server.socketPort()));
  std::vector<qint64> times;
  for (int round = 0; round < rounds; ++round) {
    // Fresh forms each round, so every click is a first submit that enables End.
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < pages; ++i) clients.push_back(std::make_unique<Client>(origin, url));
    // Every load is finished before the first click, so neither connecting nor loading is in the
    // times.
    for (auto& c : clients) c->waitDone(1);
    std::vector<QElapsedTimer> started(pages);
    // -1 marks a page still waiting for its answer.
    std::vector<qint64> took(pages, -1);
    for (int i = 0; i < pages; ++i) {
      started[i].start();
      clients[i]->send(kSubmit);
    }
    int left = pages;
    while (left > 0) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      // One turn of the event loop may bring answers for several pages, so all are looked at each
      // time. The second done message is the answer, the first having been the load.
      for (int i = 0; i < pages; ++i)
        if (took[i] < 0 && clients[i]->done() >= 2) {
          took[i] = started[i].nsecsElapsed();
          if (!clients[i]->last().contains(QLatin1String(R"("enabled":true)"))) std::printf("End not enabled!\n");
          --left;
        }
    }
    times.insert(times.end(), took.begin(), took.end());
  }
  // By nearest rank, p99 of so few samples is the slowest one: of 96, index 95 (0.99 * 96 =
  // 95.04), and of 30, index 29.
  const Figures f = percentiles(times);
  std::printf("Submit, %2d page(s) at once: p50 %7.1f ms  p99 %7.1f ms  (%zu submits)\n", pages, f.p50, f.p99,
              times.size());
  std::fflush(stdout);
}

// The floor under submits(): the two hashes of one submit, run on as many threads as there were
// pages, without server or sockets.
void hashing(int atOnce, int rounds) {
  std::vector<qint64> times;
  for (int r = 0; r < rounds; ++r) {
    std::vector<qint64> took(atOnce);
    std::vector<std::thread> threads;
    for (int i = 0; i < atOnce; ++i)
      threads.emplace_back([&, i] {
        // The clock starts inside the thread, so creating the thread is not counted. Each thread
        // writes only its own element of took, which is read after the joins, so no lock is
        // needed.
        QElapsedTimer t;
        t.start();
        deskset::hashPassword(QStringLiteral("tiger"));
        deskset::hashPassword(QStringLiteral("tiger"));
        took[i] = t.nsecsElapsed();
      });
    for (auto& t : threads) t.join();
    times.insert(times.end(), took.begin(), took.end());
  }
  const Figures f = percentiles(times);
  std::printf("  its two hashes alone, %2d at once: p50 %7.1f ms  p99 %7.1f ms\n", atOnce, f.p50, f.p99);
  std::fflush(stdout);
}

// Rounds of the raw query and of the browser's load alternate; the medians
// are printed with their ratio. Next is timed once the rest has been read.
void browse(deskset::pages::PageServer& server, const QString& db) {
  constexpr int kRounds = 5;
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  const QUrl url(QStringLiteral("ws://127.0.0.1:%1/App_det.htm").arg(server.socketPort()));
  std::vector<qint64> raws, loads, nexts;
  qint64 resident = 0;
  for (int run = 0; run < kRounds; ++run) {
    QElapsedTimer t;
    t.start();
    // The time covers the start of the process too. Output goes to /dev/null, so no terminal or
    // pipe slows the query.
    QProcess sqlite;
    sqlite.setStandardOutputFile(QStringLiteral("/dev/null"));
    sqlite.start(QStringLiteral("sqlite3"), {db, QStringLiteral("select * from course")});
    sqlite.waitForFinished(-1);
    raws.push_back(t.nsecsElapsed());

    // Server and client share this process, so the growth from here covers both ends of the page.
    const qint64 before = residentKiB();
    // Started before the page exists: connecting belongs to the load.
    t.start();
    Client page(origin, url);
    page.waitDone(1);
    loads.push_back(t.nsecsElapsed());
    if (!page.last().contains(QLatin1String("FIRST0"))) std::printf("first row not shown!\n");

    // Last reads the rest; then Next from the first row on.
    page.send(QStringLiteral(R"({"type":"event","id":"Button2","event":"click","arg":"","values":{}})"));
    page.send(QStringLiteral(R"({"type":"event","id":"Button1","event":"click","arg":"","values":{}})"));
    // One done message for the load and one for each of the two clicks.
    page.waitDone(3);
    // The largest growth of the rounds is kept, since a later round may reuse memory the process
    // already holds and seem to need less.
    resident = std::max(resident, residentKiB() - before);
    // Only the first round times Next. Three messages are already done, so click i is answered
    // when the count reaches i + 4; the 1000 clicks stay well inside the 100,000 rows.
    for (int i = 0; run == 0 && i < kNexts; ++i) {
      t.start();
      page.send(QStringLiteral(R"({"type":"event","id":"Button4","event":"click","arg":"","values":{}})"));
      page.waitDone(i + 4);
      nexts.push_back(t.nsecsElapsed());
    }
  }
  const double raw = bench::percentile(raws, 0.5) / 1e6, load = bench::percentile(loads, 0.5) / 1e6;
  const Figures n = percentiles(nexts);
  std::printf("Course browser over %d rows, median of %d rounds: first row shown after %.1f ms; "
              "raw `sqlite3 course.mdb \"select * from course\"` %.1f ms; ratio %.2f\n",
              kRows, kRounds, load, raw, load / raw);
  std::printf("  resident +%lld KiB once all rows are read; Next p50 %.2f ms p99 %.2f ms\n",
              static_cast<long long>(resident), n.p50, n.p99);
  std::fflush(stdout);
}

}  // namespace

// Sets up a home, two databases and the settings, measures the snapshot alone, then serves the
// pages from the main thread while a second thread plays the clients. The environment is set
// first, before anything reads settings or opens a data source.
int main(int argc, char** argv) {
  QTemporaryDir home;
  bench::keepAwayFromUser(home.path());
  // Our own data source, so that a user data source named Course is left alone.
  {
    // The block closes the file, so its text is on disk before ODBC reads it; the same goes for
    // odbc.ini below.
    QFile inst(home.path() + QStringLiteral("/odbcinst.ini"));
    inst.open(QIODevice::WriteOnly);
    inst.write("[SQLite3]\nDriver=libsqlite3odbc.so\n");
  }
  // Two files, so that submits go to a table that starts empty and leave the browser's 100,000
  // rows as they are.
  const QString big = home.path() + QStringLiteral("/big.mdb");
  const QString small = home.path() + QStringLiteral("/course.mdb");
  {
    QFile dsn(home.path() + QStringLiteral("/odbc.ini"));
    dsn.open(QIODevice::WriteOnly);
    dsn.write(QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=5000\nNoCreat=1\nStepAPI=1\n").arg(kSource, big).toUtf8());
  }
  // Makes unixODBC look for odbcinst.ini and odbc.ini in the temporary home.
  qputenv("ODBCSYSINI", home.path().toUtf8());
  QCoreApplication app(argc, argv);
  makeTable(small, 0);
  makeTable(big, kRows);
  // The form is pointed at the small file directly; the browser reaches the big one through the
  // data source.
  deskset::setSetting(QString::fromLatin1(studyportal::Application::kSettingsProgram),
                      studyportal::Application::kDatabaseSetting.key, small);
  deskset::setSetting(QString::fromLatin1(studyportal::DataEnvironment1::kSettingsProgram),
                      QString::fromLatin1(studyportal::DataEnvironment1::kConnectionKey),
                      QStringLiteral("Data Source=%1;").arg(kSource));

  {
    // What the snapshot itself holds.
    deskset::dataenv::Connection connection(QStringLiteral("Data Source=%1;").arg(kSource));
    deskset::dataenv::Recordset rs(connection, QStringLiteral("Course"));
    QElapsedTimer t;
    t.start();
    rs.open();
    const double open = t.nsecsElapsed() / 1e6;
    t.start();
    // open() stops at the first rows; counting needs them all, so this call is what reads the
    // rest.
    const int count = rs.recordCount();
    const double rest = t.nsecsElapsed() / 1e6;
    t.start();
    rs.requery();
    std::printf("Snapshot of %d rows holds %.1f MiB; open (first rows) %.1f ms, the rest %.1f ms, unchanged "
                "re-query %.1f ms\n",
                count, rs.bytesHeld() / 1048576.0, open, rest, t.nsecsElapsed() / 1e6);
  }

  deskset::pages::PageServer server;
  server.addPageClass({QStringLiteral("Application.vbd"), QStringLiteral("Project1"),
                       [](deskset::Dialogs& d) { return std::make_unique<studyportal::Application>(d); }});
  server.addPageClass({QStringLiteral("App_det.htm"), QStringLiteral("DHTMLProject"),
                       [](deskset::Dialogs& d) { return std::make_unique<studyportal::App_det>(d); }});
  // Must come before the clients start, as they build their addresses from the server's ports.
  if (!server.listen()) return 1;

  // The clients block while they wait, so they need a thread of their own; on the main thread they
  // would hold up the event loop that serves them.
  QThread* clients = QThread::create([&server, big] {
    browse(server, big);
    submits(server, 1, 30);
    // Each hashing run uses the page count and rounds of the submits before it, so the printed
    // lines pair up.
    hashing(1, 30);
    submits(server, 16, 6);
    hashing(16, 6);
    // Queued to the main thread, so it takes effect inside app.exec() even if posted early.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  clients->start();
  const int status = app.exec();
  // A QThread must have finished before it is deleted, and the server is closed only when no
  // client can still be using it.
  clients->wait();
  delete clients;
  server.closeAll();
  return status;
}
