/*
 * Drives real widgets with keyboard, mouse and accessibility input, so that focus changes and
 * handlers run as they do for a user. Typing first takes the focus through focusInto(), and
 * pressBy() presses one button in the chosen way. doubleClick() works a level lower, giving Qt
 * window events and leaving it to pair the clicks. The checks are GoogleTest's fatal assertions,
 * which end the helper but not the calling test.
 */
#include "widget_input.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QStyleHints>
#include <QWindow>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace deskset::testing {

void focusInto(QWidget* control) {
  QWidget* window = control->window();
  window->activateWindow();
  // activateWindow() only asks the window system; this makes the window active for Qt at once,
  // without which hasFocus() would be false.
  QApplication::setActiveWindow(window);
  control->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
}

void typeInto(QLineEdit* box, const QString& text) {
  focusInto(box);
  // With all selected, the first key replaces the old text; an empty text has no key to do so,
  // hence Delete.
  box->selectAll();
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
  // Catches a validator or length limit that refused a key: "12a" in a digits-only box would read
  // "12".
  ASSERT_EQ(box->text().toStdString(), text.toStdString());
}

void clickLine(QListWidget* list, int row) {
  // The rectangle is in the viewport's coordinates, so the click goes there; the row must exist
  // and be scrolled into view.
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

void pressByAccessibility(QWidget* control) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
  ASSERT_NE(face, nullptr) << control->objectName().toStdString();
  QAccessibleActionInterface* actions = face->actionInterface();
  ASSERT_NE(actions, nullptr) << control->objectName().toStdString();
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
      << control->objectName().toStdString();
  actions->doAction(QAccessibleActionInterface::pressAction());
  // Long enough for an action carried out on a timer.
  QTest::qWait(250);
}

const char* pressWayName(PressWay way) {
  switch (way) {
    case PressWay::Mouse: return "Mouse";
    case PressWay::AccessKey: return "AccessKey";
    case PressWay::Enter: return "Enter";
    case PressWay::Space: return "Space";
    case PressWay::Accessibility: return "Accessibility";
  }
  return "?";
}

void pressBy(PressWay way, QAbstractButton* button) {
  switch (way) {
    case PressWay::Mouse:
      QTest::mouseClick(button, Qt::LeftButton);
      return;
    case PressWay::AccessKey: {
      // The text "&Save" gives Alt+S.
      const QKeyCombination key = QKeySequence::mnemonic(button->text())[0];
      ASSERT_NE(key.key(), Qt::Key_unknown) << "no access key on " << button->objectName().toStdString();
      // The key goes to the widget that has the focus, and reaches the button as a shortcut.
      QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : button->window();
      QTest::keyClick(at, key.key(), key.keyboardModifiers());
      return;
    }
    case PressWay::Enter:
    case PressWay::Space:
      // A step run by leaving a box may keep the focus there, or end the
      // program; the keys go on as long as there is somewhere for them.
      for (int i = 0; i < 40 && QApplication::focusWidget() && QApplication::focusWidget() != button; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      // If Tab never reached the button, no key is sent and no failure recorded; the test must
      // judge by the result.
      if (QApplication::focusWidget() == button)
        QTest::keyClick(button, way == PressWay::Enter ? Qt::Key_Return : Qt::Key_Space);
      return;
    case PressWay::Accessibility:
      pressByAccessibility(button);
      return;
  }
}

void doubleClick(QWidget* control, const std::function<void()>& between) {
  QWindow* window = control->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // Worked out once, as the first click may close or move the window.
  const QPoint global = control->mapToGlobal(control->rect().center());
  // Both clicks at one place on the screen: the second lands on whatever
  // window is there by then.
  const int step = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 8;
  // Starts well after the last test click, so that the first press pairs with none before it.
  // Times are made up: with a 400 ms interval each step is 50 ms, and the presses lie 100 ms apart
  // however long between() takes.
  int t = QTest::lastMouseTimestamp + 1000;
  auto send = [&](QEvent::Type type, Qt::MouseButtons state) {
    // Looked up for each event, so a window opened by the first click receives the second.
    QWindow* target = QGuiApplication::topLevelAt(global);
    ASSERT_NE(target, nullptr);
    qt_handleMouseEvent(target, target->mapFromGlobal(global), global, state, Qt::LeftButton, type, Qt::NoModifier,
                        t);
    t += step;
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  if (between) between();
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  // Later clicks of the test are clicks of their own.
  QTest::lastMouseTimestamp = t + 1000;
}

}  // namespace deskset::testing
