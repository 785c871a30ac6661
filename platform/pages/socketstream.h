#pragma once
// The server's side of one WebSocket after its handshake, on the thread that
// owns it: text messages in and out over the socket, and the closing
// handshake. Whatever a client sends outside the protocol closes the socket
// with the code that says why: an unmasked frame, a reserved bit or opcode, a
// binary message, text that is not UTF-8, a message over the limit.
//
// The stream never closes its socket: whoever handed it over does, once the
// stream has said closed().
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

class QSocketNotifier;

namespace deskset::pages {

class SocketStream : public QObject {
  Q_OBJECT
 public:
  // Close codes of RFC 6455 that the stream and its owner use.
  enum Code : quint16 {
    Normal = 1000,
    GoingAway = 1001,
    ProtocolError = 1002,
    Unsupported = 1003,
    BadText = 1007,
    PolicyViolated = 1008,
    TooBig = 1009,
    TryLater = 1013,
  };

  // fd: a connected, non-blocking socket; early: what the client sent after
  // its handshake, before the stream took over. Messages over maxMessage
  // bytes close the socket; so does a client that lets more than maxPending
  // bytes of ours pile up unread.
  SocketStream(int fd, QByteArray early, qint64 maxMessage, qint64 maxPending, QObject* parent = nullptr);
  ~SocketStream() override;

  // Sends one text message (UTF-8), unless the stream is closing.
  void sendText(const QByteArray& utf8);
  // Starts the closing handshake; closed() follows once the client answers,
  // or after a second.
  void close(Code code, const QByteArray& reason = {});
  bool isOpen() const { return state_ == State::Open; }

  // The close frame for code and reason, as a server sends it.
  static QByteArray closeFrame(Code code, const QByteArray& reason);
  // Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
  static bool isUtf8(const char* text, qsizetype size);

 signals:
  void textReceived(const QByteArray& utf8);
  // Nothing more comes or goes; said once.
  void closed();

 private:
  enum class State { Open, Closing, Closed };
  void readSome();
  void writeSome();
  // Takes one whole frame off the front of in_; false when none is there yet.
  bool takeFrame();
  void fail(Code code);
  void finish();
  void queue(quint8 opcode, const char* payload, qsizetype size);

  int fd_;
  qint64 maxMessage_, maxPending_;
  std::unique_ptr<QSocketNotifier> readable_, writable_;
  QByteArray in_, out_;
  qsizetype inAt_ = 0;   // what of in_ has been taken
  qsizetype outAt_ = 0;  // what of out_ has gone
  QByteArray message_;   // a fragmented text message so far
  bool inMessage_ = false;
  State state_ = State::Open;
  bool closeSent_ = false;
  bool peerClosed_ = false;  // the client's close frame, or its end, has come
  QTimer linger_;
};

}  // namespace deskset::pages
