/*
 * Holds the finished HTML of the pages in memory and serves it over HTTP, while a second listener
 * turns each incoming socket connection into a session with its own thread. addPageClass builds
 * the markup with a placeholder for the socket port, listen() fills the port in, and the page's
 * script then connects there under the same path. The page threads read classes_ and port_ without
 * a lock, so page classes must be added before listening.
 */
#include "pageserver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTcpServer>

#include "httpserver.h"
#include "pagesession.h"
#include "pagescript.h"

namespace deskset::pages {

namespace {

// Boxes shown while building the markup have nobody to answer them.
class NoDialogs : public Dialogs {
 public:
  int messageBox(const QString&, int, const QString&) override { return AnswerCancel; }
  QString inputBox(const QString&, const QString&) override { return {}; }
  void endProgram(int) override {}
};

// The three-argument arg() fills all places in one pass, so a "%1" inside the title or the markup
// stays as it is. The port placeholder is left for withSocketPort().
QByteArray pageHtml(const Document& page) {
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"en\" style=\"background-color:%1\">\n<head>\n"
             "<meta charset=\"utf-8\">\n<title>%2</title>\n"
             "<link rel=\"stylesheet\" href=\"pages.css\">\n"
             "<script src=\"pages.js\" defer></script>\n</head>\n"
             "<body data-busy=\"1\" data-socket-port=\"@SOCKET_PORT@\">\n%3</body>\n</html>\n")
      .arg(page.backgroundCss(), page.name().toHtmlEscaped(), page.markup())
      .toUtf8();
}

}  // namespace

PageServer::PageServer(QObject* parent)
    : QObject(parent),
      http_(std::make_unique<HttpServer>([this](const HttpRequest& r) { return serve(r); },
                                         [this] { return securityHeaders(); })),
      socketListener_(std::make_unique<QTcpServer>()) {
  socketListener_->setListenBacklogSize(kListenBacklog);
  connect(socketListener_.get(), &QTcpServer::newConnection, this, &PageServer::acceptSocket);
  served_.insert(QStringLiteral("/pages.js"), {pageScript(), "text/javascript; charset=utf-8"});
  served_.insert(QStringLiteral("/pages.css"), {pageStyle(), "text/css; charset=utf-8"});
}

// Sessions refer to this server from their own threads, so they must end before its members go.
PageServer::~PageServer() { closeAll(); }

void PageServer::addPageClass(const PageClass& cls) {
  const QString path = u'/' + cls.file;
  NoDialogs none;
  // The sample exists only for its markup: it is built on the caller's thread, never loaded, and
  // dropped when the method returns.
  const std::unique_ptr<Document> sample = cls.create(none);
  pages_.insert(path, pageHtml(*sample));
  served_.insert(path, {withSocketPort(pages_.value(path)), "text/html; charset=utf-8"});
  classes_.insert(path, cls);
  order_.append(cls.file);
}

QStringList PageServer::loadLibraries(const QString& folder) {
  QStringList failed;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
    QPluginLoader loader(dir.absoluteFilePath(name));
    auto* library = qobject_cast<PageLibrary*>(loader.instance());
    // The cast gives null both when the library did not load and when it offers another interface.
    // When the loader goes out of scope Qt leaves the library loaded, which the page classes' code
    // relies on.
    if (!library) {
      failed << name + QStringLiteral(": ") + loader.errorString();
      continue;
    }
    for (const PageClass& cls : library->pageClasses()) addPageClass(cls);
    const QString start =
        loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("start")).toString();
    if (!start.isEmpty()) startPages_.insert(QFileInfo(name).completeBaseName(), start);
  }
  return failed;
}

QByteArray PageServer::withSocketPort(QByteArray html) const {
  return html.replace("@SOCKET_PORT@", QByteArray::number(socketPort()));
}

quint16 PageServer::listen(quint16 port) {
  // The socket port comes first because the pages must name it. If the HTTP port then fails, this
  // listener stays open and another call reuses it.
  if (!socketListener_->isListening() && !socketListener_->listen(QHostAddress::LocalHost, 0)) return 0;
  if (!http_->listen(QHostAddress::LocalHost, port)) return 0;
  port_ = http_->serverPort();
  for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) served_[it.key()].body = withSocketPort(it.value());
  return port_;
}

quint16 PageServer::socketPort() const { return socketListener_->serverPort(); }

QUrl PageServer::url(const QString& file) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(file));
}

// The port is that of the page's HTTP address, not of the socket. The match is exact, so an empty
// origin fails.
bool PageServer::originAllowed(const QString& origin) const {
  return origin == QStringLiteral("http://127.0.0.1:%1").arg(port_) ||
         origin == QStringLiteral("http://localhost:%1").arg(port_);
}

QList<QPair<QByteArray, QByteArray>> PageServer::securityHeaders() const {
  // No other site may frame a page (a framed page is fully live), and a page
  // reaches nothing but its own files and its own socket.
  const QByteArray ws = QByteArray::number(socketPort());
  // The socket has another port than the page, so 'self' does not cover it. Inline style
  // attributes are allowed because pageHtml sets the background colour with one.
  return {{"Content-Security-Policy",
           "default-src 'self'; connect-src ws://127.0.0.1:" + ws + " ws://localhost:" + ws +
               "; style-src 'self'; style-src-attr 'unsafe-inline'; frame-ancestors 'none'"},
          {"X-Frame-Options", "DENY"},
          {"X-Content-Type-Options", "nosniff"},
          {"Referrer-Policy", "no-referrer"},
          {"Cache-Control", "no-store"}};
}

HttpAnswer PageServer::serve(const HttpRequest& request) const {
  // The path only picks one of the files we hold; nothing is read from disk.
  if (request.path == QStringLiteral("/") && !start_.isEmpty()) return {302, {{"Location", start_.toUtf8()}}, {}};
  const auto it = served_.constFind(request.path);
  if (it == served_.constEnd()) return {404, {{"Content-Type", "text/plain"}}, "Not found\n"};
  return {200, {{"Content-Type", it->type}}, it->body};
}

// Each connection gets a thread of its own, where it shakes hands and its page runs.
void PageServer::acceptSocket() {
  while (QTcpSocket* connection = socketListener_->nextPendingConnection()) {
    auto* session = new PageSession(connection, *this);
    // Connected before start(), so that even a session that ends at once is noticed.
    connect(session, &PageSession::finished, this, &PageServer::sessionFinished);
    sessions_.append(session);
    session->start();
    emit pageOpened();
  }
}

// The pointer leads into classes_ and holds only until that changes; PageWorker copies what it
// points to.
const PageClass* PageServer::pageClass(const QString& path) const {
  const auto it = classes_.constFind(path);
  return it == classes_.constEnd() ? nullptr : &*it;
}

void PageServer::sessionFinished(PageSession* session) {
  if (!sessions_.removeOne(session)) return;
  // Deleted later because this slot runs inside the session's own finished signal.
  session->deleteLater();
  emit pageClosed();
}

void PageServer::closeAll() {
  // Emptying the list first makes sessionFinished ignore these sessions, so they are deleted once,
  // here, and no pageClosed follows.
  const QList<PageSession*> sessions = std::exchange(sessions_, {});
  for (PageSession* s : sessions) s->shutdown();
  qDeleteAll(sessions);
}

}  // namespace deskset::pages
