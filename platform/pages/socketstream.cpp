#include "socketstream.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace deskset::pages {

namespace {

constexpr qsizetype kReadChunk = 64 * 1024;
// Read per wake-up at most, so that a client sending without pause does not
// keep the page's thread from its other work.
constexpr qsizetype kReadPerWake = 4 * kReadChunk;
// Buffers larger than this are given back once empty, so that one long text
// does not stay held for the rest of the page's life.
constexpr qsizetype kKeptCapacity = 256 * 1024;
constexpr int kLingerMs = 1000;

bool validCloseCode(quint16 code) {
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1014) || (code >= 3000 && code <= 4999);
}

// An emptied buffer keeps its room for the next message, so that a click
// and its answer allocate nothing here.
void emptied(QByteArray& buffer) {
  if (buffer.capacity() > kKeptCapacity)
    buffer = QByteArray();
  else
    buffer.resize(0);
}

}  // namespace

SocketStream::SocketStream(int fd, QByteArray early, qint64 maxMessage, qint64 maxPending, QObject* parent)
    : QObject(parent),
      fd_(fd),
      maxMessage_(maxMessage),
      maxPending_(maxPending),
      readable_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read)),
      writable_(std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write)),
      in_(std::move(early)) {
  writable_->setEnabled(false);
  connect(readable_.get(), &QSocketNotifier::activated, this, &SocketStream::readSome);
  connect(writable_.get(), &QSocketNotifier::activated, this, &SocketStream::writeSome);
  linger_.setSingleShot(true);
  connect(&linger_, &QTimer::timeout, this, &SocketStream::finish);
  // What came with the handshake is taken before anything read later, once
  // the owner has connected to the signals.
  if (!in_.isEmpty())
    QMetaObject::invokeMethod(this, [this] {
      while (state_ != State::Closed && takeFrame()) {}
    }, Qt::QueuedConnection);
}

SocketStream::~SocketStream() = default;

void SocketStream::sendText(const QByteArray& utf8) {
  if (state_ != State::Open) return;
  queue(0x1, utf8.constData(), utf8.size());
  writeSome();
}

QByteArray SocketStream::closeFrame(Code code, const QByteArray& reason) {
  const QByteArray r = reason.left(123);  // a control frame holds 125 bytes
  QByteArray frame;
  frame += char(0x88);
  frame += char(2 + r.size());
  frame += char(quint16(code) >> 8);
  frame += char(quint16(code) & 0xFF);
  return frame + r;
}

void SocketStream::close(Code code, const QByteArray& reason) {
  if (state_ != State::Open) return;
  state_ = State::Closing;
  closeSent_ = true;
  const QByteArray frame = closeFrame(code, reason);
  out_ += frame;
  linger_.start(kLingerMs);
  writeSome();
}

void SocketStream::fail(Code code) {
  inMessage_ = false;
  emptied(message_);
  if (state_ == State::Open) close(code);
}

void SocketStream::finish() {
  if (state_ == State::Closed) return;
  state_ = State::Closed;
  readable_->setEnabled(false);
  writable_->setEnabled(false);
  linger_.stop();
  emptied(in_);
  emptied(out_);
  emptied(message_);
  emit closed();
}

void SocketStream::queue(quint8 opcode, const char* payload, qsizetype size) {
  char head[10];
  int n = 2;
  head[0] = char(0x80 | opcode);
  if (size < 126) {
    head[1] = char(size);
  } else if (size <= 0xFFFF) {
    head[1] = 126;
    head[2] = char(size >> 8);
    head[3] = char(size & 0xFF);
    n = 4;
  } else {
    head[1] = 127;
    for (int i = 0; i < 8; ++i) head[2 + i] = char((quint64(size) >> (56 - 8 * i)) & 0xFF);
    n = 10;
  }
  out_.append(head, n);
  out_.append(payload, size);
  // A client that does not read what it is sent is let go, not buffered for.
  if (out_.size() - outAt_ > maxPending_) finish();
}

void SocketStream::writeSome() {
  while (state_ != State::Closed && outAt_ < out_.size()) {
    const ssize_t n = ::send(fd_, out_.constData() + outAt_, out_.size() - outAt_, MSG_NOSIGNAL);
    if (n > 0) {
      outAt_ += n;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      writable_->setEnabled(true);
      return;
    } else {
      return finish();
    }
  }
  if (state_ == State::Closed) return;
  writable_->setEnabled(false);
  emptied(out_);
  outAt_ = 0;
  // Our close frame is out: nothing more goes that way. Once the client's
  // close has come too, the stream is done; until then it is waited for.
  if (closeSent_) {
    ::shutdown(fd_, SHUT_WR);
    if (peerClosed_) finish();
  }
}

void SocketStream::readSome() {
  // Read on the stack: a small message costs no large buffer of its own.
  char chunk[kReadChunk];
  qsizetype taken = 0;
  while (state_ != State::Closed && taken < kReadPerWake) {
    const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
    if (n > 0) {
      in_.append(chunk, n);
      taken += n;
      while (state_ != State::Closed && takeFrame()) {}
      // A short read has emptied the socket; the next wake-up says when more comes.
      if (n < kReadChunk) break;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    return finish();  // the client has gone
  }
  if (state_ == State::Closed) return;
  // Keep only the frame not yet whole.
  if (inAt_ >= in_.size()) {
    emptied(in_);
  } else if (inAt_ > 0) {
    in_.remove(0, inAt_);
  }
  inAt_ = 0;
}

bool SocketStream::takeFrame() {
  const qsizetype available = in_.size() - inAt_;
  if (available < 2) return false;
  const auto* p = reinterpret_cast<const uchar*>(in_.constData() + inAt_);
  const bool fin = p[0] & 0x80;
  const quint8 opcode = p[0] & 0x0F;
  const bool control = opcode & 0x08;
  quint64 length = p[1] & 0x7F;
  qsizetype head = 2;
  // A client masks every frame it sends; no extension is agreed, so no
  // reserved bit may be set; reserved opcodes mean nothing.
  if ((p[0] & 0x70) || !(p[1] & 0x80) || (control ? opcode > 0xA : opcode > 0x2) || (control && (!fin || length > 125))) {
    fail(ProtocolError);
    return false;
  }
  if (length == 126) {
    if (available < 4) return false;
    length = (quint64(p[2]) << 8) | p[3];
    head = 4;
    if (length < 126) return fail(ProtocolError), false;
  } else if (length == 127) {
    if (available < 10) return false;
    length = 0;
    for (int i = 0; i < 8; ++i) length = (length << 8) | p[2 + i];
    head = 10;
    if (length <= 0xFFFF || (length >> 63)) return fail(ProtocolError), false;
  }
  if (!control) {
    if ((opcode == 0) != inMessage_) return fail(ProtocolError), false;  // a continuation of nothing, or a message inside another
    if (opcode == 0x2) return fail(Unsupported), false;
    if (quint64(message_.size()) + length > quint64(maxMessage_)) return fail(TooBig), false;
  }
  if (available < head + 4 || quint64(available - head - 4) < length) return false;  // the rest is on its way
  const uchar* mask = p + head;
  const char* data = reinterpret_cast<const char*>(p + head + 4);
  const qsizetype size = qsizetype(length);
  inAt_ += head + 4 + size;

  QByteArray control_;
  char* to;
  if (control) {
    control_.resize(size);
    to = control_.data();
  } else {
    const qsizetype at = message_.size();
    message_.resize(at + size);
    to = message_.data() + at;
  }
  for (qsizetype i = 0; i < size; ++i) to[i] = char(data[i] ^ mask[i & 3]);

  switch (opcode) {
    case 0x8: {  // close
      peerClosed_ = true;
      if (size == 1) return fail(ProtocolError), false;
      quint16 code = Normal;
      if (size >= 2) {
        code = quint16((quint8(control_[0]) << 8) | quint8(control_[1]));
        if (!validCloseCode(code)) return fail(ProtocolError), false;
        if (!isUtf8(control_.constData() + 2, size - 2)) return fail(BadText), false;
      }
      if (!closeSent_) {
        close(static_cast<Code>(code));
      } else if (outAt_ >= out_.size()) {
        finish();
      }
      return false;
    }
    case 0x9:  // ping
      if (state_ == State::Open) {
        queue(0xA, control_.constData(), size);
        writeSome();
      }
      return true;
    case 0xA:  // pong
      return true;
    default:
      break;
  }
  inMessage_ = !fin;
  if (!fin) return true;
  if (!isUtf8(message_.constData(), message_.size())) return fail(BadText), false;
  const QByteArray message = std::exchange(message_, QByteArray());
  // Once our close is sent, what the client still says goes unheard.
  if (state_ == State::Open) emit textReceived(message);
  return state_ != State::Closed;
}

bool SocketStream::isUtf8(const char* text, qsizetype size) {
  const auto* p = reinterpret_cast<const uchar*>(text);
  const uchar* end = p + size;
  while (p < end) {
    // Plain ASCII, eight bytes at a time.
    if (end - p >= 8) {
      quint64 word;
      std::memcpy(&word, p, 8);
      if (!(word & 0x8080808080808080ull)) {
        p += 8;
        continue;
      }
    }
    if (*p < 0x80) {
      ++p;
      continue;
    }
    int length;
    quint32 point;
    if ((*p & 0xE0) == 0xC0) {
      length = 2;
      point = *p & 0x1F;
    } else if ((*p & 0xF0) == 0xE0) {
      length = 3;
      point = *p & 0x0F;
    } else if ((*p & 0xF8) == 0xF0) {
      length = 4;
      point = *p & 0x07;
    } else {
      return false;
    }
    if (end - p < length) return false;
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) return false;
      point = (point << 6) | (p[i] & 0x3F);
    }
    const quint32 least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return false;
    p += length;
  }
  return true;
}

}  // namespace deskset::pages
