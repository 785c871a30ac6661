#pragma once
// Where every connection to a page server comes in, on a thread of its own:
// the HTTP server of the pages' own files on one port, and the handshake of
// the pages' sockets on another, both on libmicrohttpd.
//
// Nothing a client sends can make the door hold more than its limits allow:
// connections past them are refused or make the oldest idle one give way; a
// request head must be whole within kRequestMs, its answer read within
// kAnswerMs, a handshake done within kHandshakeMs; requests on one connection
// are read one at a time, each once the answer before it has gone; no body is
// ever read. Only GET and HEAD of
// the files it holds are answered, only for a Host of this server's own.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace deskset::pages {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct DoorFile {
  QByteArray body;
  QByteArray type;
};

// What the door serves on its page port; fixed once it starts.
struct DoorContent {
  QHash<QString, DoorFile> files;  // by path, "/Update.vbd"
  QString start;                   // "/" leads here when set
  HttpHeaders common;              // on every answer of ours
  QStringList pages;               // paths whose socket may be opened
};

// How much the door takes at once.
struct DoorLimits {
  int connections = 1024;  // on the page port
  int handshakes = 1024;   // on the socket port, not yet shaken hands
  int pages = 1000;        // sockets handed over and not yet given back
};

// A socket that has shaken hands for one of the pages.
struct Handshake {
  QString path;
  int socket = -1;   // connected, non-blocking; closed only through release()
  QByteArray early;  // what the client sent after its handshake
};

class PageDoor {
 public:
  static constexpr int kRequestMs = 10000;
  static constexpr int kAnswerMs = 30000;
  static constexpr int kHandshakeMs = 5000;
  // About the most a request head may hold; more is answered 431. Each
  // connection has twice this for its head, its answer's head and the
  // library's own records.
  static constexpr int kMaxHeader = 8 * 1024;
  // What a page turned away for want of room is told, as its close reason.
  static const QByteArray kTooManyPages;

  PageDoor();
  ~PageDoor();
  PageDoor(const PageDoor&) = delete;
  PageDoor& operator=(const PageDoor&) = delete;

  // Opens both ports on 127.0.0.1: the page port at port (0: any free one),
  // the socket port at any free one.
  bool bind(quint16 port, DoorLimits limits);
  quint16 port() const;
  quint16 socketPort() const;

  // Starts answering. onPage runs on the door's thread for each socket that
  // shook hands while there is room for it; it must not block.
  void start(DoorContent content, std::function<void(Handshake)> onPage);
  // Closes a socket that onPage was given and frees its place; any thread.
  void release(int socket);
  // Closes every connection, given sockets too, and stops the thread.
  void stop();

 private:
  class Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace deskset::pages
