/*
 * Drives the Qt dialogs and the scripted ones through the same kinds of call. The Qt calls block
 * until their box closes, so a test first queues an action with whenBoxShows, which runs inside
 * the dialog's own event loop, reads the box and closes it. That action has to be queued before
 * each blocking call. Captured locals carry what it saw back to the test, which checks them once
 * the call has returned.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "dialogs.h"
#include "scripted_dialogs.h"

using namespace deskset;
using deskset::testing::ScriptedDialogs;

namespace {
// Runs `act` on the first modal box once it is up.
void whenBoxShows(std::function<void(QWidget*)> act) {
  // The zero timer fires once an event loop runs, which here is the one the modal box starts.
  // `act` is captured by copy because this function has returned by then.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    if (w) act(w);
  });
}
}  // namespace

TEST(QtDialogs, StyleCodesGiveTheirButtonsAndIcons) {
  // A style adds a choice of buttons to a choice of icon: 48, 49 and 52 all show the warning icon,
  // and 52, which is 48 + 4, brings Yes and No.
  const struct { int style; QMessageBox::Icon icon; QMessageBox::StandardButtons buttons; } cases[] = {
      {0, QMessageBox::NoIcon, QMessageBox::Ok},
      {35, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel},
      {48, QMessageBox::Warning, QMessageBox::Ok},
      {49, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel},
      {52, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No},
      {64, QMessageBox::Information, QMessageBox::Ok},
  };
  QtDialogs dialogs("Program");
  for (const auto& c : cases) {
    QMessageBox::Icon icon{};
    QMessageBox::StandardButtons buttons{};
    QString title;
    whenBoxShows([&](QWidget* w) {
      auto* box = qobject_cast<QMessageBox*>(w);
      ASSERT_NE(box, nullptr);
      // Everything is read before the click, since the click ends the box and lets messageBox
      // return.
      icon = box->icon();
      buttons = box->standardButtons();
      title = box->windowTitle();
      // The rows without an Ok button all have Yes, so there is a button to press in each case:
      // style 49 ends with AnswerOk, style 35 with AnswerYes.
      box->button(buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Yes)->click();
    });
    const int answer = dialogs.messageBox("text", c.style, "Title");
    EXPECT_EQ(icon, c.icon) << c.style;
    EXPECT_EQ(buttons, c.buttons) << c.style;
    EXPECT_EQ(title, "Title");
    EXPECT_EQ(answer, c.buttons.testFlag(QMessageBox::Ok) ? AnswerOk : AnswerYes) << c.style;
  }
}

TEST(QtDialogs, AnswersNoAndCancelAndUsesTheProgramTitle) {
  QtDialogs dialogs("quiz");
  QString title;
  whenBoxShows([&](QWidget* w) {
    auto* box = qobject_cast<QMessageBox*>(w);
    title = box->windowTitle();
    box->button(QMessageBox::No)->click();
  });
  // No title is passed, so the box must fall back on the name given to the constructor.
  EXPECT_EQ(dialogs.messageBox("Save?", 35), AnswerNo);
  EXPECT_EQ(title, "quiz");
  whenBoxShows([&](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::Cancel)->click(); });
  EXPECT_EQ(dialogs.messageBox("Save?", 35, "t"), AnswerCancel);
}

TEST(QtDialogs, InputBoxGivesTheTypedTextOrEmptyOnCancel) {
  QtDialogs dialogs("Program");
  QString prompt;
  whenBoxShows([&](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    prompt = box->labelText();
    EXPECT_TRUE(box->textValue().isEmpty());
    box->setTextValue("Asha");
    box->accept();
  });
  EXPECT_EQ(dialogs.inputBox("Enter your name", "Name"), "Asha");
  EXPECT_EQ(prompt, "Enter your name");
  whenBoxShows([&](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    // Text is set before the reject so that the empty result shows a cancel drops it.
    box->setTextValue("typed then cancelled");
    box->reject();
  });
  EXPECT_EQ(dialogs.inputBox("Enter your name", "Name"), "");
}

TEST(QtDialogs, SecretInputBoxHidesWhatIsTyped) {
  QtDialogs dialogs("Program");
  // Starts at the mode that is not expected, so the check for Password also proves that the action
  // ran.
  QLineEdit::EchoMode echo = QLineEdit::Normal;
  whenBoxShows([&](QWidget* w) {
    auto* box = qobject_cast<QInputDialog*>(w);
    echo = box->textEchoMode();
    box->setTextValue("Open Sesame");
    box->accept();
  });
  EXPECT_EQ(dialogs.secretInputBox("Please enter the password", "Password"), "Open Sesame");
  EXPECT_EQ(echo, QLineEdit::Password);
  // `echo` still holds Password from the first box, so reading Normal afterwards shows that the
  // plain box was looked at and does not hide its text.
  whenBoxShows([&](QWidget* w) { echo = qobject_cast<QInputDialog*>(w)->textEchoMode(); qobject_cast<QInputDialog*>(w)->reject(); });
  dialogs.inputBox("Enter your name", "Name");
  EXPECT_EQ(echo, QLineEdit::Normal);
}

TEST(ScriptedDialogs, RecordsBoxesAndReturnsQueuedAnswers) {
  ScriptedDialogs d;
  EXPECT_EQ(d.messageBox("a", 64, "T"), AnswerOk);  // OK-only boxes answer by themselves
  d.queueAnswer(AnswerNo);
  EXPECT_EQ(d.messageBox("b", 52, "T"), AnswerNo);
  // With the queue empty a box that offers a choice answers Cancel and is counted as unanswered.
  // The count of 1 below shows that the OK-only box was not counted.
  EXPECT_EQ(d.messageBox("c", 35, "T"), AnswerCancel);  // nothing queued
  EXPECT_EQ(d.unanswered(), 1);
  d.queueInput("12");
  EXPECT_EQ(d.inputBox("p", "t"), "12");
  EXPECT_EQ(d.texts(), (QStringList{"a", "b", "c", "p"}));
  EXPECT_EQ(d.shown()[1].style, 52);
  EXPECT_FALSE(d.ended());
  // Ending is only recorded, with its status, so the test itself runs on.
  d.endProgram(3);
  EXPECT_TRUE(d.ended());
  EXPECT_EQ(d.endStatus(), 3);
}
