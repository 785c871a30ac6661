// A message-box style shows the same buttons, icon and default on a page as
// on the desktop, for every style the programs use and for the others too.
#include <QApplication>
#include <QJsonArray>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "dialogs.h"
#include "pagesession.h"

using namespace deskset;
using deskset::pages::PageDialogs;

namespace {

// The form to which both boxes are reduced for comparison. The answers are a set, so the order of
// the buttons does not count here.
struct Shown {
  QSet<int> answers;
  QString icon;
  int defaultAnswer = 0;
};

// Maps Qt's buttons to the answer numbers that the page's box carries; a button outside the scheme
// gives -1.
int answerOf(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Ok: return AnswerOk;
    case QMessageBox::Cancel: return AnswerCancel;
    case QMessageBox::Abort: return AnswerAbort;
    case QMessageBox::Retry: return AnswerRetry;
    case QMessageBox::Ignore: return AnswerIgnore;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    default: return -1;
  }
}

// Gives the icon names used in the page's box, where Qt's Warning is "exclamation". A box without
// an icon gives a null string, which compares equal to an empty one.
QString iconOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Critical: return QStringLiteral("critical");
    case QMessageBox::Question: return QStringLiteral("question");
    case QMessageBox::Warning: return QStringLiteral("exclamation");
    case QMessageBox::Information: return QStringLiteral("information");
    default: return {};
  }
}

// What the desktop box shows; it is closed by its default button, and the
// answer that press gives comes back too.
std::pair<Shown, int> onDesktop(int style) {
  Shown shown;
  // messageBox blocks until the box is closed, so the inspection is queued first and runs inside
  // the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (QAbstractButton* b : box->buttons()) shown.answers << answerOf(box->standardButton(b));
    shown.icon = iconOf(box->icon());
    shown.defaultAnswer = answerOf(box->standardButton(box->defaultButton()));
    box->defaultButton()->click();
  });
  QtDialogs dialogs(QStringLiteral("styles"));
  const int answer = dialogs.messageBox(QStringLiteral("text"), style, QStringLiteral("title"));
  return {shown, answer};
}

// The page's side of the comparison: reads the box from its JSON and answers with the button
// marked as default.
std::pair<Shown, int> onPage(int style) {
  Shown shown;
  // The callback has to call the object that is being constructed with it, so it goes through a
  // pointer that is set before messageBox runs.
  PageDialogs* self = nullptr;
  PageDialogs dialogs(QStringLiteral("styles"), [&](const QJsonObject& box) {
    for (const QJsonValue b : box.value(QStringLiteral("buttons")).toArray()) {
      shown.answers << b[QStringLiteral("value")].toInt();
      if (b[QStringLiteral("default")].toBool()) shown.defaultAnswer = b[QStringLiteral("value")].toInt();
    }
    shown.icon = box.value(QStringLiteral("icon")).toString();
    // Answers from inside the callback, while messageBox is still on the stack, so no timer is
    // needed here.
    self->answer({{QStringLiteral("button"), shown.defaultAnswer}});
  });
  self = &dialogs;
  const int answer = dialogs.messageBox(QStringLiteral("text"), style, QStringLiteral("title"));
  return {shown, answer};
}

TEST(MessageStyles, PageAndDesktopShowTheSameBox) {
  // The programs' own styles first, then the rest of the scheme.
  for (int style : {0, 35, 48, 49, 52, 64, 1, 2, 3, 4, 5, 16, 20, 36, 33, 291, 260, 546, 547}) {
    // Styles are sums: 291 is 35 + 256, the Yes, No and Cancel buttons with the question icon and
    // the second button, No, as default.
    const auto [desktop, desktopAnswer] = onDesktop(style);
    const auto [page, pageAnswer] = onPage(style);
    EXPECT_EQ(desktop.answers, page.answers) << "style " << style;
    EXPECT_EQ(desktop.icon, page.icon) << "style " << style;
    EXPECT_EQ(desktop.defaultAnswer, page.defaultAnswer) << "style " << style;
    EXPECT_EQ(desktopAnswer, pageAnswer) << "style " << style;
    // Ties the default that was read off the desktop box to the answer its press really gave.
    EXPECT_EQ(desktopAnswer, desktop.defaultAnswer) << "style " << style;
  }
}

TEST(MessageStyles, TheSchemeGivesButtonsIconAndDefault) {
  const struct {
    int style;
    QList<int> answers;
    MessageLook::Icon icon;
    int defaultAnswer;
  } cases[] = {
      {0, {AnswerOk}, MessageLook::NoIcon, AnswerOk},
      {35, {AnswerYes, AnswerNo, AnswerCancel}, MessageLook::Question, AnswerYes},
      {49, {AnswerOk, AnswerCancel}, MessageLook::Exclamation, AnswerOk},
      {52, {AnswerYes, AnswerNo}, MessageLook::Exclamation, AnswerYes},
      {64, {AnswerOk}, MessageLook::Information, AnswerOk},
      {36 + 256, {AnswerYes, AnswerNo}, MessageLook::Question, AnswerNo},
      {2 + 512, {AnswerAbort, AnswerRetry, AnswerIgnore}, MessageLook::NoIcon, AnswerIgnore},
      {512, {AnswerOk}, MessageLook::NoIcon, AnswerOk},  // no third button: the first
  };
  for (const auto& c : cases) {
    const MessageLook look = messageLook(c.style);
    // A list this time, so the order of the buttons is checked as well.
    QList<int> answers;
    for (const auto& b : look.buttons) answers << b.answer;
    EXPECT_EQ(answers, c.answers) << c.style;
    EXPECT_EQ(look.icon, c.icon) << c.style;
    EXPECT_EQ(look.defaultAnswer, c.defaultAnswer) << c.style;
  }
}

}  // namespace
