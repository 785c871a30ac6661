#include "pagesession.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace deskset::pages {

namespace {

QByteArray json(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Compact); }

struct ButtonSet {
  QList<int> answers;
  QStringList labels;
};

ButtonSet buttonsFor(int style) {
  switch (style & 0x0f) {
    case 1: return {{AnswerOk, AnswerCancel}, {QStringLiteral("OK"), QStringLiteral("Cancel")}};
    case 2: return {{3, 4, 5}, {QStringLiteral("Abort"), QStringLiteral("Retry"), QStringLiteral("Ignore")}};
    case 3:
      return {{AnswerYes, AnswerNo, AnswerCancel},
              {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Cancel")}};
    case 4: return {{AnswerYes, AnswerNo}, {QStringLiteral("Yes"), QStringLiteral("No")}};
    case 5: return {{4, AnswerCancel}, {QStringLiteral("Retry"), QStringLiteral("Cancel")}};
    default: return {{AnswerOk}, {QStringLiteral("OK")}};
  }
}

QString iconFor(int style) {
  switch (style & 0xf0) {
    case 16: return QStringLiteral("critical");
    case 32: return QStringLiteral("question");
    case 48: return QStringLiteral("exclamation");
    case 64: return QStringLiteral("information");
    default: return {};
  }
}

}  // namespace

// ---- PageDialogs ----

PageDialogs::PageDialogs(QString programTitle, std::function<void(const QJsonObject&)> show)
    : programTitle_(std::move(programTitle)), show_(std::move(show)) {}

QJsonObject PageDialogs::wait(Waiting kind, const QJsonObject& box) {
  {
    std::lock_guard lock(mutex_);
    if (cancelled_ || ended_) return {};
    waiting_ = kind;
    answer_.reset();
  }
  show_(box);
  std::unique_lock lock(mutex_);
  answered_.wait(lock, [this] { return answer_.has_value() || cancelled_; });
  waiting_ = Waiting::None;
  QJsonObject a = answer_.value_or(QJsonObject{});
  answer_.reset();
  return a;
}

int PageDialogs::messageBox(const QString& text, int style, const QString& title) {
  const ButtonSet set = buttonsFor(style);
  {
    std::lock_guard lock(mutex_);
    buttons_ = set.answers;
  }
  QJsonArray buttons;
  for (int i = 0; i < set.answers.size(); ++i)
    buttons.append(QJsonObject{{QStringLiteral("label"), set.labels[i]}, {QStringLiteral("value"), set.answers[i]}});
  const QJsonObject a = wait(Waiting::Message,
                             {{QStringLiteral("type"), QStringLiteral("dialog")},
                              {QStringLiteral("kind"), QStringLiteral("message")},
                              {QStringLiteral("text"), text},
                              {QStringLiteral("title"), title.isEmpty() ? programTitle_ : title},
                              {QStringLiteral("icon"), iconFor(style)},
                              {QStringLiteral("buttons"), buttons}});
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
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
  }
  show_({{QStringLiteral("type"), QStringLiteral("end")}});
}

bool PageDialogs::answer(const QJsonObject& message) {
  std::lock_guard lock(mutex_);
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
  answered_.notify_all();
  return true;
}

void PageDialogs::cancel() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  answered_.notify_all();
}

bool PageDialogs::ended() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

// ---- PageWorker ----

PageWorker::PageWorker(PageClass cls, const QString& programTitle)
    : class_(std::move(cls)), dialogs_(programTitle, [this](const QJsonObject& box) {
        // Whatever the handler changed so far is on the page before the box.
        if (box.value(QStringLiteral("type")) != QStringLiteral("end")) sendChanges(false);
        emit send(json(box));
        if (box.value(QStringLiteral("type")) == QStringLiteral("end")) emit ended();
      }) {}

void PageWorker::sendChanges(bool done) {
  if (!page_) return;
  if (!done && !page_->hasChanges()) return;
  emit send(json({{QStringLiteral("type"), QStringLiteral("apply")},
                  {QStringLiteral("changes"), page_->takeChanges()},
                  {QStringLiteral("done"), done}}));
}

void PageWorker::open() {
  page_ = class_.create(dialogs_);
  page_->load();
  sendChanges(true);
}

void PageWorker::handle(const QJsonObject& message) {
  struct Finished {
    PageWorker* w;
    ~Finished() { emit w->handled(); }
  } finished{this};
  if (!page_ || dialogs_.ended()) return;
  const QJsonValue values = message.value(QStringLiteral("values"));
  if ((!values.isUndefined() && !values.isObject()) || !page_->takeValues(values.toObject()) ||
      !page_->dispatch(message.value(QStringLiteral("id")).toString(),
                       message.value(QStringLiteral("event")).toString(),
                       message.value(QStringLiteral("arg")).toString())) {
    emit protocolError();
    return;
  }
  sendChanges(true);
}

void PageWorker::close() {
  if (page_) {
    page_->unload();
    page_.reset();  // its data controls go on the thread that made them
  }
  thread()->quit();
}

// ---- PageSession ----

PageSession::PageSession(std::unique_ptr<QWebSocket> socket, const PageClass& cls)
    : socket_(std::move(socket)),
      worker_(new PageWorker(cls, cls.programTitle)) {
  socket_->setMaxAllowedIncomingMessageSize(PageServer::kMaxMessage);
  socket_->setMaxAllowedIncomingFrameSize(PageServer::kMaxMessage);
  worker_->moveToThread(&thread_);
  connect(worker_, &PageWorker::send, this, &PageSession::sendToPage);
  connect(worker_, &PageWorker::handled, this, [this] { --unhandled_; });
  connect(worker_, &PageWorker::protocolError, this,
          [this] { fail(QWebSocketProtocol::CloseCodeProtocolError); });
  connect(worker_, &PageWorker::ended, this, [this] { fail(QWebSocketProtocol::CloseCodeNormal); });
  connect(socket_.get(), &QWebSocket::textMessageReceived, this, &PageSession::onMessage);
  connect(socket_.get(), &QWebSocket::binaryMessageReceived, this, &PageSession::onBinary);
  connect(socket_.get(), &QWebSocket::disconnected, this, &PageSession::onDisconnected);
  connect(&thread_, &QThread::finished, this, [this] { emit finished(this); });
}

PageSession::~PageSession() {
  shutdown();
  delete worker_;
}

void PageSession::start() {
  thread_.start();
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->open(); }, Qt::QueuedConnection);
}

void PageSession::sendToPage(const QByteArray& message) {
  if (!closing_ && socket_->isValid()) socket_->sendTextMessage(QString::fromUtf8(message));
}

void PageSession::onMessage(const QString& text) {
  if (closing_) return;
  if (text.size() > PageServer::kMaxMessage) return fail(QWebSocketProtocol::CloseCodeTooMuchData);
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return fail(QWebSocketProtocol::CloseCodeProtocolError);
  const QJsonObject message = doc.object();
  const QString type = message.value(QStringLiteral("type")).toString();
  if (type == QStringLiteral("event")) {
    if (++unhandled_ > PageServer::kMaxHeldEvents + 1) return fail(QWebSocketProtocol::CloseCodePolicyViolated);
    QMetaObject::invokeMethod(worker_, [w = worker_, message] { w->handle(message); }, Qt::QueuedConnection);
  } else if (type == QStringLiteral("answer")) {
    if (!worker_->dialogs().answer(message)) fail(QWebSocketProtocol::CloseCodeProtocolError);
  } else {
    fail(QWebSocketProtocol::CloseCodeProtocolError);
  }
}

void PageSession::onBinary(const QByteArray&) { fail(QWebSocketProtocol::CloseCodeDatatypeNotSupported); }

void PageSession::fail(QWebSocketProtocol::CloseCode code) {
  if (closing_) return;
  socket_->close(code);
  onDisconnected();
}

void PageSession::onDisconnected() {
  if (closing_) return;
  closing_ = true;
  worker_->dialogs().cancel();
  QMetaObject::invokeMethod(worker_, [w = worker_] { w->close(); }, Qt::QueuedConnection);
}

void PageSession::shutdown() {
  if (!thread_.isRunning()) return;
  if (!closing_) {
    socket_->close(QWebSocketProtocol::CloseCodeGoingAway);
    onDisconnected();
  }
  thread_.wait();
}

}  // namespace deskset::pages
