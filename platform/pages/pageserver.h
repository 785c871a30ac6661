#pragma once
// Serves browser-hosted pages on 127.0.0.1: each page class at its own file
// name ("/Update.vbd"), and one live page instance per WebSocket that the
// page's script opens, on a second port, to the same path. Each instance, with
// its socket, runs on a thread of its own, its handlers one at a time, so a
// handler may wait for a dialog and busy pages never queue behind each other.
// Connections come in through the door (pagedoor.h), which bounds them.
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QtPlugin>
#include <functional>
#include <memory>

#include "document.h"
#include "settings.h"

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
class PageDoor;
struct Handshake;

class PageServer : public QObject {
  Q_OBJECT
 public:
  // Messages larger than this close their socket. A box's text of any
  // length a browser's box holds fits; a page sends longer ones each on its own.
  static constexpr qint64 kMaxMessage = 4 * 1024 * 1024;
  // What of ours a page may leave unread before its socket is closed.
  static constexpr qint64 kMaxPending = 4 * kMaxMessage;
  // Events a page may send ahead while one of its handlers runs (it may be
  // waiting on a box), in number and in bytes; more closes that page's socket.
  static constexpr int kMaxHeldEvents = 64;
  static constexpr qint64 kMaxHeldBytes = 2 * kMaxMessage;
  static constexpr int kDefaultMaxOpenPages = 1000;

  explicit PageServer(QObject* parent = nullptr);
  ~PageServer() override;

  void addPageClass(const PageClass& cls);
  // Loads every page library in folder; returns the files that failed, with why.
  QStringList loadLibraries(const QString& folder);
  QStringList files() const { return order_; }
  // The page where a library's users begin (its plugin metadata's "start"),
  // by the library's file name without ".so"; empty when it names none.
  QString startPageOf(const QString& library) const { return startPages_.value(library); }
  // "/" redirects here when set (before listen).
  void setStartPage(const QString& file) { start_ = file; }

  // At most this many pages open at once (before listen); a page past it is
  // told that the program has too many pages open.
  void setMaxOpenPages(int pages) { maxOpenPages_ = pages > 0 ? pages : kDefaultMaxOpenPages; }
  // What the server takes at once: the setting, or less where its open-file
  // limit would not allow that many. Known once it listens.
  int maxOpenPages() const { return takenPages_; }

  // Listens on 127.0.0.1 only; port 0 picks a free one. Returns the port, 0 on
  // failure. Pages and start page are fixed from here on.
  quint16 listen(quint16 port = 0);
  quint16 port() const { return port_; }
  quint16 socketPort() const { return socketPort_; }
  QUrl url(const QString& file) const;

  const PageClass* pageClass(const QString& path) const;

  // Pages open now, each with its thread.
  int openPages() const { return static_cast<int>(sessions_.size()); }
  // Closes every page (their unload steps run), waits for their threads and
  // stops serving.
  void closeAll();

 signals:
  void pageOpened();
  void pageClosed();

 private:
  void startSession(const Handshake& handshake);
  void sessionEnded(PageSession* session);

  std::unique_ptr<PageDoor> door_;
  QHash<QString, QByteArray> pages_;  // page markup before the socket port is known
  quint16 port_ = 0, socketPort_ = 0;
  QString start_;
  QStringList order_;
  QHash<QString, PageClass> classes_;   // by "/" + file
  QHash<QString, QString> startPages_;  // by library
  QList<PageSession*> sessions_;
  int maxOpenPages_ = kDefaultMaxOpenPages;
  int takenPages_ = 0;
  bool closing_ = false;
  QTimer trim_;  // gives memory back once pages have closed
};

// The settings of a program that serves pages (the page host "pagehost", the
// status program "status").
inline const deskset::SettingKey kMaxOpenPagesSetting{QStringLiteral("MaxOpenPages"),
                                                      PageServer::kDefaultMaxOpenPages};

}  // namespace deskset::pages

#define DesksetPageLibrary_iid "org.deskset.pages.PageLibrary/1"
Q_DECLARE_INTERFACE(deskset::pages::PageLibrary, DesksetPageLibrary_iid)
