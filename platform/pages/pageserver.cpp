#include "pageserver.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QPluginLoader>
#include <algorithm>
#include <malloc.h>
#include <sys/resource.h>

#include "pagedoor.h"
#include "pagescript.h"
#include "pagesession.h"

namespace deskset::pages {

namespace {

// Boxes shown while building the markup have nobody to answer them.
class NoDialogs : public Dialogs {
 public:
  int messageBox(const QString&, int, const QString&) override { return AnswerCancel; }
  QString inputBox(const QString&, const QString&) override { return {}; }
  void endProgram(int) override {}
};

QByteArray pageHtml(const Document& page) {
  return QStringLiteral(
             "<!DOCTYPE html>\n<html lang=\"en\" style=\"background-color:%1\">\n<head>\n"
             "<meta charset=\"utf-8\">\n<title>%2</title>\n"
             "<link rel=\"stylesheet\" href=\"pages.css\">\n"
             "<script src=\"pages.js\" defer></script>\n</head>\n"
             "<body data-busy=\"1\" data-socket-port=\"@SOCKET_PORT@\" data-message-limit=\"%4\">\n%3</body>\n"
             "</html>\n")
      .arg(page.backgroundCss(), page.name().toHtmlEscaped(), page.markup())
      .arg(PageServer::kMaxMessage)
      .toUtf8();
}

// Files an open page holds: its socket, its thread's wake-up, a database
// with its journal and shared memory, and one to spare.
constexpr int kFilesPerPage = 6;

// What the server can take at once within its open-file limit, beside the
// files it holds already: the page port a quarter, the handshakes (with half
// as many again while they give way) an eighth, the pages the rest, up to the
// setting.
DoorLimits limitsFor(int maxPages) {
  rlimit l{};
  getrlimit(RLIMIT_NOFILE, &l);
  const qint64 open = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
  const qint64 limit = l.rlim_cur == RLIM_INFINITY ? (1 << 20) : qint64(l.rlim_cur);
  const qint64 spare = std::max<qint64>(64, limit - open - 64);
  DoorLimits d;
  d.connections = static_cast<int>(std::clamp<qint64>(spare / 4, 16, 1024));
  d.handshakes = static_cast<int>(std::clamp<qint64>(spare / 12, 8, 1024));
  d.pages = static_cast<int>(
      std::clamp<qint64>((spare - d.connections - d.handshakes * 3 / 2 - 64) / kFilesPerPage, 1, maxPages));
  return d;
}

}  // namespace

PageServer::PageServer(QObject* parent) : QObject(parent), door_(std::make_unique<PageDoor>()) {
  trim_.setSingleShot(true);
  // What the closed pages' threads held goes back to the system.
  connect(&trim_, &QTimer::timeout, this, [] { malloc_trim(0); });
}

// Sessions refer to this server from their own threads, so they must end before its members go.
PageServer::~PageServer() { closeAll(); }

void PageServer::addPageClass(const PageClass& cls) {
  const QString path = u'/' + cls.file;
  NoDialogs none;
  const std::unique_ptr<Document> sample = cls.create(none);
  pages_.insert(path, pageHtml(*sample));
  classes_.insert(path, cls);
  order_.append(cls.file);
}

QStringList PageServer::loadLibraries(const QString& folder) {
  QStringList failed;
  const QDir dir(folder);
  for (const QString& name : dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
    QPluginLoader loader(dir.absoluteFilePath(name));
    auto* library = qobject_cast<PageLibrary*>(loader.instance());
    // The cast gives null both when the library did not load and when it offers another interface.
    // When the loader goes out of scope Qt leaves the library loaded, which the page classes' code
    // relies on.
    if (!library) {
      failed << name + QStringLiteral(": ") + loader.errorString();
      continue;
    }
    for (const PageClass& cls : library->pageClasses()) addPageClass(cls);
    const QString start =
        loader.metaData().value(QStringLiteral("MetaData")).toObject().value(QStringLiteral("start")).toString();
    if (!start.isEmpty()) startPages_.insert(QFileInfo(name).completeBaseName(), start);
  }
  return failed;
}

quint16 PageServer::listen(quint16 port) {
  if (port_ != 0 || closing_) return 0;
  const DoorLimits limits = limitsFor(maxOpenPages_);
  if (!door_->bind(port, limits)) {
    door_->stop();
    return 0;
  }
  takenPages_ = limits.pages;
  port_ = door_->port();
  socketPort_ = door_->socketPort();

  DoorContent content;
  const QByteArray ws = QByteArray::number(socketPort_);
  // No other site may frame a page (a framed page is fully live), and a page
  // reaches nothing but its own files and its own socket.
  content.common = {{"Content-Security-Policy",
                     "default-src 'self'; connect-src ws://127.0.0.1:" + ws + " ws://localhost:" + ws +
                         "; style-src 'self'; style-src-attr 'unsafe-inline'; frame-ancestors 'none'"},
                    {"X-Frame-Options", "DENY"},
                    {"X-Content-Type-Options", "nosniff"},
                    {"Referrer-Policy", "no-referrer"},
                    {"Cache-Control", "no-store"}};
  content.files.insert(QStringLiteral("/pages.js"), {pageScript(), "text/javascript; charset=utf-8"});
  content.files.insert(QStringLiteral("/pages.css"), {pageStyle(), "text/css; charset=utf-8"});
  for (auto it = pages_.cbegin(); it != pages_.cend(); ++it) {
    content.files.insert(it.key(), {QByteArray(it.value()).replace("@SOCKET_PORT@", ws), "text/html; charset=utf-8"});
    content.pages << it.key();
  }
  content.start = start_;
  door_->start(std::move(content), [this](Handshake h) {
    // From the door's thread to this one, where the pages' threads are kept.
    QMetaObject::invokeMethod(this, [this, h] { startSession(h); }, Qt::QueuedConnection);
  });
  return port_;
}

QUrl PageServer::url(const QString& file) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port_).arg(file));
}

// The pointer leads into classes_ and holds only until that changes; PageWorker copies what it
// points to.
const PageClass* PageServer::pageClass(const QString& path) const {
  const auto it = classes_.constFind(path);
  return it == classes_.constEnd() ? nullptr : &*it;
}

// A page's thread starts only now, once its socket has shaken hands.
void PageServer::startSession(const Handshake& handshake) {
  const PageClass* cls = pageClass(handshake.path);
  if (closing_ || !cls) {
    if (!closing_) door_->release(handshake.socket);
    return;
  }
  auto* session = new PageSession(handshake, *cls, *door_);
  connect(session, &QThread::finished, this, [this, session] { sessionEnded(session); });
  sessions_.append(session);
  session->start();
  if (!session->isRunning()) {
    // No thread to be had: the socket goes back closed.
    sessions_.removeOne(session);
    delete session;
    door_->release(handshake.socket);
    return;
  }
  emit pageOpened();
}

void PageServer::sessionEnded(PageSession* session) {
  if (!sessions_.removeOne(session)) return;
  session->wait();
  delete session;
  trim_.start(500);
  emit pageClosed();
}

void PageServer::closeAll() {
  closing_ = true;
  const QList<PageSession*> sessions = std::exchange(sessions_, {});
  for (PageSession* s : sessions) s->shutdown();
  qDeleteAll(sessions);  // each waits for its thread
  door_->stop();
}

}  // namespace deskset::pages
