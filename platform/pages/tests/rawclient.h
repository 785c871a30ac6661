#pragma once
// Clients that speak to a page server over plain sockets, byte by byte, as a
// hostile local program would: raw HTTP requests, and a WebSocket handshake
// and frames, masked or not, well formed or not.
#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <netinet/in.h>
#include <optional>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rawclient {

// A connection to 127.0.0.1:port, or -1. A non-blocking one may still be on
// its way when this returns.
inline int connectTo(quint16 port, bool nonBlocking = false) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0), 0);
  if (fd < 0) return -1;
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 && errno != EINPROGRESS) {
    ::close(fd);
    return -1;
  }
  if (!nonBlocking) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  return fd;
}

// Sends all of data unless the peer stops reading for timeoutMs.
inline bool sendAll(int fd, const QByteArray& data, int timeoutMs = 3000) {
  const QDeadlineTimer deadline(timeoutMs);
  qsizetype sent = 0;
  while (sent < data.size()) {
    const ssize_t n = ::send(fd, data.constData() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += n;
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
    pollfd p{fd, POLLOUT, 0};
    if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0) return false;
  }
  return true;
}

// Reads until done(what came) holds, the peer closes, or the time runs out.
inline QByteArray readUntil(int fd, const std::function<bool(const QByteArray&)>& done, int timeoutMs,
                            bool* closed = nullptr) {
  QByteArray got;
  const QDeadlineTimer deadline(timeoutMs);
  if (closed) *closed = false;
  while (!done(got)) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) <= 0) break;
    char chunk[65536];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n > 0) {
      got.append(chunk, n);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      if (closed) *closed = true;
      break;
    }
  }
  return got;
}

// Whether the peer ends the connection within timeoutMs; what it sends meanwhile is dropped.
inline bool closesWithin(int fd, int timeoutMs) {
  bool closed = false;
  readUntil(fd, [](const QByteArray&) { return false; }, timeoutMs, &closed);
  return closed;
}

// The status line of an HTTP answer.
inline QByteArray statusLine(const QByteArray& answer) { return answer.left(answer.indexOf("\r\n")); }

struct Frame {
  int opcode = -1;
  QByteArray payload;
  bool fin = true;
  // A close frame's code, 0 when it carries none.
  int closeCode() const {
    return payload.size() >= 2 ? (quint8(payload[0]) << 8) | quint8(payload[1]) : 0;
  }
  QByteArray closeReason() const { return payload.mid(2); }
};

// One frame as a client sends it: masked unless told otherwise.
inline QByteArray frame(int opcode, const QByteArray& payload, bool masked = true, bool fin = true, int rsv = 0) {
  QByteArray out;
  out += char((fin ? 0x80 : 0) | (rsv << 4) | opcode);
  const char maskBit = masked ? char(0x80) : char(0);
  const quint64 n = payload.size();
  if (n < 126) {
    out += char(maskBit | char(n));
  } else if (n <= 0xFFFF) {
    out += char(maskBit | 126);
    out += char(n >> 8);
    out += char(n & 0xFF);
  } else {
    out += char(maskBit | 127);
    for (int shift = 56; shift >= 0; shift -= 8) out += char((n >> shift) & 0xFF);
  }
  if (!masked) return out + payload;
  const quint32 key = QRandomGenerator::global()->generate();
  const char mask[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
  out.append(mask, 4);
  QByteArray body = payload;
  for (qsizetype i = 0; i < body.size(); ++i) body[i] = char(body[i] ^ mask[i % 4]);
  return out + body;
}

class WebSocket {
 public:
  WebSocket() = default;
  WebSocket(const WebSocket&) = delete;
  WebSocket& operator=(const WebSocket&) = delete;
  ~WebSocket() { close(); }

  // Shakes hands for path; returns the answer's status line ("HTTP/1.1 101 ...").
  QByteArray open(quint16 port, const QByteArray& path, const QByteArray& origin, int timeoutMs = 3000,
                  QByteArray host = {}) {
    close();
    fd_ = connectTo(port);
    if (fd_ < 0) return {};
    if (host.isEmpty()) host = "127.0.0.1:" + QByteArray::number(port);
    QByteArray nonce(16, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(nonce.data()), 4);
    const QByteArray key = nonce.toBase64();
    QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: " + host +
                         "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: " + key +
                         "\r\nSec-WebSocket-Version: 13\r\n";
    if (!origin.isEmpty()) request += "Origin: " + origin + "\r\n";
    if (!sendAll(fd_, request + "\r\n")) return {};
    buffer_ = readUntil(fd_, [](const QByteArray& b) { return b.contains("\r\n\r\n"); }, timeoutMs);
    const qsizetype end = buffer_.indexOf("\r\n\r\n");
    if (end < 0) return statusLine(buffer_);
    head_ = buffer_.left(end);
    buffer_.remove(0, end + 4);
    return statusLine(head_);
  }
  const QByteArray& head() const { return head_; }

  bool send(const QByteArray& bytes) { return fd_ >= 0 && sendAll(fd_, bytes); }
  bool sendFrame(int opcode, const QByteArray& payload, bool masked = true, bool fin = true, int rsv = 0) {
    return send(frame(opcode, payload, masked, fin, rsv));
  }
  bool sendJson(const QJsonObject& o) { return sendFrame(1, QJsonDocument(o).toJson(QJsonDocument::Compact)); }
  bool click(const QString& id, const QJsonObject& values = {}) {
    QJsonObject event{{"type", "event"}, {"id", id}, {"event", "click"}};
    if (!values.isEmpty()) event.insert("values", values);
    return sendJson(event);
  }

  // The next frame, or nothing once the time runs out or the peer has closed.
  std::optional<Frame> next(int timeoutMs = 3000) {
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
      if (auto f = parse()) return f;
      if (fd_ < 0 || peerClosed_) return std::nullopt;
      bool closed = false;
      const QByteArray more = readUntil(fd_, [](const QByteArray& b) { return !b.isEmpty(); },
                                        static_cast<int>(deadline.remainingTime()), &closed);
      buffer_ += more;
      if (closed) peerClosed_ = true;
      if (more.isEmpty() && !closed) return std::nullopt;
    }
  }
  // The next text message as JSON; empty on anything else.
  QJsonObject message(int timeoutMs = 3000) {
    const auto f = next(timeoutMs);
    if (!f || f->opcode != 1) {
      last_ = f;
      return {};
    }
    return QJsonDocument::fromJson(f->payload).object();
  }
  // Skips to the end of the step under way and returns its last changes.
  QJsonObject done(int timeoutMs = 3000) {
    const QDeadlineTimer deadline(timeoutMs);
    for (QJsonObject m = message(timeoutMs); !m.isEmpty(); m = message(static_cast<int>(deadline.remainingTime())))
      if (m.value("type") == QStringLiteral("apply") && m.value("done").toBool()) return m;
    return {};
  }
  // Reads until the server closes; returns its close frame if it sent one.
  std::optional<Frame> closeFrame(int timeoutMs = 3000) {
    const QDeadlineTimer deadline(timeoutMs);
    std::optional<Frame> close;
    while (auto f = next(static_cast<int>(deadline.remainingTime())))
      if (f->opcode == 8) close = f;
    if (last_ && last_->opcode == 8) close = last_;
    return peerClosed_ ? close : std::nullopt;
  }
  bool peerClosed() const { return peerClosed_; }
  int fd() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    buffer_.clear();
    head_.clear();
    peerClosed_ = false;
    last_.reset();
  }

 private:
  std::optional<Frame> parse() {
    if (buffer_.size() < 2) return std::nullopt;
    const auto b = [&](qsizetype i) { return quint8(buffer_[i]); };
    qsizetype at = 2;
    quint64 n = b(1) & 0x7F;
    if (n == 126) {
      if (buffer_.size() < 4) return std::nullopt;
      n = (b(2) << 8) | b(3);
      at = 4;
    } else if (n == 127) {
      if (buffer_.size() < 10) return std::nullopt;
      n = 0;
      for (int i = 0; i < 8; ++i) n = (n << 8) | b(2 + i);
      at = 10;
    }
    if (b(1) & 0x80) at += 4;  // a server must not mask, but skip it if it does
    if (quint64(buffer_.size() - at) < n) return std::nullopt;
    Frame f;
    f.fin = b(0) & 0x80;
    f.opcode = b(0) & 0x0F;
    f.payload = buffer_.mid(at, qsizetype(n));
    buffer_.remove(0, at + qsizetype(n));
    return f;
  }

  int fd_ = -1;
  QByteArray buffer_;
  QByteArray head_;
  bool peerClosed_ = false;
  std::optional<Frame> last_;
};

}  // namespace rawclient
