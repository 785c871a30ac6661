/*
 * Gives the desk's screens a common look and holds the input checks that several handlers share.
 * The checks show their own message through the dialogs passed in and return a result, so the
 * calling handler only has to decide whether to go on.
 */
#include "screen.h"

#include "dialogs.h"
#include "design.h"
#include "numbers.h"

namespace dwellfund {


void setUpScreen(deskset::forms::Screen* screen) {
  screen->setCaption(QStringLiteral("Housing Loan"));
  screen->setPlacement(deskset::forms::Screen::Placement::Maximized);
}

TextBox* deskBox(deskset::forms::Screen* screen, const QString& name) {
  TextBox* box = screen->addTextBox(name, {});
  box->setFont(sansFont(9.75, false));
  return box;
}

CommandButton* deskButton(deskset::forms::Screen* screen, const QString& name, const QString& caption) {
  CommandButton* b = screen->addButton(name, caption, {});
  b->setFont(sansFont(9.75, true));
  b->setMinimumSize(120, 34);
  b->setRefocusStopsPress(false);
  return b;
}

// Stops at the first empty box, so the user gets one message however many boxes are empty.
bool detailsFilled(deskset::Dialogs& dialogs, std::initializer_list<const QLineEdit*> boxes) {
  for (const QLineEdit* box : boxes) {
    if (box->text().isEmpty()) {
      dialogs.messageBox(QStringLiteral("Please fill the details properly"), deskset::StyleOkExclamation,
                         QStringLiteral("Details"));
      return false;
    }
  }
  return true;
}

std::optional<double> gateValue(deskset::Dialogs& dialogs, QLineEdit* box, const QString& what) {
  // An empty box is no error here, which also keeps a box emptied below from raising a second
  // message when it is left again.
  if (box->text().isEmpty()) return std::nullopt;
  const auto value = deskset::strictNumber(box->text());
  if (!value) {
    dialogs.messageBox(QStringLiteral("Please enter the %1 as a number.").arg(what),
                       deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    box->clear();
    box->setFocus();
  }
  // Empty after a refusal as well, so a caller cannot tell the two cases apart and simply has no
  // value to test.
  return value;
}

void refuseOverflow(deskset::Dialogs& dialogs) {
  dialogs.messageBox(QStringLiteral("The amounts of this case are too large to calculate. Please check them."),
                     deskset::StyleOkExclamation, QStringLiteral("Calculation"));
}

}  // namespace dwellfund
