// Next on the record editor page, from the click's message until its changes
// are back, p50 and p99 over 1000 clicks, beside a plain HTTP fetch of the
// page from the same server; with 1 and with 100 pages open.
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
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "pageserver.h"
#include "settings.h"
#include "update.h"

namespace {

constexpr int kClicks = 1000;
constexpr int kRows = 1100;

struct Figures {
  double p50, p99;
};

Figures percentiles(std::vector<qint64> ns) {
  std::sort(ns.begin(), ns.end());
  auto at = [&](double q) { return ns[std::min<size_t>(ns.size() - 1, size_t(q * ns.size()))] / 1000.0; };
  return {at(0.50), at(0.99)};
}

void makeTable(const QString& path) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("create table PNR (PNR_NO integer, PASSENGER_NAME text, TICKET_STATUS text)"));
    db.transaction();
    q.prepare(QStringLiteral("insert into PNR values (?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
      q.addBindValue(4500000 + i);
      q.addBindValue(QStringLiteral("Passenger %1").arg(i));
      q.addBindValue(QStringLiteral("Confirmed"));
      q.exec();
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
}

class Client {
 public:
  Client(const QString& origin, const QUrl& url) : socket_(origin) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
      if (m.contains(QLatin1String("\"done\":true"))) ++done_;
    });
    socket_.open(url);
  }
  void waitDone(int count) {
    while (done_ < count) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  int done() const { return done_; }
  void clickNext() {
    socket_.sendTextMessage(QStringLiteral(
        R"({"type":"event","id":"Command4","event":"click","arg":"","values":{"Text1":"","Text2":"","Text3":""}})"));
  }

 private:
  QWebSocket socket_;
  int done_ = 0;
};

void run(deskset::pages::PageServer& server, int pages) {
  const QString origin = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
  const QUrl socketUrl(QStringLiteral("ws://127.0.0.1:%1/Update.vbd").arg(server.socketPort()));
  std::vector<std::unique_ptr<Client>> clients;
  for (int i = 0; i < pages; ++i) clients.push_back(std::make_unique<Client>(origin, socketUrl));
  for (auto& c : clients) c->waitDone(1);  // every page has run its start

  std::vector<qint64> clicks;
  QElapsedTimer t;
  for (int i = 0; i < kClicks; ++i) {
    Client& c = *clients[i % pages];
    const int before = c.done();
    t.start();
    c.clickNext();
    c.waitDone(before + 1);
    clicks.push_back(t.nsecsElapsed());
  }

  QNetworkAccessManager http;
  std::vector<qint64> fetches;
  for (int i = 0; i < kClicks; ++i) {
    t.start();
    std::unique_ptr<QNetworkReply> reply(http.get(QNetworkRequest(server.url(QStringLiteral("Update.vbd")))));
    while (!reply->isFinished()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    reply->readAll();
    fetches.push_back(t.nsecsElapsed());
  }
  const Figures c = percentiles(clicks), f = percentiles(fetches);
  std::printf("%3d page(s) open: Next click p50 %7.1f us  p99 %7.1f us | HTTP fetch p50 %7.1f us  p99 %7.1f us\n",
              pages, c.p50, c.p99, f.p50, f.p99);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toUtf8());
  qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toUtf8());
  QCoreApplication app(argc, argv);
  const QString db = home.path() + QStringLiteral("/PNR.mdb");
  makeTable(db);
  deskset::setSetting(railway::Update::kSettingsProgram, QStringLiteral("Data1/DatabaseName"), db);

  deskset::pages::PageServer server;
  server.addPageClass({QStringLiteral("Update.vbd"), QStringLiteral("Project1"),
                       [](deskset::Dialogs& d) { return std::make_unique<railway::Update>(d); }});
  if (!server.listen()) return 1;

  // The clients run on a thread of their own, the server on this one.
  QThread* clients = QThread::create([&server] {
    for (int pages : {1, 100}) run(server, pages);
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
  });
  clients->start();
  const int status = app.exec();
  clients->wait();
  delete clients;
  server.closeAll();
  return status;
}
