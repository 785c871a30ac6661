#pragma once
// Message boxes, input boxes and the end of the program, behind one interface,
// so that every screen can be driven by a script in tests and by a browser page.
#include <QList>
#include <QString>

class QWidget;

namespace deskset {

// Message box style codes the screens use.
enum MessageStyle : int {
  StyleOk = 0,
  StyleYesNoCancelQuestion = 35,
  StyleOkExclamation = 48,
  StyleOkCancelExclamation = 49,
  StyleYesNoExclamation = 52,
  StyleOkInformation = 64,
};

// Answers a message box returns.
enum Answer : int {
  AnswerOk = 1,
  AnswerCancel = 2,
  AnswerAbort = 3,
  AnswerRetry = 4,
  AnswerIgnore = 5,
  AnswerYes = 6,
  AnswerNo = 7
};

// How a style code shows: its buttons in order with the answer each gives,
// the default one and the icon. Desktop and page boxes both read it, so a
// style looks the same wherever it is shown.
struct MessageLook {
  enum Icon { NoIcon, Critical, Question, Exclamation, Information };
  struct Button {
    QString label;
    int answer;
  };
  Icon icon = NoIcon;
  QList<Button> buttons;
  int defaultAnswer = AnswerOk;
};
// Buttons from the low bits (0 OK ... 5 Retry/Cancel), the icon from 16, 32,
// 48 or 64, the default button from 256 (second) or 512 (third).
MessageLook messageLook(int style);

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // Shows a modal message box; an empty title shows the program's title.
  virtual int messageBox(const QString& text, int style, const QString& title = {}) = 0;
  // Shows a modal one-line prompt with no default text; Cancel gives empty text.
  virtual QString inputBox(const QString& prompt, const QString& title) = 0;
  // The same prompt for a password. Forms that can hide what is typed do so;
  // the others show their plain input box.
  virtual QString secretInputBox(const QString& prompt, const QString& title) { return inputBox(prompt, title); }
  // Ends the program at once with the given exit status. The caller returns
  // straight after: nothing more of its step may run.
  virtual void endProgram(int status = 0) = 0;
};

// The desktop form: QMessageBox and QInputDialog over the active window.
class QtDialogs : public Dialogs {
 public:
  explicit QtDialogs(QString programTitle);
  int messageBox(const QString& text, int style, const QString& title = {}) override;
  QString inputBox(const QString& prompt, const QString& title) override;
  QString secretInputBox(const QString& prompt, const QString& title) override;
  void endProgram(int status = 0) override;

 private:
  QString askText(const QString& prompt, const QString& title, bool secret);
  QString programTitle_;
};

}  // namespace deskset
