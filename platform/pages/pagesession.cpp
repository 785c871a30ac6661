/*
 * Runs one live page per socket connection on a thread of its own. PageSession owns the thread and
 * the worker; PageWorker, on the page's thread, does the handshake, builds the page, queues its
 * events and sends its changes back; PageDialogs lets a handler wait for a box's answer in a
 * nested event loop. That loop keeps delivering messages, so running_ guards against starting a
 * second handler and events wait in held_. The worker ends in finish(), which unloads the page and
 * stops the thread; that in turn makes the session report finished.
 */
#include "pagesession.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocketCorsAuthenticator>

namespace deskset::pages {

namespace {

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

QString iconName(MessageLook::Icon icon) {
  switch (icon) {
    case MessageLook::Critical: return QStringLiteral("critical");
    case MessageLook::Question: return QStringLiteral("question");
    case MessageLook::Exclamation: return QStringLiteral("exclamation");
    case MessageLook::Information: return QStringLiteral("information");
    default: return {};
  }
}

}  // namespace

// ---- PageDialogs ----

PageDialogs::PageDialogs(QString programTitle, std::function<void(const QJsonObject&)> show)
    : programTitle_(std::move(programTitle)), show_(std::move(show)) {}

QJsonObject PageDialogs::wait(Waiting kind, const QJsonObject& box) {
  // Once the page is closing or ended, boxes return empty at once, so a handler that asks again
  // still comes to its end.
  if (cancelled_ || ended_) return {};
  waiting_ = kind;
  answer_.reset();
  show_(box);
  QEventLoop loop;
  loop_ = &loop;
  // If the wait was cancelled while show_ ran, there was no loop to quit yet, and entering one now
  // would never end.
  if (!answer_ && !cancelled_) loop.exec();
  loop_ = nullptr;
  waiting_ = Waiting::None;
  QJsonObject a = answer_.value_or(QJsonObject{});
  answer_.reset();
  return a;
}

int PageDialogs::messageBox(const QString& text, int style, const QString& title) {
  const MessageLook look = messageLook(style);
  buttons_.clear();
  QJsonArray buttons;
  for (const MessageLook::Button& b : look.buttons) {
    buttons_ << b.answer;
    buttons.append(QJsonObject{{QStringLiteral("label"), b.label},
                               {QStringLiteral("value"), b.answer},
                               {QStringLiteral("default"), b.answer == look.defaultAnswer}});
  }
  const QJsonObject a = wait(Waiting::Message,
                             {{QStringLiteral("type"), QStringLiteral("dialog")},
                              {QStringLiteral("kind"), QStringLiteral("message")},
                              {QStringLiteral("text"), text},
                              {QStringLiteral("title"), title.isEmpty() ? programTitle_ : title},
                              {QStringLiteral("icon"), iconName(look.icon)},
                              {QStringLiteral("buttons"), buttons}});
  // A cancelled wait has no "button" and counts as Cancel, even if the box offered no such button.
  return a.contains(QStringLiteral("button")) ? a.value(QStringLiteral("button")).toInt() : int(AnswerCancel);
}

QString PageDialogs::inputBox(const QString& prompt, const QString& title) {
  const QJsonObject a = wait(Waiting::Input, {{QStringLiteral("type"), QStringLiteral("dialog")},
                                              {QStringLiteral("kind"), QStringLiteral("input")},
                                              {QStringLiteral("text"), prompt},
                                              {QStringLiteral("title"), title.isEmpty() ? programTitle_ : title}});
  return a.value(QStringLiteral("text")).toString();
}

void PageDialogs::endProgram(int) {
  // The call returns to its handler, which runs on to its end; later boxes return empty and later
  // events are ignored.
  ended_ = true;
  show_({{QStringLiteral("type"), QStringLiteral("end")}});
}

// Called from onMessage while wait() is still on the stack; false makes the caller close the
// socket. That covers a second answer before the loop has left, an answer with no box open, and a
// button that was not offered.
bool PageDialogs::answer(const QJsonObject& message) {
  if (answer_) return false;
  if (waiting_ == Waiting::Message) {
    const QJsonValue b = message.value(QStringLiteral("button"));
    if (!b.isDouble() || !buttons_.contains(b.toInt())) return false;
    answer_ = QJsonObject{{QStringLiteral("button"), b.toInt()}};
  } else if (waiting_ == Waiting::Input) {
    const QJsonValue t = message.value(QStringLiteral("text"));
    if (message.value(QStringLiteral("cancel")).toBool()) {
      answer_ = QJsonObject{{QStringLiteral("text"), QString()}};
    } else if (t.isString()) {
      answer_ = QJsonObject{{QStringLiteral("text"), t.toString()}};
    } else {
      return false;
    }
  } else {
    return false;
  }
  if (loop_) loop_->quit();
  return true;
}

void PageDialogs::cancel() {
  cancelled_ = true;
  if (loop_) loop_->quit();
}

// ---- PageWorker ----

PageWorker::PageWorker(QTcpSocket* connection, const PageServer& server)
    : server_(server),
      connection_(connection),
      handshake_(QStringLiteral("deskset pages"), QWebSocketServer::NonSecureMode),
      dialogs_(QString(), [this](const QJsonObject& box) {
        const bool end = box.value(QStringLiteral("type")) == QStringLiteral("end");
        // Whatever the handler changed so far is on the page before the box.
        if (!end) sendChanges(false);
        send(box);
        // Closing comes after the message because send() drops everything once closing_ is set.
        if (end) shutdown(QWebSocketProtocol::CloseCodeNormal);
      }) {
  // moveToThread carries children along, so the handshake server has to be one, like the
  // connection.
  handshake_.setParent(this);
  connection_->setParent(this);
  // Only our own pages may open a page instance: refused before the handshake.
  connect(&handshake_, &QWebSocketServer::originAuthenticationRequired, this,
          [this](QWebSocketCorsAuthenticator* auth) { auth->setAllowed(server_.originAllowed(auth->origin())); });
  connect(&handshake_, &QWebSocketServer::newConnection, this, &PageWorker::accept);
  // A connection that ends before a page opens on it ends the page's thread.
  connect(connection_, &QObject::destroyed, this, [this] {
    connection_ = nullptr;
    if (!socket_) finish();
  });
  connect(connection_, &QTcpSocket::disconnected, this, [this] {
    if (!socket_) finish();
  });
}

PageWorker::~PageWorker() {
  if (socket_) socket_->setParent(nullptr);  // the unique_ptr deletes it
}

void PageWorker::start() { handshake_.handleConnection(connection_); }

void PageWorker::accept() {
  std::unique_ptr<QWebSocket> socket(handshake_.nextPendingConnection());
  if (!socket || socket_) return;
  const PageClass* cls = server_.pageClass(socket->requestUrl().path());
  // The handshake checked the origin but not the path; a path without a page class is turned away
  // here.
  if (!server_.originAllowed(socket->origin()) || !cls) {
    socket->close(QWebSocketProtocol::CloseCodePolicyViolated);
    socket.release()->deleteLater();
    return finish();
  }
  socket_ = std::move(socket);
  socket_->setParent(this);
  class_ = *cls;
  dialogs_.setProgramTitle(class_.programTitle);
  socket_->setMaxAllowedIncomingMessageSize(PageServer::kMaxMessage);
  socket_->setMaxAllowedIncomingFrameSize(PageServer::kMaxMessage);
  connect(socket_.get(), &QWebSocket::textMessageReceived, this, &PageWorker::onMessage);
  connect(socket_.get(), &QWebSocket::binaryMessageReceived, this,
          [this] { shutdown(QWebSocketProtocol::CloseCodeDatatypeNotSupported); });
  connect(socket_.get(), &QWebSocket::disconnected, this, &PageWorker::onDisconnected);
  // Handlers run from this thread's own loop, never inside a socket's signal:
  // a socket does not signal again while a slot of its signal runs, so a box
  // waited for there would never see its answer.
  QMetaObject::invokeMethod(this, &PageWorker::open, Qt::QueuedConnection);
}

void PageWorker::send(const QJsonObject& message) {
  if (!closing_ && socket_ && socket_->isValid()) socket_->sendTextMessage(QString::fromUtf8(json(message)));
}

void PageWorker::sendChanges(bool done) {
  // The page is still null while its create function runs, so a box shown from there goes out
  // alone.
  if (!page_) return;
  // With done set the message goes out even without changes, since it marks the end of a load or
  // an event.
  if (!done && !page_->hasChanges()) return;
  send({{QStringLiteral("type"), QStringLiteral("apply")},
        {QStringLiteral("changes"), page_->takeChanges()},
        {QStringLiteral("done"), done}});
}

void PageWorker::open() {
  if (closing_) return finish();
  // Set during create and load too, so events that arrive while a box waits there stay in held_
  // until runHeld below.
  running_ = true;
  page_ = class_.create(dialogs_);
  page_->load();
  sendChanges(true);
  running_ = false;
  runHeld();
}

// Runs inside the socket's signal, also while a handler waits for a box. Answers go straight to
// that box; events are only queued. With 64 held, the next one closes the socket.
void PageWorker::onMessage(const QString& text) {
  if (closing_) return;
  if (text.size() > PageServer::kMaxMessage) return shutdown(QWebSocketProtocol::CloseCodeTooMuchData);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return shutdown(QWebSocketProtocol::CloseCodeProtocolError);
  const QJsonObject message = doc.object();
  const QString type = message.value(QStringLiteral("type")).toString();
  if (type == QStringLiteral("event")) {
    if (static_cast<int>(held_.size()) >= PageServer::kMaxHeldEvents)
      return shutdown(QWebSocketProtocol::CloseCodePolicyViolated);
    held_.push_back(message);
    if (!running_) QMetaObject::invokeMethod(this, &PageWorker::runHeld, Qt::QueuedConnection);
  } else if (type == QStringLiteral("answer")) {
    if (!dialogs_.answer(message)) shutdown(QWebSocketProtocol::CloseCodeProtocolError);
  } else {
    shutdown(QWebSocketProtocol::CloseCodeProtocolError);
  }
}

void PageWorker::runHeld() {
  if (running_) return;  // the running handler's caller goes on with them
  running_ = true;
  while (!closing_ && !held_.empty()) {
    // Taken out before handling, because a box in the handler lets new events in and a disconnect
    // clears the queue.
    const QJsonObject message = std::move(held_.front());
    held_.pop_front();
    if (!handle(message)) shutdown(QWebSocketProtocol::CloseCodeProtocolError);
  }
  running_ = false;
  // A close during the handler left finish() to this point, when the handler is off the stack.
  if (closing_) finish();
}

bool PageWorker::handle(const QJsonObject& message) {
  if (!page_ || dialogs_.ended()) return true;
  const QJsonValue values = message.value(QStringLiteral("values"));
  // Values go in before the dispatch, so that the handler works with the current ones. Missing
  // values count as none; anything else that is not an object is a protocol error.
  if ((!values.isUndefined() && !values.isObject()) || !page_->takeValues(values.toObject()) ||
      !page_->dispatch(message.value(QStringLiteral("id")).toString(),
                       message.value(QStringLiteral("event")).toString(),
                       message.value(QStringLiteral("arg")).toString()))
    return false;
  sendChanges(true);
  return true;
}

void PageWorker::shutdown(QWebSocketProtocol::CloseCode code) {
  if (closing_ || !socket_) return;
  socket_->close(code);
  onDisconnected();
}

// Reached from the socket's signal and from shutdown(); only the first call counts. finish() is
// queued so that the page does not unload inside a signal of its socket; with a handler running,
// runHeld calls it instead.
void PageWorker::onDisconnected() {
  if (closing_) return;
  closing_ = true;
  held_.clear();
  dialogs_.cancel();
  // A handler on the stack finishes first (its boxes now answer Cancel).
  if (!running_) QMetaObject::invokeMethod(this, &PageWorker::finish, Qt::QueuedConnection);
}

void PageWorker::finish() {
  if (finished_) return;
  finished_ = true;
  if (page_) {
    // With a page open, closing_ is set and the dialogs are cancelled by now, so a box shown by
    // unload returns at once and nothing more is sent.
    page_->unload();
    page_.reset();  // its data controls go on the thread that made them
  }
  if (socket_) {
    socket_->disconnect(this);
    socket_->abort();
    socket_->setParent(nullptr);
    socket_.release()->deleteLater();  // on this thread, as it ends
  }
  thread()->quit();
}

// ---- PageSession ----

PageSession::PageSession(QTcpSocket* connection, const PageServer& server) {
  connection->setParent(nullptr);
  // The worker gets no parent, since Qt does not move an object that has one; the destructor
  // deletes it.
  worker_ = new PageWorker(connection, server);
  worker_->moveToThread(&thread_);  // with the connection, its child
  // With this as context the lambda runs on the session's thread, not on the one that ends.
  connect(&thread_, &QThread::finished, this, [this] { emit finished(this); });
}

PageSession::~PageSession() {
  // The worker may be deleted from here only once its thread has stopped.
  shutdown();
  delete worker_;
}

void PageSession::start() {
  thread_.start();
  QMetaObject::invokeMethod(worker_, &PageWorker::start, Qt::QueuedConnection);
}

void PageSession::shutdown() {
  if (!thread_.isRunning()) return;
  // The nested loop of a waiting box takes this call too: the box answers Cancel, the handler
  // returns, and the page unloads before wait() comes back.
  QMetaObject::invokeMethod(
      worker_, [w = worker_] { w->shutdown(QWebSocketProtocol::CloseCodeGoingAway); }, Qt::QueuedConnection);
  thread_.wait();
}

}  // namespace deskset::pages
