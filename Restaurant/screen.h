#pragma once
// What the program's screens share: the design font and the fixed client
// area every screen has.
#include <QFont>
#include <QString>

namespace deskset::forms {
class CommandButton;
class Screen;
}  // namespace deskset::forms

namespace menu {

// The sans font of the screens; point sizes as designed.
QFont screenFont(int points = 8, bool bold = false);

// Caption, design font and fixed client area (in twips) of a screen.
void setUpScreen(deskset::forms::Screen* screen, const QString& title, int widthTwips, int heightTwips);

// Every button of the program carries a tip.
deskset::forms::CommandButton* withTip(deskset::forms::CommandButton* button, const QString& tip);

}  // namespace menu
