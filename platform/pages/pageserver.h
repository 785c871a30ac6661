#pragma once
// Serves browser-hosted pages on 127.0.0.1: each page class at its own file
// name ("/Update.vbd"), and one live page instance per WebSocket that the
// page's script opens, on a second port, to the same path. Each instance, with
// its socket, runs on a thread of its own, its handlers one at a time, so a
// handler may wait for a dialog and busy pages never queue behind each other.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

#include "document.h"

class QTcpServer;

namespace deskset::pages {

struct PageClass {
  QString file;          // the page's URL relative to the server root, e.g. "Update.vbd"
  QString programTitle;  // shown by message boxes without a title
  // Builds a fresh instance; runs on the instance's own thread.
  std::function<std::unique_ptr<Document>(Dialogs&)> create;
};

// What a page library (a plugin in the host's plugin folder) offers.
class PageLibrary {
 public:
  virtual ~PageLibrary() = default;
  virtual QList<PageClass> pageClasses() const = 0;
};

class PageSession;
class HttpServer;
struct HttpRequest;
struct HttpAnswer;

class PageServer : public QObject {
  Q_OBJECT
 public:
  // Messages larger than this close their socket.
  static constexpr qint64 kMaxMessage = 64 * 1024;
  // Events a page may send ahead while one of its handlers runs (it may be
  // waiting on a box); one more closes that page's socket.
  static constexpr int kMaxHeldEvents = 64;

  explicit PageServer(QObject* parent = nullptr);
  ~PageServer() override;

  void addPageClass(const PageClass& cls);
  // Loads every page library in folder; returns the files that failed, with why.
  QStringList loadLibraries(const QString& folder);
  QStringList files() const { return order_; }
  // The page where a library's users begin (its plugin metadata's "start"),
  // by the library's file name without ".so"; empty when it names none.
  QString startPageOf(const QString& library) const { return startPages_.value(library); }
  // "/" redirects here when set.
  void setStartPage(const QString& file) { start_ = file; }

  // Listens on 127.0.0.1 only; port 0 picks a free one. Returns the port, 0 on failure.
  quint16 listen(quint16 port = 0);
  quint16 port() const { return port_; }
  quint16 socketPort() const;
  QUrl url(const QString& file) const;

  // For the pages' threads; unchanged once the server listens.
  bool originAllowed(const QString& origin) const;
  const PageClass* pageClass(const QString& path) const;

  // Connections on the socket port, before and after their handshake.
  int openPages() const { return static_cast<int>(sessions_.size()); }
  // Closes every page (their unload steps run) and waits for their threads.
  void closeAll();

 signals:
  void pageOpened();
  void pageClosed();

 private:
  struct Served {
    QByteArray body;
    QByteArray type;
  };
  HttpAnswer serve(const HttpRequest& request) const;
  QList<QPair<QByteArray, QByteArray>> securityHeaders() const;
  void acceptSocket();
  void sessionFinished(PageSession* session);

  QByteArray withSocketPort(QByteArray html) const;

  std::unique_ptr<HttpServer> http_;
  std::unique_ptr<QTcpServer> socketListener_;
  QHash<QString, QByteArray> pages_;  // page markup before the socket port is known
  quint16 port_ = 0;
  QString start_;
  QStringList order_;
  QHash<QString, PageClass> classes_;  // by "/" + file
  QHash<QString, QString> startPages_;  // by library
  QHash<QString, Served> served_;      // by path
  QList<PageSession*> sessions_;
};

}  // namespace deskset::pages

#define DesksetPageLibrary_iid "org.deskset.pages.PageLibrary/1"
Q_DECLARE_INTERFACE(deskset::pages::PageLibrary, DesksetPageLibrary_iid)
