#pragma once
// Driving screens as a user does: the focus into a box, keys into it, a click
// on a list line, a screen reader's press, a double-click.
#include <QString>
#include <functional>
#include <ostream>

class QAbstractButton;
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
// Presses a control through its accessibility press action, as a screen
// reader or a switch device does, and lets the event loop run the press (the
// action may carry it out later, so that the reader is never kept waiting).
void pressByAccessibility(QWidget* control);
// The ways a user presses a button, each from wherever the focus is: a click;
// its access key; Tab until the button has the focus, then Enter or Space; a
// screen reader's press action.
enum class PressWay { Mouse, AccessKey, Enter, Space, Accessibility };
inline constexpr PressWay kPressWays[] = {PressWay::Mouse, PressWay::Enter, PressWay::Space, PressWay::AccessKey,
                                          PressWay::Accessibility};
const char* pressWayName(PressWay way);
inline void PrintTo(PressWay way, std::ostream* os) { *os << pressWayName(way); }
void pressBy(PressWay way, QAbstractButton* button);

// A double-click at the centre of `control`, through its window as the
// window system delivers it: press, release, press, release, close enough in
// time to be one double-click. `between` runs after the first click (a test
// may look at what it did).
void doubleClick(QWidget* control, const std::function<void()>& between = {});

}  // namespace deskset::testing
