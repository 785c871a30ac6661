/*
 * Shows modal Qt boxes for numeric style codes and ends the program on request. A style goes
 * through messageLook, which splits it into buttons, icon and default answer; messageBox turns
 * those into Qt's own values and the pressed button back into an answer code. Both input boxes
 * share askText and differ only in whether typing is hidden.
 */
#include "dialogs.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QThread>
#include <QWidget>
#include <cstdlib>

namespace deskset {

namespace {

QMessageBox::StandardButton standardButton(int answer) {
  switch (answer) {
    case AnswerCancel: return QMessageBox::Cancel;
    case AnswerAbort: return QMessageBox::Abort;
    case AnswerRetry: return QMessageBox::Retry;
    case AnswerIgnore: return QMessageBox::Ignore;
    case AnswerYes: return QMessageBox::Yes;
    case AnswerNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon boxIcon(MessageLook::Icon icon) {
  switch (icon) {
    case MessageLook::Critical: return QMessageBox::Critical;
    case MessageLook::Question: return QMessageBox::Question;
    case MessageLook::Exclamation: return QMessageBox::Warning;
    case MessageLook::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

}  // namespace

QtDialogs::QtDialogs(QString programTitle) : programTitle_(std::move(programTitle)) {}

// The style is three bit fields added together, each masked out on its own. 35 is 32 + 3: a
// question icon with Yes, No and Cancel, and the first button as default. An unlisted button or
// icon value falls back to OK alone or to no icon.
MessageLook messageLook(int style) {
  using B = MessageLook::Button;
  const B ok{QStringLiteral("OK"), AnswerOk}, cancel{QStringLiteral("Cancel"), AnswerCancel},
      abort{QStringLiteral("Abort"), AnswerAbort}, retry{QStringLiteral("Retry"), AnswerRetry},
      ignore{QStringLiteral("Ignore"), AnswerIgnore}, yes{QStringLiteral("Yes"), AnswerYes},
      no{QStringLiteral("No"), AnswerNo};
  MessageLook look;
  switch (style & 0x0f) {
    case 1: look.buttons = {ok, cancel}; break;
    case 2: look.buttons = {abort, retry, ignore}; break;
    case 3: look.buttons = {yes, no, cancel}; break;
    case 4: look.buttons = {yes, no}; break;
    case 5: look.buttons = {retry, cancel}; break;
    default: look.buttons = {ok}; break;
  }
  switch (style & 0x70) {
    case 16: look.icon = MessageLook::Critical; break;
    case 32: look.icon = MessageLook::Question; break;
    case 48: look.icon = MessageLook::Exclamation; break;
    case 64: look.icon = MessageLook::Information; break;
    default: look.icon = MessageLook::NoIcon; break;
  }
  // Gives 0 to 3 as an index into the buttons. 260 is 256 + 4, so index 1 of Yes/No makes No the
  // default; 516 asks for index 2, which that pair lacks, and falls back to Yes.
  const int which = (style & 0x300) >> 8;
  look.defaultAnswer = look.buttons.value(which < look.buttons.size() ? which : 0).answer;
  return look;
}

int QtDialogs::messageBox(const QString& text, int style, const QString& title) {
  const MessageLook look = messageLook(style);
  QMessageBox::StandardButtons buttons;
  for (const MessageLook::Button& b : look.buttons) buttons |= standardButton(b.answer);
  QMessageBox box(boxIcon(look.icon), title.isEmpty() ? programTitle_ : title, text, buttons,
                  QApplication::activeWindow());
  box.setDefaultButton(standardButton(look.defaultAnswer));
  if (buttons.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
  const int pressed = box.exec();
  // exec() returns Qt's button value, not an answer code, so the same mapping is run again over
  // the offered buttons to find the match.
  for (const MessageLook::Button& b : look.buttons)
    if (pressed == standardButton(b.answer)) return b.answer;
  return AnswerCancel;  // Escape or the close button
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title) { return askText(prompt, title, false); }

QString QtDialogs::secretInputBox(const QString& prompt, const QString& title) { return askText(prompt, title, true); }

QString QtDialogs::askText(const QString& prompt, const QString& title, bool secret) {
  QInputDialog box(QApplication::activeWindow());
  box.setWindowTitle(title.isEmpty() ? programTitle_ : title);
  box.setLabelText(prompt);
  box.setTextValue(QString());
  if (secret) box.setTextEchoMode(QLineEdit::Password);
  // Cancel and an accepted empty line both reach the caller as empty text, so the two cannot be
  // told apart.
  if (box.exec() != QDialog::Accepted) return {};
  return box.textValue();
}

void QtDialogs::endProgram(int status) {
  // Ending stops the program at once: no window gets a say.
  const auto windows = QApplication::topLevelWidgets();
  // Hiding sends no close event, so a window's close handler cannot refuse or ask a question.
  for (QWidget* w : windows) w->hide();
  if (QThread::currentThread()->loopLevel() > 0) {
    // This only tells the running event loops to finish and then returns here, which is why the
    // caller has to leave its step by itself. With no loop running it would have no effect, hence
    // the direct exit below.
    QCoreApplication::exit(status);
  } else {
    std::exit(status);
  }
}

}  // namespace deskset
