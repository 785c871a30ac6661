#include "pageserver.h"

#include <QAbstractHttpServer>
#include <QDir>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPluginLoader>
#include <QTcpServer>
#include <QWebSocket>
#include <QWebSocketCorsAuthenticator>
#include <QWebSocketServer>

#include "pagesession.h"
#include "pagescript.h"

namespace deskset::pages {

class HttpFrontEnd : public QAbstractHttpServer {
 public:
  explicit HttpFrontEnd(PageServer* server) : server_(server) {}

 protected:
  bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override {
    return server_->serve(request, socket);
  }
  void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override {
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
  }

 private:
  friend class PageServer;
  PageServer* server_;
};

namespace {

// Boxes shown while building the markup have nobody to answer them.
class NoDialogs : public Dialogs {
 public:
  int messageBox(const QString&, int, const QString&) override { return AnswerCancel; }
  QString inputBox(const QString&, const QString&) override { return {}; }
  void endProgram(int) override {}
};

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
      http_(std::make_unique<HttpFrontEnd>(this)),
      sockets_(std::make_unique<QWebSocketServer>(QStringLiteral("deskset pages"), QWebSocketServer::NonSecureMode)) {
  served_.insert(QStringLiteral("/pages.js"), {pageScript(), "text/javascript; charset=utf-8"});
  served_.insert(QStringLiteral("/pages.css"), {pageStyle(), "text/css; charset=utf-8"});
  connect(sockets_.get(), &QWebSocketServer::newConnection, this, &PageServer::acceptSocket);
  // Only our own pages may open a page instance: refused before the handshake.
  connect(sockets_.get(), &QWebSocketServer::originAuthenticationRequired, this,
          [this](QWebSocketCorsAuthenticator* auth) { auth->setAllowed(originAllowed(auth->origin())); });
}

PageServer::~PageServer() { closeAll(); }

void PageServer::addPageClass(const PageClass& cls) {
  const QString path = u'/' + cls.file;
  NoDialogs none;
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
    if (!library) {
      failed << name + QStringLiteral(": ") + loader.errorString();
      continue;
    }
    for (const PageClass& cls : library->pageClasses()) addPageClass(cls);
  }
  return failed;
}

QByteArray PageServer::withSocketPort(QByteArray html) const {
  return html.replace("@SOCKET_PORT@", QByteArray::number(sockets_->serverPort()));
}

quint16 PageServer::listen(quint16 port) {
  if (!sockets_->isListening() && !sockets_->listen(QHostAddress::LocalHost, 0)) return 0;
  port_ = http_->listen(QHostAddress::LocalHost, port);
  for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) served_[it.key()].body = withSocketPort(it.value());
  return port_;
}

quint16 PageServer::socketPort() const { return sockets_->serverPort(); }

QUrl PageServer::url(const QString& file) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(file));
}

bool PageServer::originAllowed(const QString& origin) const {
  return origin == QStringLiteral("http://127.0.0.1:%1").arg(port_) ||
         origin == QStringLiteral("http://localhost:%1").arg(port_);
}

bool PageServer::serve(const QHttpServerRequest& request, QTcpSocket* socket) {
  QHttpServerResponder responder = HttpFrontEnd::makeResponder(request, socket);
  const auto method = request.method();
  if (method != QHttpServerRequest::Method::Get && method != QHttpServerRequest::Method::Head) {
    responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
    return true;
  }
  // The path only picks one of the files we hold; nothing is read from disk.
  const QString path = request.url().path();
  if (path == QStringLiteral("/") && !start_.isEmpty()) {
    responder.write({{"Location", start_.toUtf8()}}, QHttpServerResponder::StatusCode::Found);
    return true;
  }
  const auto it = served_.constFind(path);
  if (it == served_.constEnd()) {
    responder.write(QByteArray("Not found\n"), QByteArray("text/plain"),
                    QHttpServerResponder::StatusCode::NotFound);
    return true;
  }
  responder.write(method == QHttpServerRequest::Method::Head ? QByteArray() : it->body,
                  {{"Content-Type", it->type},
                   {"Cache-Control", "no-store"},
                   {"X-Content-Type-Options", "nosniff"}});
  return true;
}

void PageServer::acceptSocket() {
  while (sockets_->hasPendingConnections()) {
    std::unique_ptr<QWebSocket> socket(sockets_->nextPendingConnection());
    if (!socket) continue;
    socket->setParent(nullptr);
    const auto cls = classes_.constFind(socket->requestUrl().path());
    if (!originAllowed(socket->origin()) || cls == classes_.constEnd()) {
      socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
      socket.release()->deleteLater();
      continue;
    }
    auto* session = new PageSession(std::move(socket), *cls);
    connect(session, &PageSession::finished, this, &PageServer::sessionFinished);
    sessions_.append(session);
    session->start();
    emit pageOpened();
  }
}

void PageServer::sessionFinished(PageSession* session) {
  if (!sessions_.removeOne(session)) return;
  session->deleteLater();
  emit pageClosed();
}

void PageServer::closeAll() {
  const QList<PageSession*> sessions = std::exchange(sessions_, {});
  for (PageSession* s : sessions) s->shutdown();
  qDeleteAll(sessions);
}

}  // namespace deskset::pages
