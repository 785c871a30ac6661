#pragma once
// A Dialogs double for tests: records every box shown and returns queued answers.
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "dialogs.h"

namespace deskset::testing {

struct ShownBox {
  enum Kind { Message, Input } kind;
  QString text;   // message text or prompt
  int style = 0;  // message boxes only
  QString title;  // as passed; an empty title shows the program's title
  bool secret = false;  // an input box that hides what is typed
};

class ScriptedDialogs : public Dialogs {
 public:
  explicit ScriptedDialogs(QString programTitle = QStringLiteral("test"));

  // Answers for the next message boxes that offer a choice (styles 35, 49, 52).
  // A box with only OK answers OK by itself unless an answer is queued.
  void queueAnswer(int answer);
  // Texts for the next input boxes; an empty text stands for Cancel too.
  void queueInput(const QString& text);
  // Runs while a box is up, before it returns (to look at a screen mid-step).
  void onShow(std::function<void(const ShownBox&)> hook);

  int messageBox(const QString& text, int style, const QString& title = {}) override;
  QString inputBox(const QString& prompt, const QString& title) override;
  QString secretInputBox(const QString& prompt, const QString& title) override;
  void endProgram(int status = 0) override;

  const std::vector<ShownBox>& shown() const { return shown_; }
  // Texts of the boxes shown, in order, for compact assertions.
  QStringList texts() const;
  const ShownBox* last() const { return shown_.empty() ? nullptr : &shown_.back(); }
  void clear();

  bool ended() const { return ended_; }
  int endStatus() const { return endStatus_; }
  // Boxes that needed an answer and found none queued.
  int unanswered() const { return unanswered_; }
  const QString& programTitle() const { return programTitle_; }

 private:
  QString answerInput(const QString& prompt, const QString& title, bool secret);
  QString programTitle_;
  std::deque<int> answers_;
  std::deque<QString> inputs_;
  std::vector<ShownBox> shown_;
  std::function<void(const ShownBox&)> hook_;
  bool ended_ = false;
  int endStatus_ = 0;
  int unanswered_ = 0;
};

}  // namespace deskset::testing
