#pragma once
// A small HTTP/1.1 server for the pages' own files: GET and HEAD only. Any
// request with a body, any other method and any header section over
// kMaxHeader is refused as soon as its head is seen, before a byte of its body
// is kept, and its connection is closed: what a foreign web page can make the
// browser send never grows the host's memory.
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QTcpServer>
#include <functional>

namespace deskset::pages {

struct HttpRequest {
  bool head = false;  // HEAD: the answer's headers without its body
  QString path;       // percent-decoded, without the query
};

struct HttpAnswer {
  int status = 200;
  QList<QPair<QByteArray, QByteArray>> headers;
  QByteArray body;
};

// Both of the page server's listeners queue this many connections that are not
// yet accepted, so that many pages opened together need not wait for a retry.
constexpr int kListenBacklog = 1024;

class HttpServer : public QObject {
  Q_OBJECT
 public:
  static constexpr qsizetype kMaxHeader = 8 * 1024;

  using Handler = std::function<HttpAnswer(const HttpRequest&)>;
  // Headers added to every answer, refusals included.
  using CommonHeaders = std::function<QList<QPair<QByteArray, QByteArray>>()>;
  HttpServer(Handler handler, CommonHeaders common, QObject* parent = nullptr);

  bool listen(const QHostAddress& address, quint16 port);
  quint16 serverPort() const { return server_.serverPort(); }

 private:
  friend class HttpConnection;
  void accept();

  Handler handler_;
  CommonHeaders common_;
  QTcpServer server_;
};

}  // namespace deskset::pages
