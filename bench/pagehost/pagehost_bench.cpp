// The page host beside a minimal WebSocket echo server of our own, both as
// programs of their own, driven by one client in this process: what opening a
// session costs the server (processor time and memory, 1,000 sessions opened
// at once), clicks at 1, 100 and 1,000 sessions (every session clicks in the
// same round; each click is timed from its message until its answer), and
// the server's memory once they have all closed.
//
// The host serves the record editor page over a table of 1,100 rows; a click
// is its Next. The echo server answers each message with the same message.
// Run: build/bin/pagehost_bench [--build DIR], DIR another build of the suite
// whose host and record editor page to measure (default: this one's).
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <unordered_map>
#include <vector>

#include "benchstats.h"
#include "railway/pnrtable.h"

namespace {

constexpr int kRows = 1100;
constexpr int kClicks = 1000;  // at least this many timed clicks per size
// Also the divisor of the per-session opening figures; main sets the host's MaxOpenPages 100 above
// it.
constexpr int kOpenAtOnce = 1000;

// Binds to port 0, so the kernel picks a free port, and getsockname reads back which one. The
// socket is non-blocking so that echoServer can accept until nothing is waiting. Returns -1 when
// bind or listen fails.
int listenOnLoopback(quint16* port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof at;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 || ::listen(fd, 1024) != 0) return -1;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
  *port = ntohs(at.sin_port);
  return fd;
}

// Takes one whole frame off the front of in: its opcode and its payload,
// unmasked where the sender masked it. False while the frame is not whole.
bool takeFrame(QByteArray& in, int* opcode, QByteArray* payload) {
  // Every false return leaves in untouched, so the caller can append more bytes and try again.
  if (in.size() < 2) return false;
  const auto* b = reinterpret_cast<const uchar*>(in.constData());
  // The low seven bits are the length itself up to 125; 126 and 127 say that a two- or eight-byte
  // length follows.
  quint64 length = b[1] & 0x7F;
  qsizetype at = 2;
  if (length == 126) {
    if (in.size() < 4) return false;
    // Most significant byte first: 0x01 0x2C gives 300.
    length = (b[2] << 8) | b[3];
    at = 4;
  } else if (length == 127) {
    if (in.size() < 10) return false;
    length = 0;
    for (int k = 0; k < 8; ++k) length = (length << 8) | b[2 + k];
    at = 10;
  }
  const bool masked = b[1] & 0x80;
  // A masked frame carries its four key bytes between the length and the payload, so at then
  // points to the key and body lies four bytes further.
  const qsizetype body = at + (masked ? 4 : 0);
  if (quint64(in.size()) < body + length) return false;
  *opcode = b[0] & 0x0F;
  *payload = in.mid(body, qsizetype(length));
  if (masked)
    for (qsizetype k = 0; k < payload->size(); ++k) (*payload)[k] = char((*payload)[k] ^ b[at + (k & 3)]);
  // Must come after the unmasking, because b points into the buffer of in. Bytes of a following
  // frame move to the front for the next call.
  in.remove(0, body + qsizetype(length));
  return true;
}

// ---- the anchor: a WebSocket echo server, one thread, one epoll ----

QByteArray serverFrame(quint8 opcode, const QByteArray& payload) {
  // Server frames go unmasked; 0x80 marks the frame as the last of its message, so each message is
  // one frame.
  QByteArray f;
  f += char(0x80 | opcode);
  const qsizetype n = payload.size();
  if (n < 126) {
    f += char(n);
  } else if (n <= 0xFFFF) {
    // A payload of 300 bytes gets the length bytes 126, 1, 44, which takeFrame reads back as 300.
    f += char(126);
    f += char(n >> 8);
    f += char(n & 0xFF);
  } else {
    f += char(127);
    for (int s = 56; s >= 0; s -= 8) f += char((quint64(n) >> s) & 0xFF);
  }
  return f + payload;
}

// Serves until it is killed; it returns only when it cannot listen. Sockets are watched
// level-triggered, and one pass over a socket reads what has come, answers the handshake or the
// whole frames in it, and sends the answers together.
int echoServer() {
  quint16 port = 0;
  const int listener = listenOnLoopback(&port);
  if (listener < 0) return 1;
  std::printf("echo: %u\n", port);
  // Standard output is a pipe here and so fully buffered; without the flush startServer would not
  // see the port line and would time out.
  std::fflush(stdout);
  const int ep = ::epoll_create1(0);
  epoll_event e{EPOLLIN, {.fd = listener}};
  ::epoll_ctl(ep, EPOLL_CTL_ADD, listener, &e);
  struct Peer {
    // Bytes received but not yet used: part of a handshake or of a frame.
    QByteArray in;
    bool open = false;
  };
  std::unordered_map<int, Peer> peers;
  epoll_event events[256];
  for (;;) {
    const int n = ::epoll_wait(ep, events, 256, -1);
    for (int i = 0; i < n; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listener) {
        // Accepts until accept4 fails, normally because no connection is waiting, so one event can
        // bring in many sessions.
        for (int c; (c = ::accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
          epoll_event ce{EPOLLIN, {.fd = c}};
          ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &ce);
          peers[c];
        }
        continue;
      }
      Peer& p = peers[fd];
      char chunk[65536];
      ssize_t got;
      bool gone = false;
      while ((got = ::recv(fd, chunk, sizeof chunk, 0)) > 0) p.in.append(chunk, got);
      // EAGAIN only means that the socket is drained. End of stream or another error marks the
      // peer gone, yet what it sent before is still handled below before the socket closes.
      if (got == 0 || (got < 0 && errno != EAGAIN)) gone = true;
      QByteArray out;
      if (!p.open) {
        // The request's headers end at an empty line; until that has come, the bytes stay in p.in
        // for the next event.
        const qsizetype end = p.in.indexOf("\r\n\r\n");
        if (end >= 0) {
          static const QRegularExpression keyLine(QStringLiteral("Sec-WebSocket-Key: *([^\r]+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
          const QByteArray key = keyLine.match(QString::fromLatin1(p.in.left(end))).captured(1).toLatin1();
          // The WebSocket handshake's proof: the client's key joined with the protocol's fixed
          // GUID, hashed with SHA-1 and written in Base64.
          const QByteArray accept =
              QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
          out += "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
                 accept + "\r\n\r\n";
          // Removes only the headers, since frames may already follow them in the same read; the
          // loop below takes those.
          p.in.remove(0, end + 4);
          p.open = true;
        }
      }
      int opcode;
      QByteArray payload;
      while (p.open && takeFrame(p.in, &opcode, &payload)) {
        if (opcode == 8) {
          // Answers a close with a close carrying the same status code, the first two bytes of the
          // payload.
          out += serverFrame(8, payload.left(2));
          gone = true;
          break;
        }
        out += serverFrame(1, payload);
      }
      // MSG_NOSIGNAL keeps a peer that has already closed from ending the whole server with
      // SIGPIPE.
      if (!out.isEmpty()) static_cast<void>(::send(fd, out.constData(), out.size(), MSG_NOSIGNAL));
      if (gone) {
        ::epoll_ctl(ep, EPOLL_CTL_DEL, fd, nullptr);
        ::close(fd);
        // The kernel reuses descriptor numbers. Without this a later session could get the same
        // number and inherit an open flag and leftover bytes, and its handshake would be read as
        // frames.
        peers.erase(fd);
      }
    }
  }
}

// ---- the client: many sessions on one thread ----

QByteArray clientFrame(const QByteArray& payload, int opcode = 1) {
  // Client frames must be masked, hence the 0x80 in the length byte. Only the one- and two-byte
  // lengths are written, so a payload may have at most 65,535 bytes.
  QByteArray f;
  f += char(0x80 | opcode);
  const qsizetype n = payload.size();
  if (n < 126) {
    f += char(0x80 | n);
  } else {
    f += char(0x80 | 126);
    f += char(n >> 8);
    f += char(n & 0xFF);
  }
  const quint32 key = QRandomGenerator::global()->generate();
  const char mask[4] = {char(key >> 24), char(key >> 16), char(key >> 8), char(key)};
  f.append(mask, 4);
  // The key repeats every four bytes; takeFrame undoes this with the same XOR.
  for (qsizetype i = 0; i < n; ++i) f += char(payload[i] ^ mask[i & 3]);
  return f;
}

// One connection as the client sees it. An fd of -1 means no socket, and a sentAt of -1 means no
// click is waiting for its answer.
struct Session {
  int fd = -1;
  QByteArray in;
  bool shook = false;  // the server's answer to the handshake has come
  bool open = false;   // shaken hands (and, for the page, its load step done)
  qint64 sentAt = -1;  // the click under way
  int answered = 0;
};

// Drives its sessions from one epoll set: open and clickRound start the work, and until runs serve
// on each event until their condition holds. Epoll keeps pointers to the elements of sessions_, so
// the vector must not be resized while sockets are registered.
class Client {
 public:
  Client(quint16 port, QByteArray path, QByteArray origin, bool waitsForLoad)
      : port_(port), path_(std::move(path)), origin_(std::move(origin)), waitsForLoad_(waitsForLoad) {
    ep_ = ::epoll_create1(0);
    clock_.start();
  }
  ~Client() { closeAll(); }

  // Opens n sessions at once; returns once all are open.
  bool open(int n) {
    // Sized before the first socket is registered, so that the addresses given to epoll below stay
    // valid.
    sessions_.resize(n);
    for (Session& s : sessions_) {
      s = Session{};
      s.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      sockaddr_in to{};
      to.sin_family = AF_INET;
      to.sin_port = htons(port_);
      to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::connect(s.fd, reinterpret_cast<sockaddr*>(&to), sizeof to);
      // The connect is non-blocking and usually still under way; EPOLLOUT reports when it has
      // finished, and serve then sends the handshake.
      epoll_event e{EPOLLIN | EPOLLOUT, {.ptr = &s}};
      ::epoll_ctl(ep_, EPOLL_CTL_ADD, s.fd, &e);
    }
    return until([&] {
      for (const Session& s : sessions_)
        if (!s.open) return false;
      return true;
    });
  }

  // Every session clicks once; the time of each click until its answer.
  bool clickRound(std::vector<qint64>& times) {
    // Built once and shared by the sessions, so framing and masking stay out of the timed rounds
    // after the first.
    static const QByteArray click = clientFrame(
        R"({"type":"event","id":"Command4","event":"click","arg":"","values":{}})");
    for (Session& s : sessions_) {
      // Each session has its own start time, but answers are read only after the whole round is
      // sent. With many sessions a click's time therefore includes the rest of the sending and the
      // wait behind other clicks.
      s.sentAt = clock_.nsecsElapsed();
      static_cast<void>(::send(s.fd, click.constData(), click.size(), MSG_NOSIGNAL));
    }
    // Set in time although the clicks are already out, because serve, which writes to it, runs
    // only inside until.
    times_ = &times;
    return until([&] {
      for (const Session& s : sessions_)
        if (s.sentAt >= 0) return false;
      return true;
    });
  }

  void closeAll() {
    // Opcode 8 is a close; 0x03E8 is status 1000, a normal closure.
    static const QByteArray bye = clientFrame(QByteArray("\x03\xE8", 2), 8);
    for (Session& s : sessions_) {
      // Skips sessions that have no socket. A second call, such as the destructor's after
      // measure's own, finds the list empty and does nothing.
      if (s.fd < 0) continue;
      static_cast<void>(::send(s.fd, bye.constData(), bye.size(), MSG_NOSIGNAL));
      ::close(s.fd);
      s.fd = -1;
    }
    sessions_.clear();
  }

 private:
  template <class Done>
  bool until(Done done) {
    QElapsedTimer t;
    t.start();
    epoll_event events[512];
    while (!done()) {
      // A session that never opens or never answers ends the wait here after a minute, and the
      // false travels up through measure to main.
      if (t.elapsed() > 60000) return false;
      // Wakes at least once a second, so the limit above is checked even when no event comes.
      const int n = ::epoll_wait(ep_, events, 512, 1000);
      for (int i = 0; i < n; ++i) serve(*static_cast<Session*>(events[i].data.ptr), events[i].events);
    }
    return true;
  }

  // Handles one event of one session: sends the handshake once connected, then reads what has come
  // and turns it into an open session or a timed answer.
  void serve(Session& s, quint32 what) {
    if (what & EPOLLOUT) {
      // Connected: the handshake goes, and from now on only reading is watched.
      const QByteArray request = "GET " + path_ + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port_) +
                                 "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: "
                                 "dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\nOrigin: " +
                                 origin_ + "\r\n\r\n";
      static_cast<void>(::send(s.fd, request.constData(), request.size(), MSG_NOSIGNAL));
      // A connected socket is nearly always writable, so leaving EPOLLOUT on would wake the loop
      // constantly and send the handshake again each time.
      epoll_event e{EPOLLIN, {.ptr = &s}};
      ::epoll_ctl(ep_, EPOLL_CTL_MOD, s.fd, &e);
    }
    if (!(what & (EPOLLIN | EPOLLHUP | EPOLLERR))) return;
    char chunk[65536];
    ssize_t got;
    while ((got = ::recv(s.fd, chunk, sizeof chunk, 0)) > 0) s.in.append(chunk, got);
    if (!s.shook) {
      const qsizetype end = s.in.indexOf("\r\n\r\n");
      if (end < 0) return;
      // Frames may follow the handshake's answer directly; they stay in s.in for the loop below.
      s.in.remove(0, end + 4);
      s.shook = true;
      // The echo server sends nothing by itself, so its sessions are open now. A page session
      // waits for the end of its load step.
      if (!waitsForLoad_) s.open = true;
    }
    // Whole text frames; an answer is a message that ends a step.
    int opcode;
    QByteArray payload;
    while (takeFrame(s.in, &opcode, &payload)) {
      // The page host's messages without the done mark are skipped, so a click is timed to the end
      // of its step and not to its first message.
      if (waitsForLoad_ && !payload.contains("\"done\":true")) continue;
      // The first finished step is the page's load and only opens the session; later ones answer
      // clicks.
      if (!s.open) {
        s.open = true;
      } else if (s.sentAt >= 0) {
        times_->push_back(clock_.nsecsElapsed() - s.sentAt);
        s.sentAt = -1;
        ++s.answered;
      }
    }
  }

  quint16 port_;
  QByteArray path_, origin_;
  bool waitsForLoad_;
  int ep_;
  QElapsedTimer clock_;
  std::vector<Session> sessions_;
  // Belongs to clickRound's caller; set anew in each round.
  std::vector<qint64>* times_ = nullptr;
};

// ---- the servers under test, as programs of their own ----

struct Usage {
  // Processor time of the threads alive now, each since its start, to the
  // nanosecond: the echo server's whole share of an opening is a few clock
  // ticks, too coarse a measure. Between two looks with no thread ended in
  // between, the difference is the process's own.
  double cpuMs = 0;
  double rssMiB = 0;
};

Usage usageOf(qint64 pid) {
  Usage u;
  const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
    // The first field of schedstat is the time spent on the processor in nanoseconds, so 2500000
    // adds 2.5 ms. A thread that ended since the listing is left out.
    if (schedstat.open(QIODevice::ReadOnly)) u.cpuMs += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
  }
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  // The kernel gives VmRSS in kB: 20480 becomes 20 MiB. If the file cannot be read the figure
  // stays 0.
  if (status.open(QIODevice::ReadOnly))
    for (const QByteArray& line : status.readAll().split('\n'))
      if (line.startsWith("VmRSS:")) u.rssMiB = line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
  return u;
}

// A server process and how to reach it. QProcess cannot be copied, so servers are passed by
// reference or pointer.
struct Server {
  QString name;
  QProcess process;
  quint16 port = 0;
  QByteArray path, origin;
  bool waitsForLoad = false;
};

// Starts the program and waits up to ten seconds for a line that matches ready, whose first
// capture must be the port.
bool startServer(Server& s, const QString& program, const QStringList& args, const QProcessEnvironment& env,
                 const QRegularExpression& ready) {
  s.process.setProcessEnvironment(env);
  // Error output goes straight to ours, while standard output stays readable for the port line.
  s.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  s.process.start(program, args);
  if (!s.process.waitForStarted(5000)) return false;
  QByteArray out;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < 10000) {
    s.process.waitForReadyRead(200);
    // Collects the output and matches it as a whole, because a line can arrive in pieces.
    out += s.process.readAllStandardOutput();
    const auto m = ready.match(QString::fromUtf8(out));
    if (m.hasMatch()) {
      s.port = m.captured(1).toUShort();
      return true;
    }
  }
  return false;
}

// The socket port of the host, from its page's markup.
quint16 socketPortOf(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(port);
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return 0;
  // Connection: close has the server end the connection after the page, which ends the reading
  // loop below.
  const QByteArray request =
      "GET /Update.vbd HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) + "\r\nConnection: close\r\n\r\n";
  static_cast<void>(::send(fd, request.constData(), request.size(), 0));
  QByteArray page;
  char chunk[4096];
  for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) page.append(chunk, n);
  ::close(fd);
  static const QRegularExpression socket(QStringLiteral("data-socket-port=\"(\\d+)\""));
  // Without a match the captured text is empty and the port comes out as 0.
  return socket.match(QString::fromUtf8(page)).captured(1).toUShort();
}

// The entries of clicks follow measure's sizes: 1, 100 and 1,000 sessions.
struct Result {
  Usage idle, opened, closed;
  double openCpuMsPerSession = 0, openKiBPerSession = 0;
  bench::Figures clicks[3];
};

bool measure(Server& s, Result& r) {
  const qint64 pid = s.process.processId();
  QThread::msleep(300);
  // The baseline that the opening figures are subtracted from.
  r.idle = usageOf(pid);
  {
    // The sessions stay open while the second look is taken and close with this block.
    Client c(s.port, s.path, s.origin, s.waitsForLoad);
    if (!c.open(kOpenAtOnce)) return false;
    QThread::msleep(300);
    r.opened = usageOf(pid);
    // An opening that costs 250 ms in all gives 0.25 ms per session.
    r.openCpuMsPerSession = (r.opened.cpuMs - r.idle.cpuMs) / kOpenAtOnce;
    // 50 MiB more gives 50 * 1024 / 1000 = 51.2 KiB per session.
    r.openKiBPerSession = (r.opened.rssMiB - r.idle.rssMiB) * 1024 / kOpenAtOnce;
  }
  QThread::msleep(1000);
  const int sizes[3] = {1, 100, 1000};
  for (int i = 0; i < 3; ++i) {
    Client c(s.port, s.path, s.origin, s.waitsForLoad);
    if (!c.open(sizes[i])) return false;
    std::vector<qint64> times;
    // One session clicks in 1,000 rounds, 100 sessions in 10. For 1,000 sessions the quotient is
    // 1, so the minimum of 5 rounds applies and 5,000 clicks are timed.
    const int rounds = std::max(5, kClicks / sizes[i]);
    for (int round = 0; round < rounds; ++round)
      if (!c.clickRound(times)) return false;
    r.clicks[i] = bench::msFigures(times);
    // Closed here and not left to the destructor, so that the pause below gives the server time to
    // clean up before the next size opens.
    c.closeAll();
    QThread::msleep(1000);
  }
  // The host gives memory back half a second after its last page closed.
  QThread::msleep(1500);
  r.closed = usageOf(pid);
  return true;
}

QByteArray uptime() {
  QProcess p;
  p.start(QStringLiteral("uptime"));
  p.waitForFinished(3000);
  return p.readAllStandardOutput().trimmed();
}

}  // namespace

int main(int argc, char** argv) {
  // The same program is also the echo server: main starts itself with this argument, and that
  // process needs no Qt application object.
  if (argc > 1 && QByteArray(argv[1]) == "--echo") return echoServer();
  QCoreApplication app(argc, argv);
  // The client holds a socket for each of its sessions.
  rlimit l{};
  getrlimit(RLIMIT_NOFILE, &l);
  if (l.rlim_cur < 4096) {
    // An unprivileged process may raise its soft limit only up to the hard one. The servers
    // started below inherit the new limit, and they need a socket per session too.
    l.rlim_cur = std::min<rlim_t>(4096, l.rlim_max);
    setrlimit(RLIMIT_NOFILE, &l);
  }

  QTemporaryDir home;
  const QString db = home.filePath(QStringLiteral("PNR.mdb"));
  bench::makePnrTable(db, kRows);
  QDir().mkpath(home.filePath(QStringLiteral("config/deskset")));
  QDir().mkpath(home.filePath(QStringLiteral("pages")));
  QFile update(home.filePath(QStringLiteral("config/deskset/update.conf")));
  update.open(QIODevice::WriteOnly);
  update.write("[Data1]\nDatabaseName=" + db.toUtf8() + '\n');
  update.close();
  QFile host(home.filePath(QStringLiteral("config/deskset/pagehost.conf")));
  host.open(QIODevice::WriteOnly);
  host.write("[General]\nMaxOpenPages=" + QByteArray::number(kOpenAtOnce + 100) + '\n');
  host.close();
  const QStringList args = QCoreApplication::arguments();
  // Index 0 is the program's own name, so a valid position is above 0; -1 means the option is
  // absent.
  const qsizetype other = args.indexOf(QStringLiteral("--build"));
  const QString hostProgram = other > 0 ? args.value(other + 1) + QStringLiteral("/bin/pagehost")
                                        : QStringLiteral(DESKSET_PAGEHOST);
  const QString pagesFolder = other > 0 ? args.value(other + 1) + QStringLiteral("/lib/pages")
                                        : QStringLiteral(DESKSET_PAGE_PLUGIN_DIR);
  // The host is pointed at a folder that holds just this one page, linked from the chosen build.
  QFile::link(pagesFolder + QStringLiteral("/update.so"), home.filePath(QStringLiteral("pages/update.so")));
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // Sends the servers to the configuration written above instead of the user's own.
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));

  std::printf("host: %s\nload before: %s\n", qPrintable(hostProgram), uptime().constData());
  // Declared after home and so destroyed before it. On an early return QProcess's destructor kills
  // a server still running before the temporary folder is removed.
  Server echo, pages;
  echo.name = QStringLiteral("echo server");
  echo.path = "/";
  echo.origin = "http://127.0.0.1";
  pages.name = QStringLiteral("page host");
  pages.path = "/Update.vbd";
  pages.waitsForLoad = true;
  if (!startServer(echo, QCoreApplication::applicationFilePath(), {QStringLiteral("--echo")}, env,
                   QRegularExpression(QStringLiteral("^echo: (\\d+)$"), QRegularExpression::MultilineOption)) ||
      !startServer(pages, hostProgram, {QStringLiteral("--plugins"), home.filePath(QStringLiteral("pages"))},
                   env, QRegularExpression(QStringLiteral("^Update\\.vbd: http://127\\.0\\.0\\.1:(\\d+)/"),
                                           QRegularExpression::MultilineOption))) {
    std::fprintf(stderr, "a server did not start\n");
    return 1;
  }
  // Must come before the next line: the origin names the HTTP port, which pages.port holds only
  // until the socket port replaces it.
  pages.origin = "http://127.0.0.1:" + QByteArray::number(pages.port);
  pages.port = socketPortOf(pages.port);

  Result results[2];
  Server* servers[2] = {&echo, &pages};
  // One server after the other, so the second sits idle while the first is measured.
  for (int i = 0; i < 2; ++i) {
    if (!measure(*servers[i], results[i])) {
      std::fprintf(stderr, "%s: sessions did not open or answer\n", qPrintable(servers[i]->name));
      return 1;
    }
  }
  std::printf("\n%-12s %10s %12s %12s %14s %12s %12s %12s %12s %12s %12s %11s\n", "", "idle MiB", "open ms/ses",
              "open KiB/ses", "1000 open MiB", "1 p50 ms", "1 p99 ms", "100 p50 ms", "100 p99 ms", "1000 p50 ms",
              "1000 p99 ms", "closed MiB");
  for (int i = 0; i < 2; ++i) {
    const Result& r = results[i];
    std::printf("%-12s %10.1f %12.3f %12.1f %14.1f %12.3f %12.3f %12.3f %12.3f %12.3f %12.3f %11.1f\n",
                qPrintable(servers[i]->name), r.idle.rssMiB, r.openCpuMsPerSession, r.openKiBPerSession,
                r.opened.rssMiB - r.idle.rssMiB, r.clicks[0].p50, r.clicks[0].p99, r.clicks[1].p50, r.clicks[1].p99,
                r.clicks[2].p50, r.clicks[2].p99, r.closed.rssMiB);
  }
  const Result &e = results[0], &p = results[1];
  // The floor of 0.001 ms on the echo server's figures keeps the ratios from dividing by zero.
  std::printf("\npage host beside the echo server: opening %.1fx its processor time; click p99 at 1,000 sessions "
              "%.2fx; 1,000 sessions add %.1f MiB; after they close %.1f MiB above idle\n",
              p.openCpuMsPerSession / std::max(e.openCpuMsPerSession, 1e-3), p.clicks[2].p99 / std::max(e.clicks[2].p99, 1e-3),
              p.opened.rssMiB - p.idle.rssMiB, p.closed.rssMiB - p.idle.rssMiB);
  std::printf("load after: %s\n", uptime().constData());
  for (Server* s : servers) {
    s->process.terminate();
    // Gives a server five seconds to end by itself before it is killed.
    if (!s->process.waitForFinished(5000)) s->process.kill();
  }
  return 0;
}
