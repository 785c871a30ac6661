#pragma once
// One live page on a thread of its own: its socket, its instance, its handlers
// and its dialogs. A click is read, handled and answered on that one thread,
// so many pages busy at once run side by side and never queue behind the
// server's thread, which only accepts connections.
#include <QEventLoop>
#include <QJsonObject>
#include <QObject>
#include <QThread>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <deque>
#include <memory>
#include <optional>

#include "pageserver.h"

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

// Lives on the page's thread, with the socket, which shakes hands there too.
class PageWorker : public QObject {
  Q_OBJECT
 public:
  PageWorker(QTcpSocket* connection, const PageServer& server);
  ~PageWorker() override;

  // Shakes hands on the connection; the page opens once that succeeds.
  void start();
  // Closes the socket; the page unloads once no handler runs.
  void shutdown(QWebSocketProtocol::CloseCode code);

 private:
  void accept();
  void open();
  void onMessage(const QString& text);
  void onDisconnected();
  // Runs the held events one after another, unless a handler already runs.
  void runHeld();
  bool handle(const QJsonObject& message);
  void finish();
  void send(const QJsonObject& message);
  void sendChanges(bool done);

  const PageServer& server_;
  QTcpSocket* connection_;
  QWebSocketServer handshake_;
  std::unique_ptr<QWebSocket> socket_;
  PageClass class_;
  PageDialogs dialogs_;
  std::unique_ptr<Document> page_;
  std::deque<QJsonObject> held_;
  bool running_ = false;  // a handler (or the load step) is on the stack
  bool closing_ = false;
  bool finished_ = false;
};

class PageSession : public QObject {
  Q_OBJECT
 public:
  PageSession(QTcpSocket* connection, const PageServer& server);
  ~PageSession() override;

  void start();
  // Closes the socket, runs the unload step and waits for the page's thread.
  void shutdown();

 signals:
  void finished(PageSession* session);

 private:
  QThread thread_;
  PageWorker* worker_;
};

}  // namespace deskset::pages
