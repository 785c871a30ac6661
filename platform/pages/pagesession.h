#pragma once
// One live page on a thread of its own: its socket, its instance, its handlers
// and its dialogs. A click is read, handled and answered on that one thread,
// so many pages busy at once run side by side and never queue behind each
// other. The thread starts only once a socket has shaken hands for a page.
#include <QEventLoop>
#include <QJsonObject>
#include <QMutex>
#include <QObject>
#include <QThread>
#include <deque>
#include <memory>
#include <optional>

#include "pagedoor.h"
#include "pageserver.h"
#include "socketstream.h"

namespace deskset::pages {

// Message and input boxes shown inside the page. The handler waits for the
// answer in a local event loop of the page's thread, which reads the page's
// socket meanwhile. A page that closes answers every box with Cancel.
class PageDialogs : public Dialogs {
 public:
  // show puts the box (as JSON) on the page.
  PageDialogs(QString programTitle, std::function<void(const QJsonObject&)> show);

  int messageBox(const QString& text, int style, const QString& title = {}) override;
  QString inputBox(const QString& prompt, const QString& title) override;
  void endProgram(int status = 0) override;

  // False when the answer does not fit the box up.
  bool answer(const QJsonObject& message);
  void cancel();
  bool ended() const { return ended_; }
  void setProgramTitle(const QString& title) { programTitle_ = title; }

 private:
  enum class Waiting { None, Message, Input };
  QJsonObject wait(Waiting kind, const QJsonObject& box);

  QString programTitle_;
  std::function<void(const QJsonObject&)> show_;
  QEventLoop* loop_ = nullptr;
  Waiting waiting_ = Waiting::None;
  QList<int> buttons_;
  std::optional<QJsonObject> answer_;
  bool cancelled_ = false;
  bool ended_ = false;
};

// Lives on the page's thread with its socket: reads the page's events, runs
// its handlers one at a time, and sends back what they changed.
class PageWorker : public QObject {
  Q_OBJECT
 public:
  PageWorker(const Handshake& handshake, const PageClass& cls);
  ~PageWorker() override;

  // Opens the page: builds it and runs its load step.
  void start();
  // Closes the socket; the page unloads once no handler runs.
  void shutdown(SocketStream::Code code);

 private:
  struct Held {
    QJsonObject message;
    qint64 bytes;
  };
  void open();
  void onMessage(const QByteArray& utf8);
  void onClosed();
  // Runs the held events one after another, unless a handler already runs.
  void runHeld();
  bool handle(const QJsonObject& message);
  // A handler let an exception out: the page says so, the program goes on.
  void fault(const char* what);
  void finish();
  void send(const QJsonObject& message);
  void sendChanges(bool done);

  PageClass class_;
  SocketStream stream_;
  PageDialogs dialogs_;
  std::unique_ptr<Document> page_;
  std::deque<Held> held_;
  qint64 heldBytes_ = 0;
  bool running_ = false;  // a handler (or the load step) is on the stack
  bool closing_ = false;
  bool finished_ = false;
  bool streamClosed_ = false;
};

// One open page: a thread of its own, where its worker lives and dies. The
// socket goes back to the door once the worker is gone.
class PageSession : public QThread {
  Q_OBJECT
 public:
  PageSession(Handshake handshake, PageClass cls, PageDoor& door);
  ~PageSession() override;

  // Closes the page's socket; its unload step runs and the thread ends.
  // From the server's thread.
  void shutdown();

 protected:
  void run() override;

 private:
  Handshake handshake_;
  PageClass class_;
  PageDoor& door_;
  QMutex mutex_;
  PageWorker* worker_ = nullptr;  // while the thread runs; under mutex_
  bool stop_ = false;             // under mutex_
};

}  // namespace deskset::pages
