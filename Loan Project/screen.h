#pragma once
// What the desk's screens share: their boxes and buttons, the fonts, and the
// steps several handlers take.
#include <QLineEdit>
#include <QString>
#include <initializer_list>
#include <optional>

#include "design.h"
#include "forms/controls.h"
#include "forms/rowlayout.h"
#include "forms/screen.h"

namespace deskset {
class Dialogs;
}

namespace dwellfund {

using deskset::forms::CommandButton;
using deskset::forms::FieldRow;
using deskset::forms::layOutRows;
using deskset::forms::TextBox;
using ScreenLook = deskset::forms::RowLook;

using deskset::sansFont;

// The desk's screens: caption "Housing Loan", maximized.
void setUpScreen(deskset::forms::Screen* screen);
// A box and a button as the desk's screens show them, placed by layOutRows.
TextBox* deskBox(deskset::forms::Screen* screen, const QString& name);
// A gate that puts the focus back still lets the button's step run after it.
CommandButton* deskButton(deskset::forms::Screen* screen, const QString& name, const QString& caption);

// The required-box check of the Continue buttons: false, after its message,
// when any box is empty. Blanks count as filled.
bool detailsFilled(deskset::Dialogs& dialogs, std::initializer_list<const QLineEdit*> boxes);

// The value a gate tests: none for an empty box; for text that is not a
// number, none after a message, with the box emptied and focused again.
std::optional<double> gateValue(deskset::Dialogs& dialogs, QLineEdit* box, const QString& what);

// A calculation whose result is too large for a number: the step says so and
// shows none of its figures.
void refuseOverflow(deskset::Dialogs& dialogs);

}  // namespace dwellfund
