#pragma once
// One live page: its socket on the server's thread, its instance and handlers
// on a thread of its own, and the dialogs that pass between the two.
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QThread>
#include <QWebSocket>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "pageserver.h"

namespace deskset::pages {

// Message and input boxes shown inside the page; the handler's thread waits
// for the answer. A page that closes answers every box with Cancel.
class PageDialogs : public Dialogs {
 public:
  // show runs on the handler's thread: it puts the box (as JSON) on the page.
  PageDialogs(QString programTitle, std::function<void(const QJsonObject&)> show);

  int messageBox(const QString& text, int style, const QString& title = {}) override;
  QString inputBox(const QString& prompt, const QString& title) override;
  void endProgram(int status = 0) override;

  // From the server's thread. False when the answer does not fit the box up.
  bool answer(const QJsonObject& message);
  void cancel();
  bool ended() const;

 private:
  enum class Waiting { None, Message, Input };
  QJsonObject wait(Waiting kind, const QJsonObject& box);

  QString programTitle_;
  std::function<void(const QJsonObject&)> show_;
  mutable std::mutex mutex_;
  std::condition_variable answered_;
  Waiting waiting_ = Waiting::None;
  QList<int> buttons_;
  std::optional<QJsonObject> answer_;
  bool cancelled_ = false;
  bool ended_ = false;
};

class PageWorker : public QObject {
  Q_OBJECT
 public:
  PageWorker(PageClass cls, const QString& programTitle);
  PageDialogs& dialogs() { return dialogs_; }

  // All three run on the page's thread.
  void open();
  void handle(const QJsonObject& message);
  void close();

 signals:
  void send(const QByteArray& message);
  void handled();
  void protocolError();
  void ended();

 private:
  void sendChanges(bool done);

  PageClass class_;
  PageDialogs dialogs_;
  std::unique_ptr<Document> page_;
};

class PageSession : public QObject {
  Q_OBJECT
 public:
  PageSession(std::unique_ptr<QWebSocket> socket, const PageClass& cls);
  ~PageSession() override;

  void start();
  // Closes the socket, runs the unload step and waits for the page's thread.
  void shutdown();

 signals:
  void finished(PageSession* session);

 private:
  void onMessage(const QString& message);
  void onBinary(const QByteArray&);
  void onDisconnected();
  void sendToPage(const QByteArray& message);
  void fail(QWebSocketProtocol::CloseCode code);

  std::unique_ptr<QWebSocket> socket_;
  QThread thread_;
  PageWorker* worker_;
  bool closing_ = false;
  int unhandled_ = 0;  // events sent to the page's thread and not yet finished
};

}  // namespace deskset::pages
