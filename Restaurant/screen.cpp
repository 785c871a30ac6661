/*
 * Gives screens their common caption, font and size, and buttons their tips. withTip returns the
 * button it was given, so creating and assigning fit one expression.
 */
#include "screen.h"

#include "design.h"
#include "forms/controls.h"
#include "forms/screen.h"

namespace menu {


void setUpScreen(deskset::forms::Screen* screen, const QString& title, int widthTwips, int heightTwips) {
  screen->setCaption(title);
  screen->setDesignFont(QStringLiteral("MS Sans Serif"), 8);
  screen->setClientSize(widthTwips, heightTwips);
}

deskset::forms::CommandButton* withTip(deskset::forms::CommandButton* button, const QString& tip) {
  button->setToolTip(tip);
  return button;
}

}  // namespace menu
