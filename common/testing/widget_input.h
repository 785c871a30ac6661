#pragma once
// Driving screens as a user does: the focus into a box, keys into it, a click
// on a list line.
#include <QString>

class QLineEdit;
class QListWidget;
class QWidget;

namespace deskset::testing {

// Activates the control's window and gives the control the focus, as a click
// into it would; a test assertion fails when it cannot take it.
void focusInto(QWidget* control);
// Focuses the box and replaces its text by typing, key by key.
void typeInto(QLineEdit* box, const QString& text);
// Clicks a line of a list with the mouse.
void clickLine(QListWidget* list, int row);

}  // namespace deskset::testing
