/*
 * Runs one page from its queued open() to its unload, on the event loop of the thread that
 * PageSession starts. Socket messages are parsed in onMessage(), events are held in a queue, and
 * runHeld() takes them one by one and sends back what each changed. A box inside a handler spins a
 * nested event loop, so the thread still reads the socket while running_ keeps a second handler
 * from starting. Closing goes through shutdown(), which cancels boxes, then finish(), which
 * unloads the page; the thread quits once the page is finished and the socket has closed, in
 * either order.
 */
#include "pagesession.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

#include "sqlitememory.h"

namespace deskset::pages {

namespace {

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

// Returns an empty object for a cancelled box, which the callers turn into AnswerCancel or an
// empty text. Once cancelled or ended, it returns at once without showing anything. The kind and
// the old answer are set before show_, so that answer() judges a reply against this box.
QJsonObject PageDialogs::wait(Waiting kind, const QJsonObject& box) {
  if (cancelled_ || ended_) return {};
  waiting_ = kind;
  answer_.reset();
  show_(box);
  QEventLoop loop;
  loop_ = &loop;
  // An answer or cancel that arrives during show_ finds loop_ still null and has nothing to quit;
  // entering the loop after that would wait for a wake-up that has already passed.
  if (!answer_ && !cancelled_) loop.exec();
  // The loop is a local of this call, so the pointer must be cleared before it dies, or a later
  // cancel() would quit a destroyed object.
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
  return a.contains(QStringLiteral("button")) ? a.value(QStringLiteral("button")).toInt() : int(AnswerCancel);
}

QString PageDialogs::inputBox(const QString& prompt, const QString& title) {
  const QJsonObject a = wait(Waiting::Input, {{QStringLiteral("type"), QStringLiteral("dialog")},
                                              {QStringLiteral("kind"), QStringLiteral("input")},
                                              {QStringLiteral("text"), prompt},
                                              {QStringLiteral("title"), title.isEmpty() ? programTitle_ : title}});
  return a.value(QStringLiteral("text")).toString();
}

// The status is ignored. With ended_ set, handle() drops further events and wait() returns at
// once, so the rest of the running handler can put up no more boxes.
void PageDialogs::endProgram(int) {
  ended_ = true;
  show_({{QStringLiteral("type"), QStringLiteral("end")}});
}

bool PageDialogs::answer(const QJsonObject& message) {
  if (answer_) return false;
  if (waiting_ == Waiting::Message) {
    const QJsonValue b = message.value(QStringLiteral("button"));
    // Only a value this box offered is taken: with buttons 6 and 7, a 2 is refused, and so is 6.5,
    // which toInt() turns into 0. The refusal makes onMessage() close the socket.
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

namespace {

constexpr int kStyleOkCritical = 16;
const QString kFaultText = QStringLiteral(
    "Something went wrong inside the program, so this step was not finished. The page goes on working, and what "
    "you typed is still here.");

}  // namespace

PageWorker::PageWorker(const Handshake& handshake, const PageClass& cls)
    : class_(cls),
      stream_(handshake.socket, handshake.early, PageServer::kMaxMessage, PageServer::kMaxPending),
      dialogs_(cls.programTitle, [this](const QJsonObject& box) {
        const bool end = box.value(QStringLiteral("type")) == QStringLiteral("end");
        // Whatever the handler changed so far is on the page before the box.
        if (!end) sendChanges(false);
        // The end message must go before shutdown(), because send() drops everything once closing_
        // is set.
        send(box);
        if (end) shutdown(SocketStream::Normal);
      }) {
  connect(&stream_, &SocketStream::textReceived, this, &PageWorker::onMessage);
  connect(&stream_, &SocketStream::closed, this, &PageWorker::onClosed);
}

PageWorker::~PageWorker() { finish(); }

void PageWorker::start() {
  // Handlers run from this thread's own loop, never inside the socket's
  // signal, so that a box waited for there still reads its answer.
  QMetaObject::invokeMethod(this, &PageWorker::open, Qt::QueuedConnection);
}

void PageWorker::send(const QJsonObject& message) {
  if (!closing_) stream_.sendText(QJsonDocument(message).toJson(QJsonDocument::Compact));
}

// With done false, this sends only if there are changes, as before a box. With done true it sends
// even an empty list, {"type":"apply","changes":[],"done":true}, because the message also marks
// the end of the step.
void PageWorker::sendChanges(bool done) {
  if (!done && (!page_ || !page_->hasChanges())) return;
  // The one message of every step, written as it goes out.
  const QByteArray changes = page_ ? page_->takeChangesJson() : QByteArray("[]");
  if (!closing_)
    stream_.sendText("{\"type\":\"apply\",\"changes\":" + changes + (done ? ",\"done\":true}" : ",\"done\":false}"));
}

// Waits for the user to dismiss the box, so the nested loop runs here too. When the page is
// already closing, as in its unload, the dialogs are cancelled and the box returns at once.
void PageWorker::fault(const char* what) {
  std::fprintf(stderr, "%s: a step of %s failed: %s\n", qPrintable(QCoreApplication::applicationName()),
               qPrintable(class_.file), what ? what : "an exception of no known type");
  std::fflush(stderr);
  dialogs_.messageBox(kFaultText, kStyleOkCritical);
}

void PageWorker::open() {
  if (closing_) return finish();
  // Set during the load step too: events that arrive while a box is up are held, and a shutdown
  // leaves finish() to the runHeld() call at the end.
  running_ = true;
  try {
    page_ = class_.create(dialogs_);
    page_->load();
  } catch (const std::exception& e) {
    fault(e.what());
  } catch (...) {
    fault(nullptr);
  }
  sendChanges(true);
  running_ = false;
  releaseSqliteCaches();
  // A page that could not be built has nothing to offer its user.
  if (!page_) shutdown(SocketStream::GoingAway);
  runHeld();
}

void PageWorker::onMessage(const QByteArray& utf8) {
  if (closing_) return;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject()) return shutdown(SocketStream::ProtocolError);
  const QJsonObject message = doc.object();
  const QString type = message.value(QStringLiteral("type")).toString();
  // Values skip the queue only when nothing runs and nothing is held; otherwise they would
  // overtake an earlier event and change what its handler sees.
  if (type == QStringLiteral("values") && !running_ && held_.empty() && page_) {
    // Long texts come ahead of their event, each on its own: taken at once.
    const QJsonValue values = message.value(QStringLiteral("values"));
    if (!values.isObject() || !page_->takeValues(values.toObject())) shutdown(SocketStream::ProtocolError);
  } else if (type == QStringLiteral("event") || type == QStringLiteral("values")) {
    // The event being handled has already left the queue and does not count. With 64 held, the
    // next one closes the socket; by size, two messages of 4 MiB just fit and one more byte does
    // not.
    if (static_cast<int>(held_.size()) >= PageServer::kMaxHeldEvents ||
        heldBytes_ + utf8.size() > PageServer::kMaxHeldBytes)
      return shutdown(SocketStream::PolicyViolated);
    held_.push_back({message, utf8.size()});
    heldBytes_ += utf8.size();
    if (!running_) QMetaObject::invokeMethod(this, &PageWorker::runHeld, Qt::QueuedConnection);
  } else if (type == QStringLiteral("answer")) {
    if (!dialogs_.answer(message)) shutdown(SocketStream::ProtocolError);
  } else {
    shutdown(SocketStream::ProtocolError);
  }
}

void PageWorker::runHeld() {
  if (running_) return;  // the running handler's caller goes on with them
  running_ = true;
  while (!closing_ && !held_.empty()) {
    // Moved out and uncounted before it is handled, because a box in the handler lets onMessage()
    // append to held_ and shutdown() clear it and zero heldBytes_. A reference would dangle, and a
    // later subtraction would leave the count negative.
    const Held next = std::move(held_.front());
    held_.pop_front();
    heldBytes_ -= next.bytes;
    if (!handle(next.message)) shutdown(SocketStream::ProtocolError);
  }
  running_ = false;
  // The page waits for its user now.
  releaseSqliteCaches();
  // A shutdown() during a handler queues no finish(), so it is made up for here.
  if (closing_) finish();
}

bool PageWorker::handle(const QJsonObject& message) {
  if (!page_ || dialogs_.ended()) return true;
  const QJsonValue values = message.value(QStringLiteral("values"));
  // Values go in before the event is dispatched, so the handler sees what the user typed. A
  // message without values passes as an empty object; any other type is refused.
  if ((!values.isUndefined() && !values.isObject()) || !page_->takeValues(values.toObject())) return false;
  if (message.value(QStringLiteral("type")) == QStringLiteral("values")) return true;
  bool known = true;
  try {
    known = page_->dispatch(message.value(QStringLiteral("id")).toString(),
                            message.value(QStringLiteral("event")).toString(),
                            message.value(QStringLiteral("arg")).toString());
  } catch (const std::exception& e) {
    fault(e.what());
  } catch (...) {
    fault(nullptr);
  }
  // An exception leaves known true, so a failed step still sends its changes and its done mark;
  // only an event the page does not recognise is a protocol error.
  if (!known) return false;
  sendChanges(true);
  return true;
}

// May be called repeatedly: the flags and queue change only the first time, and a second queued
// finish() does not unload again. closing_ is set before the stream closes, so onClosed() does not
// start another shutdown.
void PageWorker::shutdown(SocketStream::Code code) {
  if (!closing_) {
    closing_ = true;
    held_.clear();
    heldBytes_ = 0;
    dialogs_.cancel();
  }
  stream_.close(code);
  // A handler on the stack finishes first (its boxes now answer Cancel).
  if (!running_) QMetaObject::invokeMethod(this, &PageWorker::finish, Qt::QueuedConnection);
}

void PageWorker::onClosed() {
  streamClosed_ = true;
  if (closing_) {
    if (finished_) QThread::currentThread()->quit();
    return;
  }
  shutdown(SocketStream::GoingAway);
}

void PageWorker::finish() {
  if (!finished_) {
    finished_ = true;
    if (page_) {
      try {
        page_->unload();
      } catch (const std::exception& e) {
        fault(e.what());
      } catch (...) {
        fault(nullptr);
      }
      page_.reset();  // its data controls go on the thread that made them
    }
  }
  // The thread ends once the socket has closed too, after its closing
  // handshake or its linger.
  if (streamClosed_) QThread::currentThread()->quit();
}

// ---- PageSession ----

PageSession::PageSession(Handshake handshake, PageClass cls, PageDoor& door)
    : handshake_(std::move(handshake)), class_(std::move(cls)), door_(door) {}

// Waiting here keeps the handshake, mutex and class alive until run() has returned. For a thread
// that never started, wait() returns at once.
PageSession::~PageSession() {
  shutdown();
  wait();
}

void PageSession::run() {
  {
    PageWorker worker(handshake_, class_);
    {
      QMutexLocker lock(&mutex_);
      worker_ = &worker;
      // A shutdown() that came before the worker existed could only leave stop_ behind; it is
      // acted on here.
      if (stop_) worker.shutdown(SocketStream::GoingAway);
    }
    worker.start();
    exec();
    QMutexLocker lock(&mutex_);
    worker_ = nullptr;
  }
  // Nothing of the page is left to use its socket.
  door_.release(handshake_.socket);
}

// Posts to the worker instead of calling it, since its state belongs to the page's thread; the
// nested loop of an open box runs the call too. The mutex keeps the worker alive while posting, as
// run() must take it to clear worker_ before the worker is destroyed.
void PageSession::shutdown() {
  QMutexLocker lock(&mutex_);
  stop_ = true;
  if (worker_)
    QMetaObject::invokeMethod(worker_, [w = worker_] { w->shutdown(SocketStream::GoingAway); }, Qt::QueuedConnection);
}

}  // namespace deskset::pages
