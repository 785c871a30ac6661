/*
 * Stands in for real dialogs in tests by recording each box and answering it from queues filled
 * beforehand. Message boxes and input boxes draw on separate queues, first in, first out, and a
 * box that needed an answer but found none is counted.
 */
#include "scripted_dialogs.h"

namespace deskset::testing {

ScriptedDialogs::ScriptedDialogs(QString programTitle) : programTitle_(std::move(programTitle)) {}

void ScriptedDialogs::queueAnswer(int answer) { answers_.push_back(answer); }
void ScriptedDialogs::queueInput(const QString& text) { inputs_.push_back(text); }
void ScriptedDialogs::onShow(std::function<void(const ShownBox&)> hook) { hook_ = std::move(hook); }

int ScriptedDialogs::messageBox(const QString& text, int style, const QString& title) {
  shown_.push_back({ShownBox::Message, text, style, title});
  // Runs before the queue is read, so the hook can still queue the answer for this very box.
  if (hook_) hook_(shown_.back());
  // Compares the whole style, so only 0, 48 and 64 count. Style 16 with nothing queued gives
  // AnswerCancel and adds to the unanswered count.
  const bool onlyOk = style == StyleOk || style == StyleOkExclamation || style == StyleOkInformation;
  if (!answers_.empty()) {
    const int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (onlyOk) return AnswerOk;
  ++unanswered_;
  return AnswerCancel;
}

QString ScriptedDialogs::inputBox(const QString& prompt, const QString& title) {
  return answerInput(prompt, title, false);
}

QString ScriptedDialogs::secretInputBox(const QString& prompt, const QString& title) {
  return answerInput(prompt, title, true);
}

QString ScriptedDialogs::answerInput(const QString& prompt, const QString& title, bool secret) {
  shown_.push_back({ShownBox::Input, prompt, 0, title, secret});
  if (hook_) hook_(shown_.back());
  if (inputs_.empty()) {
    ++unanswered_;
    return {};
  }
  QString t = inputs_.front();
  inputs_.pop_front();
  return t;
}

// Only records the call and returns, so a test can see what the caller does afterwards.
void ScriptedDialogs::endProgram(int status) {
  ended_ = true;
  endStatus_ = status;
}

QStringList ScriptedDialogs::texts() const {
  QStringList out;
  for (const auto& b : shown_) out << b.text;
  return out;
}

// Queued answers, the hook and the ended state stay as they are.
void ScriptedDialogs::clear() {
  shown_.clear();
  unanswered_ = 0;
}

}  // namespace deskset::testing
