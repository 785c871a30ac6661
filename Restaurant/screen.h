#pragma once
// What the program's screens share: the design font and the fixed client
// area every screen has.
#include <QFont>
#include <QString>

#include "design.h"

namespace deskset::forms {
class CommandButton;
class Screen;
}  // namespace deskset::forms

namespace menu {

using deskset::sansFont;

// Caption, design font and fixed client area (in twips) of a screen.
void setUpScreen(deskset::forms::Screen* screen, const QString& title, int widthTwips, int heightTwips);

// Every button of the program carries a tip.
deskset::forms::CommandButton* withTip(deskset::forms::CommandButton* button, const QString& tip);

}  // namespace menu
