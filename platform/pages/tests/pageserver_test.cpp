// The page server against real sockets: what it serves, who may open a page,
// and how pages, their threads and their dialogs behave.
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpSocket>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTest>
#include <QThread>
#include <QWebSocket>
#include <atomic>
#include <deque>
#include <gtest/gtest.h>

#include "pagedoor.h"
#include "pageserver.h"

using namespace deskset::pages;

namespace {

// Atomic because unload steps run on the pages' threads while the test reads the count. It is not
// reset between tests, so a test notes the value first and compares with that.
std::atomic<int> unloads{0};
// The thread on which the echo handler last ran. It is compared and not dereferenced, since that
// thread may be gone by then.
std::atomic<QThread*> handlerThread{nullptr};

// The page under test. Its buttons cover a handler that returns at once, one that waits on a
// message box and one that waits on an input box, and each reports its result in Text1.
class Probe : public Document {
 public:
  explicit Probe(deskset::Dialogs& d) : Document(d, QStringLiteral("Probe"), 3000, 3000) {
    Text1 = addTextBox(QStringLiteral("Text1"), {0, 0, 1500, 300}, 0);
    auto* echo = addButton(QStringLiteral("Command1"), QStringLiteral("Echo"), {0, 400, 1200, 400}, 1);
    auto* ask = addButton(QStringLiteral("Command2"), QStringLiteral("Ask"), {0, 800, 1200, 400}, 2);
    auto* input = addButton(QStringLiteral("Command3"), QStringLiteral("Input"), {0, 1200, 1200, 400}, 3);
    connect(echo, &Element::clicked, this, [this] {
      handlerThread = QThread::currentThread();
      Text1->setText(QStringLiteral("echo ") + Text1->text());
    });
    connect(ask, &Element::clicked, this, [this] {
      // Set before the box goes up, so that a test can see this change arrive ahead of the box.
      Text1->setText(QStringLiteral("asking"));
      // Blocks this handler until the page answers. Style 35 offers Yes, No and Cancel, and the
      // number of the answer ends up in Text1.
      const int answer = dialogs().messageBox(QStringLiteral("Sure?"), 35, QStringLiteral("Probe"));
      Text1->setText(QString::number(answer));
    });
    connect(input, &Element::clicked, this, [this] {
      // The brackets make an empty answer visible: a cancelled box gives "[]".
      Text1->setText(QStringLiteral("[") + dialogs().inputBox(QStringLiteral("Name?"), {}) + u']');
    });
  }
  void load() override { Text1->setText(QStringLiteral("loaded")); }
  // Counting is all it does, so a test can tell that the step ran once and not twice.
  void unload() override { ++unloads; }
  Element* Text1;
};

// Plays the browser's part on one socket. Messages are queued as they arrive, because one wait can
// bring in several, and are then taken one at a time.
class Client {
 public:
  // QWebSocket sends this string as the Origin header, which the server checks during the
  // handshake.
  explicit Client(const QString& origin) : socket_(origin) {
    QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& m) {
      received_.push_back(QJsonDocument::fromJson(m.toUtf8()).object());
    });
  }
  bool open(const QUrl& url) {
    socket_.open(url);
    // qWaitFor keeps the event loop turning. The server accepts connections on this same thread,
    // so a blocking wait would keep it from ever answering.
    return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::ConnectedState; }, 5000);
  }
  // The next message, or an empty object after a while.
  QJsonObject next() {
    // A timeout gives an empty object, so a missing message shows up as a failed check instead of
    // a test that hangs.
    if (!QTest::qWaitFor([&] { return !received_.empty(); }, 5000)) return {};
    QJsonObject m = received_.front();
    received_.pop_front();
    return m;
  }
  // Skips to the end of the current step and returns its last changes.
  QJsonObject done() {
    // A step can send several messages: changes made before a box with done false, the box itself,
    // then the final changes with done true. Everything before the last is skipped, and an empty
    // object from next() ends the loop.
    for (QJsonObject m = next(); !m.isEmpty(); m = next())
      if (m.value("type") == QStringLiteral("apply") && m.value("done").toBool()) return m;
    return {};
  }
  void send(const QJsonObject& o) { socket_.sendTextMessage(QString::fromUtf8(QJsonDocument(o).toJson())); }
  // The values travel with the event and are stored before the handler runs: click("Command1",
  // "typed") makes the handler read "typed" and answer "echo typed". Without a text, Text1 is
  // emptied.
  void click(const QString& id, const QString& text = {}) {
    send({{"type", "event"}, {"id", id}, {"event", "click"}, {"values", QJsonObject{{"Text1", text}}}});
  }
  // Also true for a socket that never got through the handshake, so a refused connection counts as
  // closed.
  bool closedByServer() {
    return QTest::qWaitFor([&] { return socket_.state() == QAbstractSocket::UnconnectedState; }, 5000);
  }
  QWebSocket& socket() { return socket_; }

 private:
  QWebSocket socket_;
  std::deque<QJsonObject> received_;
};

// The marker keeps "Text1 was not in the changes" apart from "Text1 was set to an empty text".
QString text1(const QJsonObject& apply) {
  for (const QJsonValue& c : apply.value("changes").toArray())
    if (c.toObject().value("id") == QStringLiteral("Text1")) return c.toObject().value("value").toString();
  return QStringLiteral("<unchanged>");
}

class PageServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.addPageClass({QStringLiteral("Probe.vbd"), QStringLiteral("Probes"),
                         [](deskset::Dialogs& d) { return std::make_unique<Probe>(d); }});
    ASSERT_NE(server.listen(), 0);
  }
  QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(server.port()); }
  QByteArray hostLine() const { return "Host: 127.0.0.1:" + QByteArray::number(server.port()) + "\r\n"; }
  QUrl socketUrl(const QString& path = QStringLiteral("/Probe.vbd")) const {
    return QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(server.socketPort()).arg(path));
  }
  std::unique_ptr<Client> openPage() {
    auto c = std::make_unique<Client>(origin());
    EXPECT_TRUE(c->open(socketUrl()));
    EXPECT_EQ(text1(c->done()), QStringLiteral("loaded"));
    return c;
  }
  // The head of the answer to a raw request, so that no client tidies the path first.
  QByteArray answerHead(const QByteArray& requestLine) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.port());
    if (!s.waitForConnected(3000)) return {};
    s.write(requestLine + "\r\n" + hostLine() + "Connection: close\r\n\r\n");
    QByteArray reply;
    static_cast<void>(QTest::qWaitFor([&] {
      reply += s.readAll();
      return reply.contains("\r\n\r\n") || s.state() == QAbstractSocket::UnconnectedState;
    }, 3000));
    return reply.left(reply.indexOf("\r\n\r\n"));
  }
  QByteArray rawStatus(const QByteArray& requestLine) {
    const QByteArray head = answerHead(requestLine);
    return head.left(head.indexOf("\r\n"));
  }
  // Sends head and then part of a body, and returns the answer's head as soon
  // as it comes, with whether the server then closed the connection.
  struct Refusal {
    QByteArray head;
    bool closed = false;
  };
  Refusal sendUnfinished(const QByteArray& head, qsizetype bodyBytes) {
    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, server.port());
    if (!s.waitForConnected(3000)) return {};
    s.write(head);
    s.write(QByteArray(bodyBytes, 'x'));
    QByteArray reply;
    static_cast<void>(QTest::qWaitFor([&] {
      reply += s.readAll();
      return reply.contains("\r\n\r\n") || s.state() == QAbstractSocket::UnconnectedState;
    }, 3000));
    Refusal r;
    r.head = reply.left(reply.indexOf("\r\n\r\n"));
    r.closed = QTest::qWaitFor([&] {
      s.readAll();
      return s.state() == QAbstractSocket::UnconnectedState;
    }, 3000);
    return r;
  }
  PageServer server;
};

}  // namespace

// A web page the user visits can make the browser send any of these; each is
// answered from its head alone, while its body is still on the way, and closed.
TEST_F(PageServerTest, RefusesABodyBeforeReadingIt) {
  constexpr qsizetype kSent = 1024 * 1024;  // of the 4 MB announced
  const QByteArray fill(PageDoor::kMaxHeader + 100, 'a');
  const struct {
    const char* name;
    QByteArray head;
    const char* status;
  } cases[] = {
      {"POST with a length", "POST /Probe.vbd HTTP/1.1\r\n" + hostLine() + "Content-Length: 4194304\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"PUT chunked", "PUT /Probe.vbd HTTP/1.1\r\n" + hostLine() + "Transfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 405 Method Not Allowed"},
      {"GET with a length", "GET /Probe.vbd HTTP/1.1\r\n" + hostLine() + "Content-Length: 4194304\r\n\r\n",
       "HTTP/1.1 413 Content Too Large"},
      {"GET chunked", "GET /Probe.vbd HTTP/1.1\r\n" + hostLine() + "Transfer-Encoding: chunked\r\n\r\n",
       "HTTP/1.1 413 Content Too Large"},
      {"endless header", "GET /Probe.vbd HTTP/1.1\r\n" + hostLine() + "X-Fill: " + fill,
       "HTTP/1.1 431 Request Header Fields Too Large"},
  };
  for (const auto& c : cases) {
    const Refusal r = sendUnfinished(c.head, kSent);
    EXPECT_EQ(r.head.left(r.head.indexOf("\r\n")), QByteArray(c.status)) << c.name;
    EXPECT_TRUE(r.head.contains("\r\nConnection: close")) << c.name;
    EXPECT_TRUE(r.closed) << c.name;
  }
  // The server goes on serving, also a GET that says it has no body.
  EXPECT_EQ(rawStatus("GET /Probe.vbd HTTP/1.1\r\nContent-Length: 0"), QByteArray("HTTP/1.1 200 OK"));
}

TEST_F(PageServerTest, KeepsAConnectionForTheNextRequest) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(s.waitForConnected(3000));
  // Two requests in one write, then a third, on one connection.
  s.write("HEAD /pages.css HTTP/1.1\r\n" + hostLine() + "\r\nGET /nothing HTTP/1.1\r\n" + hostLine() + "\r\n");
  QByteArray reply;
  ASSERT_TRUE(QTest::qWaitFor([&] { reply += s.readAll(); return reply.contains("Not found\n"); }, 3000));
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(reply.contains("\r\n\r\nHTTP/1.1 404 Not Found\r\n"));  // HEAD sent no body
  s.write("GET /pages.js HTTP/1.1\r\n" + hostLine() + "\r\n");
  reply.clear();
  ASSERT_TRUE(QTest::qWaitFor([&] { reply += s.readAll(); return reply.contains("\r\n\r\n"); }, 3000));
  EXPECT_TRUE(reply.startsWith("HTTP/1.1 200 OK\r\n"));
  EXPECT_EQ(s.state(), QAbstractSocket::ConnectedState);
}

// A foreign site must not frame a live page, nor the page reach anything but
// its own files and socket.
TEST_F(PageServerTest, EveryAnswerForbidsFramingAndForeignContent) {
  // The socket has a port of its own, which 'self' does not cover, so the policy has to name it or
  // the browser would block the page's connection.
  const QByteArray ws = QByteArray::number(server.socketPort());
  // The missing path is in the list because error answers need the same headers.
  for (const QByteArray path : {"/Probe.vbd", "/pages.js", "/pages.css", "/missing"}) {
    const QByteArray head = answerHead("GET " + path + " HTTP/1.1");
    EXPECT_TRUE(head.contains("\r\nContent-Security-Policy: default-src 'self'; connect-src ws://127.0.0.1:" + ws))
        << path.constData();
    EXPECT_TRUE(head.contains("frame-ancestors 'none'")) << path.constData();
    EXPECT_TRUE(head.contains("\r\nX-Frame-Options: DENY")) << path.constData();
    EXPECT_TRUE(head.contains("\r\nX-Content-Type-Options: nosniff")) << path.constData();
    EXPECT_TRUE(head.contains("\r\nReferrer-Policy: no-referrer")) << path.constData();
  }
}

// Many pages opened at once wait in the listen queue, not for a retry: with
// the server not accepting at all, 300 connections still complete.
TEST_F(PageServerTest, BothListenersQueueManyConnections) {
  for (const quint16 port : {server.port(), server.socketPort()}) {
    std::vector<int> fds;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int connected = 0;
    for (int i = 0; i < 300; ++i) {
      // Raw non-blocking sockets: connect() returns at once and the kernel completes the
      // connection by itself, as long as the listen queue has room.
      const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      fds.push_back(fd);
      static_cast<void>(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to));
    }
    // No event loop runs here, so nothing is accepted meanwhile.
    const QDeadlineTimer deadline(5000);
    for (const int fd : fds) {
      pollfd p{fd, POLLOUT, 0};
      int error = -1;
      socklen_t len = sizeof error;
      // A socket also becomes writable when its connection fails, so SO_ERROR has to be read to
      // tell the two apart. The deadline is shared by the 300 sockets, so the whole count takes
      // about five seconds at most.
      if (::poll(&p, 1, static_cast<int>(deadline.remainingTime())) == 1 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0)
        ++connected;
    }
    // Closed only after the count, so that the 300 connections need their places in the queue at
    // the same time.
    for (const int fd : fds) ::close(fd);
    EXPECT_EQ(connected, 300) << port;
  }
  QTest::qWait(100);  // the server drops the ones that closed
  auto page = openPage();
  page->click(QStringLiteral("Command1"), QStringLiteral("after"));
  EXPECT_EQ(text1(page->done()), QStringLiteral("echo after"));
}

// While a handler waits on its box, the page may queue a few events, not an
// unbounded heap of them: past kMaxHeldEvents its socket is closed.
TEST_F(PageServerTest, EventsHeldBehindABoxAreBounded) {
  auto bystander = openPage();
  // One run exactly at the limit, where every click must still be handled, and one with a single
  // click more, where the socket must be closed.
  for (const int held : {PageServer::kMaxHeldEvents, PageServer::kMaxHeldEvents + 1}) {
    auto page = openPage();
    page->click(QStringLiteral("Command2"));
    // Skips the "asking" change; the box comes next and keeps the handler waiting while the clicks
    // below pile up.
    page->next();
    ASSERT_EQ(page->next().value("type").toString(), QStringLiteral("dialog"));
    for (int i = 0; i < held; ++i) page->click(QStringLiteral("Command1"), QString::number(i));
    if (held > PageServer::kMaxHeldEvents) {
      EXPECT_TRUE(page->closedByServer());
      continue;
    }
    // Releases the handler. Its own step ends first, with "6", and then the held clicks run one
    // after another.
    page->send({{"type", "answer"}, {"button", 6}});
    EXPECT_EQ(text1(page->done()), QStringLiteral("6"));
    QString last;
    // Each held click ends with a done of its own. They were numbered from 0, so if order is kept
    // the last one echoes held - 1.
    for (int i = 0; i < held; ++i) last = text1(page->done());
    EXPECT_EQ(last, QStringLiteral("echo %1").arg(held - 1));
  }
  bystander->click(QStringLiteral("Command1"), QStringLiteral("unharmed"));
  EXPECT_EQ(text1(bystander->done()), QStringLiteral("echo unharmed"));
}

TEST_F(PageServerTest, ServesOnlyItsOwnFiles) {
  // The two paths that climb out of the root, one with plain and one with encoded dots, are
  // answered like any unknown name, and so is the bare root.
  const struct {
    const char* request;
    const char* status;
  } cases[] = {
      {"GET /Probe.vbd HTTP/1.1", "HTTP/1.1 200 OK"},
      {"GET /pages.js HTTP/1.1", "HTTP/1.1 200 OK"},
      {"GET /pages.css HTTP/1.1", "HTTP/1.1 200 OK"},
      {"GET /missing.htm HTTP/1.1", "HTTP/1.1 404 Not Found"},
      {"GET /../../etc/passwd HTTP/1.1", "HTTP/1.1 404 Not Found"},
      {"GET /%2e%2e/etc/passwd HTTP/1.1", "HTTP/1.1 404 Not Found"},
      {"GET / HTTP/1.1", "HTTP/1.1 404 Not Found"},
      {"POST /Probe.vbd HTTP/1.1", "HTTP/1.1 405 Method Not Allowed"},
  };
  for (const auto& c : cases) EXPECT_EQ(rawStatus(c.request), QByteArray(c.status)) << c.request;
}

TEST_F(PageServerTest, PageMarkupNamesItsSocket) {
  QTcpSocket s;
  s.connectToHost(QHostAddress::LocalHost, server.port());
  ASSERT_TRUE(s.waitForConnected(3000));
  s.write("GET /Probe.vbd HTTP/1.1\r\n" + hostLine() + "\r\n");
  QByteArray reply;
  static_cast<void>(QTest::qWaitFor([&] { reply += s.readAll(); return reply.contains("</html>"); }, 3000));
  EXPECT_TRUE(reply.contains("data-socket-port=\"" + QByteArray::number(server.socketPort()) + "\""));
  EXPECT_TRUE(reply.contains("<input id=\"Text1\""));
  EXPECT_TRUE(reply.contains("<title>Probe</title>"));
}

TEST_F(PageServerTest, RefusesForeignOriginsAndUnknownPages) {
  // A foreign host, the right host with a wrong port, no origin at all, and a good origin with a
  // page that does not exist.
  const struct {
    QString origin;
    QString path;
  } cases[] = {
      {QStringLiteral("http://evil.example"), QStringLiteral("/Probe.vbd")},
      {QStringLiteral("http://127.0.0.1:1"), QStringLiteral("/Probe.vbd")},
      {QString(), QStringLiteral("/Probe.vbd")},
      {origin(), QStringLiteral("/Other.vbd")},
  };
  for (const auto& c : cases) {
    Client client(c.origin);
    client.socket().open(socketUrl(c.path));
    // Gives the attempt time to run its course, so that a socket wrongly let in would be connected
    // by the time it is checked.
    QTest::qWait(200);
    EXPECT_TRUE(client.closedByServer()) << c.origin.toStdString() << c.path.toStdString();
  }
  QTest::qWait(50);
  // A refused attempt must not leave a page behind on the server either.
  EXPECT_EQ(server.openPages(), 0);
}

TEST_F(PageServerTest, LoadRunsOnOpenAndHandlersRunOnThePagesThread) {
  auto page = openPage();
  page->click(QStringLiteral("Command1"), QStringLiteral("typed"));
  EXPECT_EQ(text1(page->done()), QStringLiteral("echo typed"));
  // The test's thread is also the server's, so a different thread here means that the handler did
  // not run on the thread that accepts connections.
  EXPECT_NE(handlerThread.load(), QThread::currentThread());
  EXPECT_EQ(server.openPages(), 1);
}

TEST_F(PageServerTest, AHandlerWaitsForItsBoxWhileOtherPagesGoOn) {
  auto a = openPage();
  auto b = openPage();
  a->click(QStringLiteral("Command2"));
  const QJsonObject shown = a->next();  // what the handler did before the box
  EXPECT_EQ(text1(shown), QStringLiteral("asking"));
  // The changes made so far go out before the box, so the user sees them behind it; done is false
  // because the handler has not returned.
  EXPECT_FALSE(shown.value("done").toBool());
  const QJsonObject box = a->next();
  EXPECT_EQ(box.value("type").toString(), QStringLiteral("dialog"));
  EXPECT_EQ(box.value("title").toString(), QStringLiteral("Probe"));
  EXPECT_EQ(box.value("icon").toString(), QStringLiteral("question"));
  EXPECT_EQ(box.value("buttons").toArray().size(), 3);

  // The first page's handler is still waiting at this point. If both shared a thread or a queue,
  // this answer would not come until the box was closed.
  b->click(QStringLiteral("Command1"), QStringLiteral("b"));
  EXPECT_EQ(text1(b->done()), QStringLiteral("echo b"));

  // 7 is one of the three answers the box offers, and the handler gets it back unchanged as the
  // result of messageBox.
  a->send({{"type", "answer"}, {"button", 7}});
  EXPECT_EQ(text1(a->done()), QStringLiteral("7"));
}

TEST_F(PageServerTest, InputBoxGivesTextOrEmptyOnCancel) {
  auto page = openPage();
  page->click(QStringLiteral("Command3"));
  const QJsonObject box = page->next();
  EXPECT_EQ(box.value("kind").toString(), QStringLiteral("input"));
  EXPECT_EQ(box.value("title").toString(), QStringLiteral("Probes"));  // no title: the program's
  page->send({{"type", "answer"}, {"text", "Ravi"}});
  EXPECT_EQ(text1(page->done()), QStringLiteral("[Ravi]"));
  page->click(QStringLiteral("Command3"));
  // Takes the second box off the queue, so the box is known to be up when the cancel is sent.
  page->next();
  page->send({{"type", "answer"}, {"cancel", true}});
  EXPECT_EQ(text1(page->done()), QStringLiteral("[]"));
}

TEST_F(PageServerTest, BadMessagesCloseOnlyTheirOwnSocket) {
  // The value alone is over the limit, so the whole message is too, whatever surrounds it.
  const QString big(PageServer::kMaxMessage + 10, u'x');
  const QJsonObject tooBig{{"type", "event"}, {"id", "Command1"}, {"event", "click"}, {"values", QJsonObject{{"Text1", big}}}};
  const struct {
    const char* name;
    std::function<void(Client&)> send;
  } cases[] = {
      {"oversized", [&](Client& c) { c.send(tooBig); }},
      {"not json", [](Client& c) { c.socket().sendTextMessage(QStringLiteral("{nope")); }},
      {"binary", [](Client& c) { c.socket().sendBinaryMessage("\x01\x02"); }},
      {"unknown type", [](Client& c) { c.send({{"type", "hello"}}); }},
      {"unknown element", [](Client& c) { c.send({{"type", "event"}, {"id", "Command99"}, {"event", "click"}}); }},
      {"value for a button", [](Client& c) {
         // The click itself is valid; the message is refused for the value, because a button holds
         // no typed text.
         c.send({{"type", "event"}, {"id", "Command1"}, {"event", "click"}, {"values", QJsonObject{{"Command1", "x"}}}});
       }},
      {"answer with no box up", [](Client& c) { c.send({{"type", "answer"}, {"button", 1}}); }},
      {"answer the box does not offer", [](Client& c) {
         c.click(QStringLiteral("Command2"));
         // Takes the "asking" change and the box, so that the answer arrives while the box is up.
         c.next();
         c.next();
         // 1 is the OK answer, which a box with Yes, No and Cancel does not offer.
         c.send({{"type", "answer"}, {"button", 1}});
       }},
  };
  auto bystander = openPage();
  for (const auto& c : cases) {
    // The bystander stays open throughout, so the count can rise only through the page under test,
    // and it has to rise by exactly one: a page closed for a bad message still runs its unload
    // step.
    const int before = unloads;
    auto page = openPage();
    c.send(*page);
    EXPECT_TRUE(page->closedByServer()) << c.name;
    EXPECT_TRUE(QTest::qWaitFor([&] { return unloads == before + 1; }, 3000)) << c.name;
  }
  bystander->click(QStringLiteral("Command1"), QStringLiteral("still here"));
  EXPECT_EQ(text1(bystander->done()), QStringLiteral("echo still here"));
}

TEST_F(PageServerTest, ClosingAPageCancelsItsBoxAndRunsUnload) {
  auto page = openPage();
  page->click(QStringLiteral("Command2"));
  page->next();
  ASSERT_EQ(page->next().value("type").toString(), QStringLiteral("dialog"));
  const int before = unloads;
  // The handler is waiting on its box at this moment. The box is answered with Cancel, the handler
  // returns, and only then can the page unload.
  page->socket().close();
  EXPECT_TRUE(QTest::qWaitFor([&] { return unloads == before + 1 && server.openPages() == 0; }, 5000));
}

TEST_F(PageServerTest, CloseAllEndsEveryPage) {
  auto a = openPage();
  auto b = openPage();
  a->click(QStringLiteral("Command2"));  // one of them waiting on a box
  // The two messages are the "asking" change and the box; once they are in, the handler is known
  // to be waiting.
  a->next();
  a->next();
  const int before = unloads;
  // Waits for the pages' threads to end, so the counts below can be checked at once. It also has
  // to get the waiting handler out of its box, or it would never return.
  server.closeAll();
  EXPECT_EQ(unloads, before + 2);
  EXPECT_EQ(server.openPages(), 0);
}
