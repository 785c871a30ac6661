#include "pagedoor.h"

#include <QCryptographicHash>
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <list>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "socketstream.h"

namespace deskset::pages {

const QByteArray PageDoor::kTooManyPages =
    "This program has too many pages open just now. Close one of its pages, then reload this page.";

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Connections not yet taken wait in the system's queue (which the system
// caps): many opened at once, they are all seen, and the oldest idle ones
// give way, rather than wait unseen until the system retries them.
constexpr unsigned kListenBacklog = 4096;
constexpr int kLingerMs = 2000;
// A client still sending when its connection closes has what it sends read
// and dropped, up to this, so that the close does not reset the connection
// under the answer it has not read yet.
constexpr qint64 kMaxDrain = 1024 * 1024;
constexpr size_t kMaxLingering = 64;

// A connection the door keeps watch over: while it waits for a whole request
// (or handshake), and while its answer goes out, it is on one of its watch's
// lists, oldest first.
class Watch;

struct Watched {
  enum class On { None, Waiting, Answering };
  Watch* watch = nullptr;
  int fd = -1;
  quint32 address = 0;
  bool dropped = false;  // by the watch, not by the client
  On on = On::None;
  Clock::time_point since;
  std::list<Watched*>::iterator at;
};

// Keeps a connection from waiting for its request, or from taking its answer,
// past a deadline (however slowly it sends or reads, byte by byte), and too
// many from waiting at once: the oldest waiting one gives way to a newcomer,
// so that a real user's fresh connection is never the one dropped.
class Watch {
 public:
  void setLimits(int maxWaiting, int maxPerAddress, int waitMs, int answerMs) {
    maxWaiting_ = maxWaiting;
    maxPerAddress_ = maxPerAddress;
    waitFor_ = milliseconds(waitMs);
    answerFor_ = milliseconds(answerMs);
  }
  void started(Watched* w) {
    enter(w, Watched::On::Waiting);
    if (perAddress_[w->address] > maxPerAddress_) {
      for (Watched* old : waiting_) {
        if (old != w && old->address == w->address) {
          drop(old);
          return;
        }
      }
    }
    if (static_cast<int>(waiting_.size()) > maxWaiting_ && waiting_.front() != w) drop(waiting_.front());
  }
  // It has a whole request now; its answer goes out.
  void busy(Watched* w) { enter(w, Watched::On::Answering); }
  // Its answer has gone: it may wait for its next request.
  void idle(Watched* w) { enter(w, Watched::On::Waiting); }
  // A page's socket now, or gone: no longer the door's to time.
  void done(Watched* w) { leave(w); }
  void sweep(Clock::time_point now) {
    while (!waiting_.empty() && now - waiting_.front()->since > waitFor_) drop(waiting_.front());
    while (!answering_.empty() && now - answering_.front()->since > answerFor_) drop(answering_.front());
  }

 private:
  void enter(Watched* w, Watched::On on) {
    leave(w);
    w->since = Clock::now();
    w->on = on;
    std::list<Watched*>& list = on == Watched::On::Waiting ? waiting_ : answering_;
    w->at = list.insert(list.end(), w);
    if (on == Watched::On::Waiting) ++perAddress_[w->address];
  }
  void leave(Watched* w) {
    if (w->on == Watched::On::None) return;
    if (w->on == Watched::On::Waiting) {
      waiting_.erase(w->at);
      if (--perAddress_[w->address] == 0) perAddress_.erase(w->address);
    } else {
      answering_.erase(w->at);
    }
    w->on = Watched::On::None;
  }
  // The library closes it on its next round, as it would a client's close.
  void drop(Watched* w) {
    ::shutdown(w->fd, SHUT_RDWR);
    w->dropped = true;
    leave(w);
  }

  std::list<Watched*> waiting_, answering_;
  std::unordered_map<quint32, int> perAddress_;  // of those waiting
  int maxWaiting_ = 0, maxPerAddress_ = 0;
  milliseconds waitFor_{0}, answerFor_{0};
};

// Requests get this marker once their head has been seen.
char kSeen;

int headerCount(MHD_Connection* c, const char* name) {
  struct Count {
    const char* name;
    int n = 0;
  } count{name};
  MHD_get_connection_values(
      c, MHD_HEADER_KIND,
      [](void* cls, MHD_ValueKind, const char* key, const char*) -> MHD_Result {
        auto* k = static_cast<Count*>(cls);
        if (strcasecmp(key, k->name) == 0) ++k->n;
        return MHD_YES;
      },
      &count);
  return count.n;
}

QByteArray header(MHD_Connection* c, const char* name) {
  return QByteArray(MHD_lookup_connection_value(c, MHD_HEADER_KIND, name));
}

// Whether a comma-separated header holds token, in any case.
bool hasToken(const QByteArray& value, const QByteArray& token) {
  for (const QByteArray& part : value.split(','))
    if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
  return false;
}

MHD_Response* answer(const QByteArray& body, const QByteArray& type, const HttpHeaders& headers) {
  MHD_Response* r =
      MHD_create_response_from_buffer(body.size(), const_cast<char*>(body.constData()), MHD_RESPMEM_MUST_COPY);
  if (!type.isEmpty()) MHD_add_response_header(r, "Content-Type", type.constData());
  for (const auto& [name, value] : headers) MHD_add_response_header(r, name.constData(), value.constData());
  return r;
}

void quiet(void*, const char*, va_list) {}

}  // namespace

class PageDoor::Impl {
 public:
  struct Daemon {
    Impl* door = nullptr;
    MHD_Daemon* daemon = nullptr;
    quint16 port = 0;
    Watch watch;
    bool sockets = false;  // the socket port
  };

  ~Impl() { stop(); }

  bool bind(quint16 port, DoorLimits limits) {
    limits_ = limits;
    epoll_ = ::epoll_create1(EPOLL_CLOEXEC);
    wake_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (epoll_ < 0 || wake_ < 0) return false;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.ptr = &wake_;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &e);
    http_.door = socket_.door = this;
    socket_.sockets = true;
    return open(http_, port) && open(socket_, 0);
  }

  void start(DoorContent content, std::function<void(Handshake)> onPage) {
    onPage_ = std::move(onPage);
    const DoorLimits& limits = limits_;
    pages_ = std::move(content.pages);
    // Each answer is made once and shared by every request for it.
    HttpHeaders close = content.common;
    close.append(qMakePair(QByteArray("Connection"), QByteArray("close")));
    for (auto it = content.files.cbegin(); it != content.files.cend(); ++it)
      files_.insert(it.key(), answer(it->body, it->type, content.common));
    if (!content.start.isEmpty())
      start_ = answer({}, {}, content.common + HttpHeaders{{"Location", content.start.toUtf8()}});
    notFound_ = answer("Not found\n", "text/plain", content.common);
    badRequest_ = answer("Bad Request\n", "text/plain", close);
    misdirected_ = answer("This server answers only for its own address.\n", "text/plain", close);
    notAllowed_ = answer("Method Not Allowed\n", "text/plain", close + HttpHeaders{{"Allow", "GET, HEAD"}});
    tooLarge_ = answer("Content Too Large\n", "text/plain", close);
    forbidden_ = answer("Forbidden\n", "text/plain", close);
    noPage_ = answer("Not found\n", "text/plain", close);
    upgradeRequired_ = answer("Upgrade Required\n", "text/plain",
                              close + HttpHeaders{{"Upgrade", "websocket"}, {"Sec-WebSocket-Version", "13"}});
    // Idle connections give way a little before the library's own limits
    // would turn newcomers away: an eighth of the room is for addresses
    // other than the busiest.
    const int spare = std::max(1, limits.connections / 16);
    http_.watch.setLimits(limits.connections - spare, limits.connections - limits.connections / 8 - spare,
                          kRequestMs, kAnswerMs);
    // Every page comes from 127.0.0.1: on the socket port one address may
    // take all the room.
    socket_.watch.setLimits(limits.handshakes, limits.handshakes, kHandshakeMs, kHandshakeMs);
    thread_ = std::thread([this] { run(); });
  }

  void release(int socket) {
    {
      std::lock_guard lock(mutex_);
      released_.push_back(socket);
    }
    poke();
  }

  void stop() {
    if (thread_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stopping_ = true;
      }
      poke();
      thread_.join();
    }
    for (Daemon* d : {&http_, &socket_}) {
      if (d->daemon) MHD_stop_daemon(d->daemon);
      d->daemon = nullptr;
    }
    for (MHD_Response* r : files_) MHD_destroy_response(r);
    files_.clear();
    for (MHD_Response** r : {&start_, &notFound_, &badRequest_, &misdirected_, &notAllowed_, &tooLarge_,
                             &forbidden_, &noPage_, &upgradeRequired_}) {
      if (*r) MHD_destroy_response(*r);
      *r = nullptr;
    }
    for (int* fd : {&epoll_, &wake_}) {
      if (*fd >= 0) ::close(*fd);
      *fd = -1;
    }
  }

  Daemon http_, socket_;

 private:
  bool open(Daemon& d, quint16 port) {
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The socket port holds those shaking hands, with half as many again so
    // that a burst of them is taken and the oldest give way rather than wait
    // unseen in the queue; an open page's socket is no longer the library's.
    const unsigned limit = static_cast<unsigned>(
        d.sockets ? limits_.handshakes + limits_.handshakes / 2 + int(kMaxLingering) : limits_.connections);
    d.daemon = MHD_start_daemon(
        MHD_USE_EPOLL | MHD_ALLOW_UPGRADE | MHD_ALLOW_SUSPEND_RESUME | MHD_USE_ERROR_LOG, 0, nullptr, nullptr,
        &Impl::onRequest, &d,                                                     //
        MHD_OPTION_EXTERNAL_LOGGER, &quiet, nullptr,                              //
        MHD_OPTION_SOCK_ADDR, reinterpret_cast<sockaddr*>(&at),                   //
        MHD_OPTION_LISTEN_BACKLOG_SIZE, kListenBacklog,                           //
        MHD_OPTION_CONNECTION_LIMIT, limit,                                       //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT,                                       //
        d.sockets ? limit : limit - limit / 8,                                    //
        MHD_OPTION_CONNECTION_TIMEOUT, unsigned(kRequestMs / 1000),               //
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, size_t(2 * kMaxHeader),               //
        MHD_OPTION_STRICT_FOR_CLIENT, 1,                                          //
        MHD_OPTION_NOTIFY_CONNECTION, &Impl::onConnection, &d,                    //
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::onCompleted, &d,                      //
        MHD_OPTION_END);
    if (!d.daemon) return false;
    const MHD_DaemonInfo* info = MHD_get_daemon_info(d.daemon, MHD_DAEMON_INFO_BIND_PORT);
    d.port = info ? info->port : 0;
    const MHD_DaemonInfo* poll = MHD_get_daemon_info(d.daemon, MHD_DAEMON_INFO_EPOLL_FD);
    if (!poll || d.port == 0) return false;
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.ptr = &d;
    return ::epoll_ctl(epoll_, EPOLL_CTL_ADD, poll->epoll_fd, &e) == 0;
  }

  void poke() {
    const quint64 one = 1;
    [[maybe_unused]] const auto n = ::write(wake_, &one, sizeof one);
  }

  // The door's thread: both daemons, the sockets handed back, the sockets of
  // pages turned away, and the watches' deadlines.
  void run() {
    epoll_event events[32];
    for (;;) {
      int waitMs = 250;
      for (Daemon* d : {&http_, &socket_}) {
        MHD_UNSIGNED_LONG_LONG t = 0;
        if (MHD_get_timeout(d->daemon, &t) == MHD_YES) waitMs = std::min<int>(waitMs, static_cast<int>(t));
      }
      const int n = ::epoll_wait(epoll_, events, 32, waitMs);
      for (int i = 0; i < n; ++i) {
        if (events[i].data.ptr == &wake_) {
          quint64 count;
          [[maybe_unused]] const auto r = ::read(wake_, &count, sizeof count);
        } else if (events[i].data.ptr != &http_ && events[i].data.ptr != &socket_) {
          drain(static_cast<Lingering*>(events[i].data.ptr));
        }
      }
      std::vector<int> released;
      bool stopping;
      {
        std::lock_guard lock(mutex_);
        released.swap(released_);
        stopping = stopping_;
      }
      for (const int fd : released) {
        if (handedOver_.erase(fd) == 0) continue;
        ::close(fd);
        --live_;
      }
      if (stopping) break;
      MHD_run(http_.daemon);
      MHD_run(socket_.daemon);
      const auto now = Clock::now();
      http_.watch.sweep(now);
      socket_.watch.sweep(now);
      for (auto it = lingering_.begin(); it != lingering_.end();) {
        if (now < (*it)->until) {
          ++it;
          continue;
        }
        endLinger(it->get());
        it = lingering_.erase(it);
      }
    }
    // Whatever was handed over and never given back closes with the door.
    for (const int fd : handedOver_) ::close(fd);
    handedOver_.clear();
    for (auto& l : lingering_) endLinger(l.get());
    lingering_.clear();
    MHD_run(http_.daemon);
    MHD_run(socket_.daemon);
  }

  // ---- the libmicrohttpd callbacks, all on the door's thread ----

  static void onConnection(void* cls, MHD_Connection* c, void** context, MHD_ConnectionNotificationCode code) {
    auto* d = static_cast<Daemon*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* w = new Watched;
      w->watch = &d->watch;
      const MHD_ConnectionInfo* fd = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CONNECTION_FD);
      const MHD_ConnectionInfo* from = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
      w->fd = fd ? fd->connect_fd : -1;
      if (from && from->client_addr && from->client_addr->sa_family == AF_INET)
        w->address = reinterpret_cast<const sockaddr_in*>(from->client_addr)->sin_addr.s_addr;
      *context = w;
      d->watch.started(w);
    } else if (auto* w = static_cast<Watched*>(*context)) {
      // A page port client still sending: its answer must not be reset.
      // (The library has not closed the socket yet; a page's socket is
      // another matter, closed by the time it is said gone.)
      int unread = 0;
      if (!d->sockets && !w->dropped && ::ioctl(w->fd, FIONREAD, &unread) == 0 && unread > 0) d->door->linger(w->fd);
      w->watch->done(w);
      delete w;
      *context = nullptr;
    }
  }

  static Watched* watchedOf(MHD_Connection* c) {
    const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
    return info ? static_cast<Watched*>(info->socket_context) : nullptr;
  }

  static void onCompleted(void* cls, MHD_Connection* c, void**, MHD_RequestTerminationCode) {
    auto* d = static_cast<Daemon*>(cls);
    if (d->sockets) return;  // a handshake is answered once
    if (Watched* w = watchedOf(c)) d->watch.idle(w);
  }

  bool ownHost(MHD_Connection* c, quint16 port) const {
    const QByteArray host = header(c, "Host").toLower();
    const QByteArray p = ':' + QByteArray::number(port);
    return host == "127.0.0.1" + p || host == "localhost" + p;
  }

  // Why the head of a request is refused, or nothing: a foreign Host, a
  // framing that could hide a second request, a method other than GET or
  // HEAD, a body.
  MHD_Response* refusal(MHD_Connection* c, const char* method, quint16 port, int* status) const {
    if (headerCount(c, "Host") != 1) return *status = 400, badRequest_;
    if (!ownHost(c, port)) return *status = 421, misdirected_;
    if (headerCount(c, "Content-Length") > 1 || headerCount(c, "Transfer-Encoding") > 1)
      return *status = 400, badRequest_;
    if (std::strcmp(method, "GET") != 0 && std::strcmp(method, "HEAD") != 0) return *status = 405, notAllowed_;
    const char* length = MHD_lookup_connection_value(c, MHD_HEADER_KIND, "Content-Length");
    if (headerCount(c, "Transfer-Encoding") > 0 || (length && std::strcmp(length, "0") != 0))
      return *status = 413, tooLarge_;
    return nullptr;
  }

  static MHD_Result onRequest(void* cls, MHD_Connection* c, const char* url, const char* method, const char*,
                              const char*, size_t*, void** request) {
    auto* d = static_cast<Daemon*>(cls);
    return d->sockets ? d->door->handshake(c, url, method, request) : d->door->file(c, url, method, request);
  }

  MHD_Result file(MHD_Connection* c, const char* url, const char* method, void** request) {
    if (!*request) {
      if (Watched* w = watchedOf(c)) http_.watch.busy(w);
      int status = 0;
      if (MHD_Response* no = refusal(c, method, http_.port, &status)) return MHD_queue_response(c, status, no);
      *request = &kSeen;
      return MHD_YES;
    }
    // The path only picks one of the answers held; nothing is read from disk.
    const QString path = QString::fromUtf8(url);
    if (path == QStringLiteral("/") && start_) return MHD_queue_response(c, 302, start_);
    const auto it = files_.constFind(path);
    return it == files_.constEnd() ? MHD_queue_response(c, 404, notFound_) : MHD_queue_response(c, 200, *it);
  }

  MHD_Result handshake(MHD_Connection* c, const char* url, const char* method, void** request) {
    if (!*request) {
      if (Watched* w = watchedOf(c)) socket_.watch.busy(w);
      int status = 0;
      if (MHD_Response* no = refusal(c, method, socket_.port, &status)) return MHD_queue_response(c, status, no);
      if (std::strcmp(method, "GET") != 0) return MHD_queue_response(c, 405, notAllowed_);
      if (!hasToken(header(c, "Upgrade"), "websocket") || !hasToken(header(c, "Connection"), "upgrade") ||
          header(c, "Sec-WebSocket-Version") != "13")
        return MHD_queue_response(c, 426, upgradeRequired_);
      if (QByteArray::fromBase64(header(c, "Sec-WebSocket-Key")).size() != 16)
        return MHD_queue_response(c, 400, badRequest_);
      // Only our own pages may open a page's socket.
      const QByteArray origin = header(c, "Origin").toLower();
      const QByteArray port = ':' + QByteArray::number(http_.port);
      if (origin != "http://127.0.0.1" + port && origin != "http://localhost" + port)
        return MHD_queue_response(c, 403, forbidden_);
      const qsizetype page = pages_.indexOf(QString::fromUtf8(url));
      if (page < 0) return MHD_queue_response(c, 404, noPage_);
      // Where the upgrade finds which page it is for.
      *request = const_cast<QString*>(&pages_.at(page));
      return MHD_YES;
    }
    const QByteArray accept = QCryptographicHash::hash(header(c, "Sec-WebSocket-Key").trimmed() +
                                                           "258EAFA5-E914-47DA-95CA-C5AB0DC85B11",
                                                       QCryptographicHash::Sha1)
                                  .toBase64();
    MHD_Response* r = MHD_create_response_for_upgrade(&Impl::onUpgrade, this);
    MHD_add_response_header(r, "Upgrade", "websocket");
    MHD_add_response_header(r, "Sec-WebSocket-Accept", accept.constData());
    const MHD_Result queued = MHD_queue_response(c, 101, r);
    MHD_destroy_response(r);
    return queued;
  }

  // The page keeps a socket of its own, a copy; the library lets go of the
  // connection and of the memory it held for it.
  static void onUpgrade(void* cls, MHD_Connection* c, void* request, const char* early, size_t earlySize,
                        MHD_socket socket, MHD_UpgradeResponseHandle* urh) {
    auto* self = static_cast<Impl*>(cls);
    if (Watched* w = watchedOf(c)) self->socket_.watch.done(w);
    const int own = ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
    MHD_upgrade_action(urh, MHD_UPGRADE_ACTION_CLOSE);
    if (own < 0) return;
    if (self->live_ >= self->limits_.pages) return self->turnAway(own);
    ++self->live_;
    self->handedOver_.insert(own);
    self->onPage_({*static_cast<const QString*>(request), own, QByteArray(early, qsizetype(earlySize))});
  }

  // A page past the cap is told why in words, in a close frame; its socket
  // lingers until the browser has read it. So does a connection whose client
  // was still sending when it closed, on a copy of its socket.
  struct Lingering {
    int fd;
    Clock::time_point until;
    qint64 drained = 0;
  };
  void linger(int fd) {
    if (lingering_.size() >= kMaxLingering) return;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return;
    ::shutdown(copy, SHUT_WR);
    keep(copy);
  }
  void keep(int fd) {
    auto l = std::make_unique<Lingering>(Lingering{fd, Clock::now() + milliseconds(kLingerMs)});
    epoll_event e{};
    e.events = EPOLLIN | EPOLLRDHUP;
    e.data.ptr = l.get();
    if (lingering_.size() >= kMaxLingering || ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &e) != 0) {
      ::close(fd);
      return;
    }
    lingering_.push_back(std::move(l));
  }
  void turnAway(int fd) {
    const QByteArray frame = SocketStream::closeFrame(SocketStream::TryLater, PageDoor::kTooManyPages);
    [[maybe_unused]] const auto sent = ::send(fd, frame.constData(), frame.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    keep(fd);
  }
  void drain(Lingering* l) {
    char drop[4096];
    ssize_t n;
    while ((n = ::recv(l->fd, drop, sizeof drop, MSG_DONTWAIT)) > 0) l->drained += n;
    // Ends on the next sweep.
    if (n == 0 || (errno != EAGAIN && errno != EINTR) || l->drained > kMaxDrain) l->until = Clock::now();
  }
  void endLinger(Lingering* l) {
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, l->fd, nullptr);
    ::close(l->fd);
  }

  QHash<QString, MHD_Response*> files_;
  MHD_Response *start_ = nullptr, *notFound_ = nullptr, *badRequest_ = nullptr, *misdirected_ = nullptr,
               *notAllowed_ = nullptr, *tooLarge_ = nullptr, *forbidden_ = nullptr, *noPage_ = nullptr,
               *upgradeRequired_ = nullptr;
  QStringList pages_;
  DoorLimits limits_;
  std::function<void(Handshake)> onPage_;
  int epoll_ = -1, wake_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<int> released_;  // under mutex_
  bool stopping_ = false;                              // under mutex_
  // The door's thread only:
  std::unordered_set<int> handedOver_;
  std::vector<std::unique_ptr<Lingering>> lingering_;
  int live_ = 0;
};

PageDoor::PageDoor() : d_(std::make_unique<Impl>()) {}
PageDoor::~PageDoor() = default;

bool PageDoor::bind(quint16 port, DoorLimits limits) { return d_->bind(port, limits); }
quint16 PageDoor::port() const { return d_->http_.port; }
quint16 PageDoor::socketPort() const { return d_->socket_.port; }
void PageDoor::start(DoorContent content, std::function<void(Handshake)> onPage) {
  d_->start(std::move(content), std::move(onPage));
}
void PageDoor::release(int socket) { d_->release(socket); }
void PageDoor::stop() { d_->stop(); }

}  // namespace deskset::pages
