// The page host as its own program, under hostile local clients. After each
// attack a real user must still get a page and its socket within a second,
// and the host must still be running: it runs as a child process, so that a
// crash fails the case rather than the test program.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <memory>
#include <vector>

#include "pageserver.h"
#include "rawclient.h"

using namespace rawclient;

namespace {

constexpr int kUserMs = 1000;

// What one host's /proc says of it.
struct Load {
  double rssMiB = 0;
  int threads = 0;
};

class Host {
 public:
  // maxOpenPages: the host's setting, when not 0; openFiles: its open-file
  // limit, soft and hard, when not 0.
  explicit Host(int maxOpenPages = 0, rlim_t openFiles = 0) : openFiles_(openFiles) {
    if (maxOpenPages > 0) {
      QDir().mkpath(config_.filePath(QStringLiteral("deskset")));
      QFile f(config_.filePath(QStringLiteral("deskset/pagehost.conf")));
      if (f.open(QIODevice::WriteOnly)) f.write("[General]\nMaxOpenPages=" + QByteArray::number(maxOpenPages) + '\n');
    }
    start();
  }
  ~Host() { stop(); }

  void start() {
    stop();
    process_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config_.path());
    process_->setProcessEnvironment(env);
    process_->setProgram(QStringLiteral(DESKSET_PAGEHOST));
    process_->setArguments({QStringLiteral("--plugins"), QStringLiteral(DESKSET_PROBE_PAGES)});
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (openFiles_ != 0) {
      process_->setChildProcessModifier([limit = openFiles_] {
        const rlimit l{limit, limit};
        setrlimit(RLIMIT_NOFILE, &l);
      });
    }
    process_->start();
    port_ = socketPort_ = 0;
    if (!process_->waitForStarted(5000)) return;
    static const QRegularExpression line(QStringLiteral(R"(^Probe\.vbd: http://127\.0\.0\.1:(\d+)/Probe\.vbd$)"),
                                         QRegularExpression::MultilineOption);
    QByteArray out;
    QElapsedTimer clock;
    clock.start();
    while (!line.match(QString::fromUtf8(out)).hasMatch() && clock.elapsed() < 10000 &&
           process_->state() == QProcess::Running) {
      process_->waitForReadyRead(200);
      out += process_->readAllStandardOutput();
    }
    port_ = line.match(QString::fromUtf8(out)).captured(1).toUShort();
    // The socket port is in the page's markup.
    const QByteArray page = get("/Probe.vbd");
    static const QRegularExpression socket(QStringLiteral("data-socket-port=\"(\\d+)\""));
    socketPort_ = socket.match(QString::fromUtf8(page)).captured(1).toUShort();
  }
  void stop() {
    if (!process_ || process_->state() == QProcess::NotRunning) return;
    process_->terminate();
    if (!process_->waitForFinished(5000)) {
      process_->kill();
      process_->waitForFinished(2000);
    }
  }
  // QProcess learns of its child's end only when asked.
  bool running() const {
    if (process_->state() == QProcess::Running) process_->waitForFinished(0);
    return process_->state() == QProcess::Running && port_ != 0 && socketPort_ != 0; }
  QString how() const {
    if (process_->state() == QProcess::Running) return QStringLiteral("running");
    return process_->exitStatus() == QProcess::CrashExit ? QStringLiteral("crashed") : QStringLiteral("ended with %1").arg(process_->exitCode());
  }
  quint16 port() const { return port_; }
  quint16 socketPort() const { return socketPort_; }
  QByteArray origin() const { return "http://127.0.0.1:" + QByteArray::number(port_); }
  QByteArray host() const { return "127.0.0.1:" + QByteArray::number(port_); }

  Load load() const {
    Load l;
    QFile f(QStringLiteral("/proc/%1/status").arg(process_->processId()));
    if (!f.open(QIODevice::ReadOnly)) return l;
    for (const QByteArray& row : f.readAll().split('\n')) {
      if (row.startsWith("VmRSS:")) l.rssMiB = row.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
      if (row.startsWith("Threads:")) l.threads = row.mid(8).trimmed().toInt();
    }
    return l;
  }

  // A whole answer to one request on a connection of its own.
  QByteArray answer(const QByteArray& request, int timeoutMs = 3000) const {
    const int fd = connectTo(port_);
    if (fd < 0) return {};
    sendAll(fd, request);
    const QByteArray a = readUntil(fd, [](const QByteArray& b) { return b.contains("\r\n\r\n"); }, timeoutMs);
    ::close(fd);
    return a;
  }
  QByteArray get(const QByteArray& path) const {
    const int fd = connectTo(port_);
    if (fd < 0) return {};
    sendAll(fd, "GET " + path + " HTTP/1.1\r\nHost: " + host() + "\r\nConnection: close\r\n\r\n");
    const QByteArray a = readUntil(fd, [](const QByteArray&) { return false; }, 3000);
    ::close(fd);
    return a;
  }

 private:
  QTemporaryDir config_;
  rlim_t openFiles_ = 0;
  std::unique_ptr<QProcess> process_;
  quint16 port_ = 0, socketPort_ = 0;
};

QString changed(const QJsonObject& apply, const QString& id, const QString& key) {
  for (const QJsonValue& c : apply.value("changes").toArray())
    if (c.toObject().value("id") == id) return c.toObject().value(key).toString();
  return QStringLiteral("<unchanged>");
}

// Opens the probe page as a browser would: its markup, then its socket, until
// the load step is done.
::testing::AssertionResult openPage(const Host& host, WebSocket& ws, int withinMs) {
  QElapsedTimer clock;
  clock.start();
  const int fd = connectTo(host.port());
  if (fd < 0) return ::testing::AssertionFailure() << "no connection to the page port";
  sendAll(fd, "GET /Probe.vbd HTTP/1.1\r\nHost: " + host.host() + "\r\n\r\n", withinMs);
  const QByteArray page = readUntil(fd, [](const QByteArray& b) { return b.contains("</html>"); }, withinMs);
  ::close(fd);
  if (!page.startsWith("HTTP/1.1 200 OK\r\n") || !page.contains("</html>"))
    return ::testing::AssertionFailure() << "the page came as: " << statusLine(page).constData();
  const int left = withinMs - static_cast<int>(clock.elapsed());
  const QByteArray status = ws.open(host.socketPort(), "/Probe.vbd", host.origin(), std::max(left, 1));
  if (!status.startsWith("HTTP/1.1 101"))
    return ::testing::AssertionFailure() << "the socket's handshake gave: " << status.constData();
  const QJsonObject loaded = ws.done(std::max(withinMs - static_cast<int>(clock.elapsed()), 1));
  if (changed(loaded, QStringLiteral("Label1"), QStringLiteral("text")) != QStringLiteral("loaded"))
    return ::testing::AssertionFailure() << "the page's load step did not come back";
  if (clock.elapsed() > withinMs)
    return ::testing::AssertionFailure() << "the page took " << clock.elapsed() << " ms";
  return ::testing::AssertionSuccess();
}

// The connections an attack leaves open until the user has been served, and
// what to check once they have been.
struct Attack {
  std::vector<int> held;
  std::function<::testing::AssertionResult()> afterwards;
  Attack() = default;
  Attack(Attack&& o) noexcept : held(std::move(o.held)), afterwards(std::move(o.afterwards)) { o.held.clear(); }
  ~Attack() {
    for (const int fd : held) ::close(fd);
  }
};

// Raises this test program's own open-file limit as far as need, if the hard
// limit allows; the host, its child, inherits it.
rlim_t raiseOpenFiles(rlim_t need) {
  rlimit l{};
  getrlimit(RLIMIT_NOFILE, &l);
  if (l.rlim_cur < need) {
    l.rlim_cur = std::min(need, l.rlim_max);
    setrlimit(RLIMIT_NOFILE, &l);
  }
  return l.rlim_cur;
}

// Waits until every one of fds has connected (or failed); returns how many did.
int waitConnected(const std::vector<int>& fds, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  int connected = 0;
  for (const int fd : fds) {
    pollfd p{fd, POLLOUT, 0};
    int error = -1;
    socklen_t len = sizeof error;
    if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) == 1 &&
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
      ++connected;
  }
  return connected;
}

// How many of fds the server has closed within timeoutMs.
int waitClosed(const std::vector<int>& fds, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  std::vector<pollfd> open;
  for (const int fd : fds) open.push_back({fd, POLLIN, 0});
  int closed = 0;
  while (!open.empty() && !deadline.hasExpired()) {
    if (::poll(open.data(), open.size(), static_cast<int>(std::min<qint64>(deadline.remainingTime(), 200))) < 0) break;
    for (auto it = open.begin(); it != open.end();) {
      char drop[512];
      const ssize_t n = it->revents ? ::recv(it->fd, drop, sizeof drop, MSG_DONTWAIT) : -1;
      if (n == 0 || (n < 0 && it->revents && errno != EAGAIN)) {
        ++closed;
        it = open.erase(it);
      } else {
        it->revents = 0;
        ++it;
      }
    }
  }
  return closed;
}

class HostileClients : public ::testing::Test {
 protected:
  void SetUp() override {
    openFiles_ = raiseOpenFiles(4096);
    ASSERT_TRUE(host_.running()) << host_.how().toStdString();
  }
  // Enough connections for an attack of wanted, under this program's limit.
  int affordable(int wanted) const { return std::min<int>(wanted, static_cast<int>(openFiles_) - 256); }

  rlim_t openFiles_ = 0;
  Host host_;
};

}  // namespace

TEST_F(HostileClients, NeverTakeThePageHostDown) {
  const QByteArray hostLine = "Host: " + host_.host() + "\r\n";
  const struct {
    const char* name;
    std::function<::testing::AssertionResult(Host&, Attack&)> attack;
  } cases[] = {
      {"handshakes for a path that is no page, 50 in a row",
       [](Host& h, Attack&) {
         for (int i = 0; i < 50; ++i) {
           WebSocket ws;
           const QByteArray status = ws.open(h.socketPort(), "/Nope.vbd", h.origin());
           if (status.startsWith("HTTP/1.1 101") && !ws.closeFrame(2000))
             return ::testing::AssertionFailure() << "handshake " << i << " opened a socket for no page";
         }
         QThread::msleep(200);  // whatever the host deletes later, it has deleted now
         return ::testing::AssertionSuccess();
       }},
      {"silent connections to the socket port",
       [this](Host& h, Attack& a) {
         const int count = affordable(3000);
         const int before = h.load().threads;
         for (int i = 0; i < count; ++i) a.held.push_back(connectTo(h.socketPort(), true));
         if (waitConnected(a.held, 5000) < count / 2)
           return ::testing::AssertionFailure() << "the host took too few connections to be a test";
         QElapsedTimer since;
         since.start();
         QThread::msleep(500);
         const int threads = h.load().threads;
         a.afterwards = [&a, since, count] {
           const int closed = waitClosed(a.held, std::max<int>(10000 - static_cast<int>(since.elapsed()), 1));
           if (closed == count) return ::testing::AssertionSuccess();
           return ::testing::AssertionFailure() << closed << " of " << count << " dropped within 10 s";
         };
         if (threads > before + 16)
           return ::testing::AssertionFailure() << count << " silent connections made " << threads - before << " threads";
         return ::testing::AssertionSuccess();
       }},
      {"pipelined requests whose answers are never read",
       [hostLine](Host& h, Attack& a) {
         const double before = h.load().rssMiB;
         QByteArray requests;
         while (requests.size() < 1024 * 1024) requests += "GET /pages.js HTTP/1.1\r\n" + hostLine + "\r\n";
         for (int i = 0; i < 4; ++i) {
           a.held.push_back(connectTo(h.port()));
           sendAll(a.held.back(), requests, 2000);
         }
         QThread::msleep(2500);
         const double growth = h.load().rssMiB - before;
         if (growth < 64) return ::testing::AssertionSuccess();
         return ::testing::AssertionFailure() << "memory grew by " << growth << " MiB";
       }},
      {"slow headers on many connections",
       [this, hostLine](Host& h, Attack& a) {
         const int count = affordable(2000);
         for (int i = 0; i < count; ++i) a.held.push_back(connectTo(h.port(), true));
         waitConnected(a.held, 5000);
         for (const int fd : a.held)
           static_cast<void>(::send(fd, "GET /Probe.vbd HTTP/1.1\r\n" + hostLine + "X-Slow: ", 0, MSG_NOSIGNAL));
         QThread::msleep(300);
         return ::testing::AssertionSuccess();
       }},
      {"two Content-Length fields smuggling a second request",
       [hostLine](Host& h, Attack&) {
         const int fd = connectTo(h.port());
         sendAll(fd, "GET /Probe.vbd HTTP/1.1\r\n" + hostLine + "Content-Length: 0\r\nContent-Length: 38\r\n\r\n" +
                         "GET /pages.css HTTP/1.1\r\n" + hostLine + "\r\n");
         const QByteArray a = readUntil(fd, [](const QByteArray&) { return false; }, 1500);
         ::close(fd);
         if (!a.startsWith("HTTP/1.1 400 ")) return ::testing::AssertionFailure() << "answered " << statusLine(a).constData();
         if (a.count("HTTP/1.1 ") != 1) return ::testing::AssertionFailure() << "the smuggled request was answered";
         return ::testing::AssertionSuccess();
       }},
      {"a Host other than the page host's own",
       [](Host& h, Attack&) {
         const QByteArray port = QByteArray::number(h.port());
         const struct {
           QByteArray request;
           QByteArray status;
         } requests[] = {
             {"GET /Probe.vbd HTTP/1.1\r\nHost: evil.example:" + port + "\r\n\r\n", "HTTP/1.1 421 "},
             {"GET /Probe.vbd HTTP/1.1\r\nHost: 127.0.0.1:1\r\n\r\n", "HTTP/1.1 421 "},
             {"GET /Probe.vbd HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", "HTTP/1.1 421 "},
             {"GET /Probe.vbd HTTP/1.0\r\n\r\n", "HTTP/1.1 400 "},
             {"GET /Probe.vbd HTTP/1.1\r\nHost: LOCALHOST:" + port + "\r\n\r\n", "HTTP/1.1 200 "},
         };
         for (const auto& r : requests) {
           const QByteArray a = h.answer(r.request);
           if (!a.startsWith(r.status))
             return ::testing::AssertionFailure() << r.request.constData() << " answered " << statusLine(a).constData();
         }
         return ::testing::AssertionSuccess();
       }},
      {"a request sent with the client's half-close",
       [hostLine](Host& h, Attack&) {
         const int fd = connectTo(h.port());
         sendAll(fd, "GET /Probe.vbd HTTP/1.1\r\n" + hostLine + "\r\n");
         ::shutdown(fd, SHUT_WR);
         const QByteArray a = readUntil(fd, [](const QByteArray& b) { return b.contains("</html>"); }, 1500);
         ::close(fd);
         if (a.startsWith("HTTP/1.1 200 OK\r\n") && a.contains("</html>")) return ::testing::AssertionSuccess();
         return ::testing::AssertionFailure() << "answered " << statusLine(a).constData();
       }},
      {"a request with bare line feeds",
       [&](Host& h, Attack&) {
         QElapsedTimer clock;
         clock.start();
         const QByteArray a = h.answer("GET /Probe.vbd HTTP/1.1\nHost: " + h.host() + "\n\n", 1500);
         if (a.startsWith("HTTP/1.1 ") && clock.elapsed() < 1000) return ::testing::AssertionSuccess();
         return ::testing::AssertionFailure() << "after " << clock.elapsed() << " ms: " << statusLine(a).constData();
       }},
      {"client frames without a mask",
       [](Host& h, Attack&) {
         WebSocket ws;
         if (!openPage(h, ws, 3000)) return ::testing::AssertionFailure() << "no page to send to";
         ws.send(frame(1, R"({"type":"event","id":"Command1","event":"click"})", false));
         const auto close = ws.closeFrame(2000);
         if (close && close->closeCode() == 1002) return ::testing::AssertionSuccess();
         return ::testing::AssertionFailure() << "the socket stayed open or closed without saying why";
       }},
      {"texts of 100 KB and 3 MB typed into a box",
       [](Host& h, Attack&) {
         WebSocket ws;
         if (!openPage(h, ws, 3000)) return ::testing::AssertionFailure() << "no page to type into";
         for (const QString& text : {QString(100 * 1024 - 1, u'a') + u'z', QString(1536 * 1024 - 1, u'\u00e9') + u'z'}) {
           ws.click(QStringLiteral("Command1"), {{"Text1", text}});
           const QString shown = changed(ws.done(10000), QStringLiteral("Label1"), QStringLiteral("text"));
           if (shown != QString::number(text.size()) + QStringLiteral(" z"))
             return ::testing::AssertionFailure() << text.toUtf8().size() << " bytes reached the program as: "
                                                  << shown.toStdString();
         }
         return ::testing::AssertionSuccess();
       }},
      {"handlers that throw",
       [](Host& h, Attack&) {
         WebSocket ws, bystander;
         if (!openPage(h, ws, 3000) || !openPage(h, bystander, 3000))
           return ::testing::AssertionFailure() << "no pages to click on";
         for (const char* id : {"Command2", "Command3"}) {
           ws.click(QString::fromLatin1(id));
           QJsonObject m = ws.message();
           while (m.value("type") == QStringLiteral("apply")) m = ws.message();
           if (m.value("type") != QStringLiteral("dialog"))
             return ::testing::AssertionFailure() << id << ": no box said what happened";
           if (m.value("text").toString().contains(QStringLiteral("Email")))
             return ::testing::AssertionFailure() << id << ": the box shows the program's own text";
           ws.sendJson({{"type", "answer"}, {"button", m.value("buttons").toArray().first().toObject().value("value")}});
           if (ws.done().isEmpty()) return ::testing::AssertionFailure() << id << ": the step never ended";
         }
         ws.click(QStringLiteral("Command1"), {{"Text1", "still here"}});
         bystander.click(QStringLiteral("Command1"), {{"Text1", "me too"}});
         if (changed(ws.done(), QStringLiteral("Label1"), QStringLiteral("text")) != QStringLiteral("10 e") ||
             changed(bystander.done(), QStringLiteral("Label1"), QStringLiteral("text")) != QStringLiteral("6 o"))
           return ::testing::AssertionFailure() << "the pages stopped working after the fault";
         return ::testing::AssertionSuccess();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!host_.running()) host_.start();
    ASSERT_TRUE(host_.running()) << host_.how().toStdString();
    {
      Attack attack;
      EXPECT_TRUE(c.attack(host_, attack));
      WebSocket user;
      EXPECT_TRUE(openPage(host_, user, kUserMs));
      if (attack.afterwards) {
        EXPECT_TRUE(attack.afterwards());
      }
    }
    EXPECT_TRUE(host_.running()) << "the host " << host_.how().toStdString();
  }
}

// Past its setting MaxOpenPages the host opens no more pages, and the page
// it turns away says why in words; once one closes, the next one opens.
TEST(PageCap, APagePastTheCapIsToldWhy) {
  Host host(4);
  ASSERT_TRUE(host.running());
  std::vector<std::unique_ptr<WebSocket>> pages;
  for (int i = 0; i < 4; ++i) {
    pages.push_back(std::make_unique<WebSocket>());
    ASSERT_TRUE(openPage(host, *pages.back(), 3000)) << i;
  }
  WebSocket turnedAway;
  ASSERT_TRUE(turnedAway.open(host.socketPort(), "/Probe.vbd", host.origin()).startsWith("HTTP/1.1 101"));
  const auto close = turnedAway.closeFrame(2000);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->closeCode(), 1013);
  EXPECT_TRUE(close->closeReason().contains("too many pages open")) << close->closeReason().constData();

  pages.front().reset();
  WebSocket next;
  EXPECT_TRUE(QTest::qWaitFor([&] { return openPage(host, next, 1000); }, 3000));
  EXPECT_TRUE(host.running());
}

// Under an open-file limit of 1,024 (a common default), connections the host
// cannot afford are refused, not taken until it aborts.
TEST(OpenFileLimit, ConnectionsPastWhatTheHostCanAffordAreRefused) {
  ASSERT_GE(raiseOpenFiles(4096), 2400u);
  Host host(0, 1024);
  ASSERT_TRUE(host.running());
  Attack silent, slow;
  for (int i = 0; i < 1500; ++i) silent.held.push_back(connectTo(host.socketPort(), true));
  for (int i = 0; i < 600; ++i) slow.held.push_back(connectTo(host.port(), true));
  waitConnected(silent.held, 5000);
  waitConnected(slow.held, 5000);
  QThread::msleep(500);
  EXPECT_TRUE(host.running()) << "the host " << host.how().toStdString();
  WebSocket user;
  EXPECT_TRUE(openPage(host, user, kUserMs));
}

namespace {

// A frame's head alone, for a payload that never comes.
QByteArray announced(int opcode, quint64 length, bool fin = true) {
  QByteArray head;
  head += char((fin ? 0x80 : 0) | opcode);
  head += char(0x80 | 127);
  for (int shift = 56; shift >= 0; shift -= 8) head += char((length >> shift) & 0xFF);
  return head + QByteArray(4, '\0');
}

}  // namespace

// Whatever a client sends outside the protocol closes its own socket, with
// the code that says why; the host's other pages go on.
TEST(PageSockets, FramesOutsideTheProtocolCloseTheirSocketWithTheReason) {
  Host host;
  ASSERT_TRUE(host.running());
  const QByteArray click = R"({"type":"event","id":"Command1","event":"click"})";
  const qint64 limit = deskset::pages::PageServer::kMaxMessage;
  const struct {
    const char* name;
    QByteArray frames;
    int code;
  } cases[] = {
      {"unmasked", frame(1, click, false), 1002},
      {"a reserved bit", frame(1, click, true, true, 4), 1002},
      {"a reserved opcode", frame(3, "x"), 1002},
      {"a reserved control opcode", frame(0xB, "x"), 1002},
      {"a binary message", frame(2, "\x01\x02"), 1003},
      {"a continuation of nothing", frame(0, click), 1002},
      {"a message inside another", frame(1, "{", true, false) + frame(1, click), 1002},
      {"a control frame over 125 bytes", frame(9, QByteArray(126, 'p')), 1002},
      {"a fragmented ping", frame(9, "p", true, false), 1002},
      {"text that is not UTF-8", frame(1, "\xC0\xAF"), 1007},
      {"a length not in its shortest form", QByteArray("\x81\xFE\x00\x02\0\0\0\0{}", 10), 1002},
      {"a close with a code no one may send", frame(8, "\x03\xED"), 1002},
      {"a close of one byte", frame(8, "\x03"), 1002},
      {"a message announced over the limit", announced(1, limit + 1), 1009},
      {"fragments adding up past the limit", frame(1, "{", true, false) + announced(0, limit), 1009},
      {"JSON that is no event", frame(1, "[1,2]"), 1002},
      {"JSON nested past all reason", frame(1, QByteArray(100000, '[') + QByteArray(100000, ']')), 1002},
  };
  WebSocket bystander;
  ASSERT_TRUE(openPage(host, bystander, 3000));
  for (const auto& c : cases) {
    WebSocket ws;
    ASSERT_TRUE(openPage(host, ws, 3000)) << c.name;
    ws.send(c.frames);
    const auto close = ws.closeFrame(2000);
    ASSERT_TRUE(close) << c.name << ": not closed";
    EXPECT_EQ(close->closeCode(), c.code) << c.name;
  }
  bystander.click(QStringLiteral("Command1"), {{"Text1", "unharmed"}});
  EXPECT_EQ(changed(bystander.done(), QStringLiteral("Label1"), QStringLiteral("text")), QStringLiteral("8 d"));
  EXPECT_TRUE(host.running());
}

// A message may come in fragments, with a ping between them and a character
// split across two; the client's close is answered with its own code.
TEST(PageSockets, FragmentsPingsAndTheClosingHandshake) {
  Host host;
  WebSocket ws;
  ASSERT_TRUE(openPage(host, ws, 3000));
  const QByteArray event = QStringLiteral(R"({"type":"event","id":"Command1","event":"click","values":{"Text1":"café"}})").toUtf8();
  const qsizetype split = event.indexOf("\xC3\xA9") + 1;  // inside the é
  ws.send(frame(1, event.left(10), true, false) + frame(9, "are you there") + frame(0, event.mid(10, split - 10), true, false) +
          frame(0, event.mid(split)));
  QByteArray pong;
  QString measured;
  for (int i = 0; i < 4 && (pong.isEmpty() || measured.isEmpty()); ++i) {
    const auto f = ws.next();
    if (!f) break;
    if (f->opcode == 0xA) pong = f->payload;
    const QJsonObject m = QJsonDocument::fromJson(f->payload).object();
    if (f->opcode == 1 && m.value("done").toBool()) measured = changed(m, QStringLiteral("Label1"), QStringLiteral("text"));
  }
  EXPECT_EQ(pong, QByteArray("are you there"));
  EXPECT_EQ(measured, QStringLiteral("4 é"));

  ws.send(frame(8, QByteArray("\x0F\xA0", 2) + "bye"));  // 4000, one of the codes an application may use
  const auto close = ws.closeFrame(2000);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->closeCode(), 4000);
}

// A text longer than one message goes ahead of its event in a message of its
// own, as the page's script sends it; the event then finds it in its box.
TEST(PageSockets, ALongTextGoesAheadOfItsEvent) {
  Host host;
  WebSocket ws;
  ASSERT_TRUE(openPage(host, ws, 3000));
  const QString text = QString(3 * 1024 * 1024 - 1, u'w') + u'.';
  ws.sendJson({{"type", "values"}, {"values", QJsonObject{{"Text1", text}}}});
  ws.click(QStringLiteral("Command1"));
  EXPECT_EQ(changed(ws.done(10000), QStringLiteral("Label1"), QStringLiteral("text")),
            QString::number(text.size()) + QStringLiteral(" ."));
}
