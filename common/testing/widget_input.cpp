/*
 * Sends key and mouse events to widgets through QTest, typing only after the focus step. A failed
 * assertion ends the helper that made it, not the calling test.
 */
#include "widget_input.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace deskset::testing {

void focusInto(QWidget* control) {
  QWidget* window = control->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  control->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(control->hasFocus()) << control->objectName().toStdString();
}

void typeInto(QLineEdit* box, const QString& text) {
  focusInto(box);
  box->selectAll();
  // An empty text would send no keys at all, so the selected text is deleted instead.
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
  ASSERT_EQ(box->text().toStdString(), text.toStdString());
}

void clickLine(QListWidget* list, int row) {
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace deskset::testing
