/*
 * Accepts connections, cuts their bytes into request heads and answers each through the handler
 * given to the constructor. A connection collects bytes until a blank line, parses and checks that
 * head, and writes the answer with the common headers added. While it is kept alive this repeats,
 * so requests sent together are answered in order from one buffer. A refusal, or a client that
 * wants to close, moves it through its closing states, and it deletes itself when the socket
 * disconnects or the timer fires.
 */
#include "httpserver.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>

namespace deskset::pages {

namespace {

// A refused client may still be sending; what it sends is read and dropped up
// to here, so that closing does not reset the connection under our answer.
constexpr qint64 kMaxDrain = 1024 * 1024;
constexpr int kDrainMs = 2000;
// An idle or half-sent connection is dropped after this.
constexpr int kIdleMs = 30000;

QByteArray reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 505: return "HTTP Version Not Supported";
    default: return "Error";
  }
}

struct Head {
  QByteArray method, target, version;
  QList<QPair<QByteArray, QByteArray>> fields;  // names in lower case
  QByteArray field(const QByteArray& name) const {
    for (const auto& [n, v] : fields)
      if (n == name) return v;
    return {};
  }
  // field() returns empty for a missing field and for an empty one; this tells them apart.
  bool has(const QByteArray& name) const {
    for (const auto& f : fields)
      if (f.first == name) return true;
    return false;
  }
};

// The trim drops the carriage return that splitting at line feeds leaves behind. The start line
// must have exactly three parts, so a doubled space fails. Each field is cut at its first colon:
// "Host: a:80" gives "host" and "a:80". A line with no colon or no name fails the whole head.
bool parseHead(const QByteArray& text, Head& head) {
  const QList<QByteArray> lines = text.split('\n');
  const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
  if (start.size() != 3) return false;
  head.method = start[0];
  head.target = start[1];
  head.version = start[2];
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return false;
    head.fields.append({line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed()});
  }
  return true;
}

}  // namespace

// One client connection: requests are answered in order; a refusal ends it.
class HttpConnection : public QObject {
 public:
  HttpConnection(HttpServer* server, QTcpSocket* socket) : QObject(server), server_(server), socket_(socket) {
    socket_->setParent(this);
    // Qt stops reading at this size, so a client that sends faster than it is served is held back
    // by TCP instead of filling memory.
    socket_->setReadBufferSize(HttpServer::kMaxHeader);
    connect(socket_, &QTcpSocket::readyRead, this, [this] { onReadyRead(); });
    connect(socket_, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    connect(socket_, &QTcpSocket::bytesWritten, this, [this] { onWritten(); });
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] {
      socket_->abort();
      deleteLater();
    });
    timer_.start(kIdleMs);
  }

 private:
  // The state only moves forward: Reading takes requests, Closing waits until the last answer is
  // written, Draining drops input until the client closes or a limit is reached.
  enum class State { Reading, Closing, Draining };

  void onReadyRead() {
    if (state_ != State::Reading) {
      drained_ += socket_->skip(socket_->bytesAvailable());
      if (drained_ > kMaxDrain) socket_->abort();
      return;
    }
    buffer_ += socket_->read(HttpServer::kMaxHeader + 4 - buffer_.size());
    while (state_ == State::Reading) {
      const qsizetype end = buffer_.indexOf("\r\n\r\n");
      if (end < 0) {
        // Reads stop at 8196 bytes, the limit plus the blank line. If 8192 or fewer are here, the
        // read was not cut short, so the socket is empty and returning to wait for readyRead loses
        // nothing.
        if (buffer_.size() > HttpServer::kMaxHeader) refuse(431);
        return;
      }
      if (end > HttpServer::kMaxHeader) return refuse(431);
      const QByteArray text = buffer_.left(end);
      buffer_.remove(0, end + 4);
      answer(text);
      // The next request may already wait in the socket with no further readyRead to announce it,
      // so the room just freed is filled here.
      if (state_ == State::Reading) buffer_ += socket_->read(HttpServer::kMaxHeader + 4 - buffer_.size());
    }
  }

  void answer(const QByteArray& text) {
    Head head;
    if (!parseHead(text, head) || !head.target.startsWith('/')) return refuse(400);
    if (head.version != "HTTP/1.1" && head.version != "HTTP/1.0") return refuse(505);
    if (head.method != "GET" && head.method != "HEAD") return refuse(405, {{"Allow", "GET, HEAD"}});
    // Only requests without a body: nothing of a body is ever read.
    const QByteArray length = head.field("content-length");
    if (head.has("transfer-encoding") || (head.has("content-length") && length != "0")) return refuse(413);

    HttpRequest request;
    request.head = head.method == "HEAD";
    // "/a%20b.vbd?x=1" becomes "/a b.vbd".
    request.path = QUrl::fromEncoded(head.target).path();
    HttpAnswer a = server_->handler_(request);
    const QByteArray connection = head.field("connection").toLower();
    const bool keep = head.version == "HTTP/1.1" ? !connection.contains("close") : connection.contains("keep-alive");
    if (!keep) a.headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    write(a, request.head);
    if (keep) {
      // While reading, only an answer restarts the timer, so a head that trickles in byte by byte
      // still has to end within 30 seconds.
      timer_.start(kIdleMs);
    } else {
      state_ = State::Closing;
      onWritten();
    }
  }

  void refuse(int status, QList<QPair<QByteArray, QByteArray>> headers = {}) {
    headers.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    const QByteArray text = reason(status) + '\n';
    write({status, headers + QList<QPair<QByteArray, QByteArray>>{{"Content-Type", "text/plain"}}, text}, false);
    buffer_.clear();
    state_ = State::Closing;
    timer_.start(kDrainMs);
    // If nothing is left to write, no bytesWritten signal would come to start the draining.
    onWritten();
  }

  void write(const HttpAnswer& a, bool headOnly) {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    for (const auto& [name, value] : a.headers) out += name + ": " + value + "\r\n";
    for (const auto& [name, value] : server_->common_()) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n\r\n";
    if (!headOnly) out += a.body;
    socket_->write(out);
  }

  // Once the last answer is out, the sending side is shut, and whatever the
  // client still sends is dropped until it closes.
  void onWritten() {
    if (state_ != State::Closing || socket_->bytesToWrite() > 0) return;
    state_ = State::Draining;
    socket_->flush();
    ::shutdown(static_cast<int>(socket_->socketDescriptor()), SHUT_WR);
    drained_ += socket_->skip(socket_->bytesAvailable());
  }

  HttpServer* server_;
  QTcpSocket* socket_;
  QTimer timer_;
  QByteArray buffer_;
  State state_ = State::Reading;
  qint64 drained_ = 0;
};

HttpServer::HttpServer(Handler handler, CommonHeaders common, QObject* parent)
    : QObject(parent), handler_(std::move(handler)), common_(std::move(common)) {
  server_.setListenBacklogSize(kListenBacklog);
  connect(&server_, &QTcpServer::newConnection, this, &HttpServer::accept);
}

bool HttpServer::listen(const QHostAddress& address, quint16 port) { return server_.listen(address, port); }

// One signal may stand for several waiting connections, hence the loop. Each connection object is
// a child of the server and deletes itself when it ends.
void HttpServer::accept() {
  while (QTcpSocket* socket = server_.nextPendingConnection()) new HttpConnection(this, socket);
}

}  // namespace deskset::pages
