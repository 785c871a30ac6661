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

struct StyleLook {
  QMessageBox::Icon icon;
  QMessageBox::StandardButtons buttons;
  QMessageBox::StandardButton defaultButton;
};

StyleLook lookOf(int style) {
  switch (style) {
    case StyleYesNoCancelQuestion:
      return {QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
              QMessageBox::Yes};
    case StyleOkExclamation:
      return {QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok};
    case StyleOkCancelExclamation:
      return {QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    case StyleYesNoExclamation:
      return {QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes};
    case StyleOkInformation:
      return {QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok};
    default:
      return {QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok};
  }
}

int answerOf(int button) {
  switch (button) {
    case QMessageBox::Ok: return AnswerOk;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: return AnswerCancel;  // Escape or the close button
  }
}

}  // namespace

QtDialogs::QtDialogs(QString programTitle) : programTitle_(std::move(programTitle)) {}

int QtDialogs::messageBox(const QString& text, int style, const QString& title) {
  const StyleLook look = lookOf(style);
  QMessageBox box(look.icon, title.isEmpty() ? programTitle_ : title, text, look.buttons,
                  QApplication::activeWindow());
  box.setDefaultButton(look.defaultButton);
  if (look.buttons.testFlag(QMessageBox::Cancel)) box.setEscapeButton(QMessageBox::Cancel);
  return answerOf(box.exec());
}

QString QtDialogs::inputBox(const QString& prompt, const QString& title) { return askText(prompt, title, false); }

QString QtDialogs::secretInputBox(const QString& prompt, const QString& title) { return askText(prompt, title, true); }

QString QtDialogs::askText(const QString& prompt, const QString& title, bool secret) {
  QInputDialog box(QApplication::activeWindow());
  box.setWindowTitle(title.isEmpty() ? programTitle_ : title);
  box.setLabelText(prompt);
  box.setTextValue(QString());
  if (secret) box.setTextEchoMode(QLineEdit::Password);
  if (box.exec() != QDialog::Accepted) return {};
  return box.textValue();
}

void QtDialogs::endProgram(int status) {
  // Ending stops the program at once: no window gets a say.
  const auto windows = QApplication::topLevelWidgets();
  for (QWidget* w : windows) w->hide();
  if (QThread::currentThread()->loopLevel() > 0) {
    QCoreApplication::exit(status);
  } else {
    std::exit(status);
  }
}

}  // namespace deskset
