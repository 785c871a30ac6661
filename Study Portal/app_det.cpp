/*
 * Builds a page from fixed markup and steps through the rows of one recordset, rsCommand1, which
 * belongs to the shared DataEnvironment1. Loading the page opens or requeries the set and shows
 * its first row; each move button then goes through moveWithin, redraws with showCurrentRow and
 * resets the buttons. Those buttons mirror the position: the backward pair is off on the first
 * row, the forward pair on the last. Unloading closes the set, after which moveWithin refuses
 * every move until the next load.
 */
#include "app_det.h"

#include <limits>

#include "numbers.h"
#include "pagelook.h"

namespace studyportal {

using deskset::DataError;
using deskset::dataenv::Recordset;

namespace {

// The ids here are the same strings the constructor passes to addElement, so a rename has to be
// made in both places. First and Previous start disabled, which is also how a successful load
// leaves them.
const QString kMarkup = QStringLiteral(R"HTML(<main class="ds-sheet">
<h1 class="ds-heading">Course Applications</h1>
<div class="ds-fields">
<label for="TextField1">First Name</label><input id="TextField1" class="ds-text" type="text" autocomplete="off">
<label for="TextField2">Last Name</label><input id="TextField2" class="ds-text" type="text" autocomplete="off">
<label for="TextField3">Age</label><input id="TextField3" class="ds-text ds-short" type="text" autocomplete="off">
<label for="TextField4">Address</label><input id="TextField4" class="ds-text ds-wide" type="text" autocomplete="off">
<label for="TextField5">Pin</label><input id="TextField5" class="ds-text ds-short" type="text" autocomplete="off">
<label for="TextField6">Qualification</label><input id="TextField6" class="ds-text" type="text" autocomplete="off">
<label for="TextField7">Working Experience</label><input id="TextField7" class="ds-text ds-wide" type="text" autocomplete="off">
<label for="PasswordField1">Password</label><input id="PasswordField1" class="ds-text" type="password" autocomplete="off">
<label for="PasswordField2">Confirm Password</label><input id="PasswordField2" class="ds-text" type="password" autocomplete="off">
<label for="TextField8">E-Mail</label><input id="TextField8" class="ds-text ds-wide" type="text" autocomplete="off">
</div>
<div class="ds-buttons">
<button id="Button1" class="ds-button" type="button" disabled>First</button>
<button id="Button4" class="ds-button" type="button">Next</button>
<button id="Button2" class="ds-button" type="button">Last</button>
<button id="Button3" class="ds-button" type="button" disabled>Previous</button>
<button id="Button5" class="ds-button ds-apart" type="button">Start Page</button>
</div>
</main>
)HTML");

}  // namespace

// The type is written with its namespace because the member DataEnvironment1 hides the class name
// inside this class. The page keeps a shared pointer, so the environment lives at least as long as
// the page does.
App_det::App_det(deskset::Dialogs& dialogs)
    : Document(dialogs, QStringLiteral("App_det"), kMarkup), DataEnvironment1(studyportal::DataEnvironment1::forThisThread()) {
  setBackColor(kPageColour);
  BaseWindow = baseWindow();
  // Password inputs are registered with the same kind as the plain ones; showCurrentRow tells them
  // apart through isPassword().
  const auto text = [this](const char* name) { return addElement(QString::fromLatin1(name), Element::Kind::TextBox); };
  TextField1 = text("TextField1");
  TextField2 = text("TextField2");
  TextField3 = text("TextField3");
  TextField4 = text("TextField4");
  TextField5 = text("TextField5");
  TextField6 = text("TextField6");
  TextField7 = text("TextField7");
  PasswordField1 = text("PasswordField1");
  PasswordField2 = text("PasswordField2");
  TextField8 = text("TextField8");
  const auto button = [this](const char* name) { return addElement(QString::fromLatin1(name), Element::Kind::Button); };
  Button1 = button("Button1");
  Button4 = button("Button4");
  Button2 = button("Button2");
  Button3 = button("Button3");
  Button5 = button("Button5");

  connect(BaseWindow, &deskset::pages::Window::onload, this, &App_det::BaseWindow_onload);
  connect(BaseWindow, &deskset::pages::Window::onunload, this, &App_det::BaseWindow_onunload);
  connect(Button1, &Element::clicked, this, &App_det::Button1_onclick);
  connect(Button2, &Element::clicked, this, &App_det::Button2_onclick);
  connect(Button3, &Element::clicked, this, &App_det::Button3_onclick);
  connect(Button4, &Element::clicked, this, &App_det::Button4_onclick);
  connect(Button5, &Element::clicked, this, &App_det::Button5_onclick);
}

// Columns 0 to 9 into their inputs. Null shows as empty text; a password
// input gets a mask as long as its column, never the column itself.
void App_det::showCurrentRow() {
  Recordset& rs = DataEnvironment1->rsCommand1;
  // Position in this array is the column number, so the order matters: the two password inputs
  // take columns 7 and 8, and TextField8 takes column 9.
  Element* const inputs[] = {TextField1, TextField2, TextField3, TextField4,     TextField5,
                             TextField6, TextField7, PasswordField1, PasswordField2, TextField8};
  QString texts[10];
  for (int column = 0; column < 10; ++column) {
    const QVariant value = rs.field(column);
    // The text stays a default QString, whose size is 0, so a null password column also gets an
    // empty mask.
    if (value.isNull()) continue;
    const bool number = value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong;
    texts[column] = number ? deskset::numberText(value.toDouble()) : value.toString();
  }
  // Inputs are filled only after all ten columns have been read, so an exception during reading
  // cannot leave a mix of two rows on the page.
  for (int column = 0; column < 10; ++column) {
    Element* input = inputs[column];
    input->setText(input->isPassword() ? QString(texts[column].size(), u'*') : texts[column]);
  }
}

// First goes with Previous and Next with Last, as each pair becomes useless at the same end. Only
// the load handler uses this; the click handlers set the buttons themselves.
void App_det::setNavigation(bool firstAndPrevious, bool nextAndLast) {
  Button1->setEnabled(firstAndPrevious);
  Button3->setEnabled(firstAndPrevious);
  Button4->setEnabled(nextAndLast);
  Button2->setEnabled(nextAndLast);
}

// A move that would leave the set past either end is not made: the current
// row stays, so there is always a row to show. False on a closed or empty set.
bool App_det::moveWithin(void (Recordset::*move)()) {
  Recordset& rs = DataEnvironment1->rsCommand1;
  if (!rs.isOpen() || !rs.holdsMoreThan(0)) return false;
  (rs.*move)();
  // Pressing Next on row 3 of 3 runs past the end, and moveLast brings it back to row 3. The
  // result is still true, so the caller redraws and tests the position again.
  if (rs.eof()) rs.moveLast();
  if (rs.bof()) rs.moveFirst();
  return true;
}

// A set that is already open is requeried, so loading the page again shows current rows. An empty
// set turns all four move buttons off and leaves the inputs untouched, because there is no row to
// read.
void App_det::BaseWindow_onload() {
  Recordset& rs = DataEnvironment1->rsCommand1;
  try {
    // The first rows show as soon as they are read; the rest follow.
    if (!rs.isOpen())
      rs.open();
    else
      rs.requery();
    if (!rs.holdsMoreThan(0)) {
      setNavigation(false, false);
      return;
    }
    rs.moveFirst();
    showCurrentRow();
    // On the first row: back is closed, and forward too when it is the only one.
    setNavigation(false, rs.holdsMoreThan(1));
  } catch (const DataError& e) {
    // The buttons go off before the box appears, whichever step above failed.
    setNavigation(false, false);
    dialogs().messageBox(QStringLiteral("The course applications cannot be shown.\n\n") + e.message(),
                         deskset::StyleOkExclamation, QStringLiteral("Course Applications"));
  }
}

void App_det::BaseWindow_onunload() { DataEnvironment1->rsCommand1.close(); }

// When moveWithin returns false, neither inputs nor buttons change. Turning Next and Last on needs
// no row count: after loading a single row all four buttons are off, so First cannot be clicked
// there.
void App_det::Button1_onclick() {
  if (!moveWithin(&Recordset::moveFirst)) return;
  Button2->setEnabled(true);
  Button4->setEnabled(true);
  showCurrentRow();
  Button1->setEnabled(false);
  Button3->setEnabled(false);
}

void App_det::Button2_onclick() {
  if (!moveWithin(&Recordset::moveLast)) return;
  Button1->setEnabled(true);
  Button3->setEnabled(true);
  showCurrentRow();
  Button2->setEnabled(false);
  Button4->setEnabled(false);
}

void App_det::Button3_onclick() {
  if (!moveWithin(&Recordset::movePrevious)) return;
  showCurrentRow();
  Button2->setEnabled(true);
  Button4->setEnabled(true);
  // Positions count from 1, so going back from row 2 gives 1 and closes the backward pair.
  if (DataEnvironment1->rsCommand1.absolutePosition() == 1) {
    Button3->setEnabled(false);
    Button1->setEnabled(false);
  }
}

void App_det::Button4_onclick() {
  Recordset& rs = DataEnvironment1->rsCommand1;
  if (!moveWithin(&Recordset::moveNext)) return;
  showCurrentRow();
  // RecordCounter is 16 bits: a larger count is not put in it (that would
  // overflow), and the last-row test takes the count itself.
  const int count = rs.recordCount();
  if (count <= std::numeric_limits<qint16>::max()) RecordCounter = static_cast<qint16>(count);
  // Both branches give the full count. With 300 rows it passes through RecordCounter; with 40000,
  // above the limit of 32767, it is used directly and RecordCounter keeps its earlier value.
  const int last = count <= std::numeric_limits<qint16>::max() ? RecordCounter : count;
  Button3->setEnabled(true);
  Button1->setEnabled(true);
  if (rs.absolutePosition() == last) {
    Button4->setEnabled(false);
    Button2->setEnabled(false);
  }
}

// The recordset is not closed here; that is left to BaseWindow_onunload.
void App_det::Button5_onclick() { BaseWindow->navigate(QStringLiteral("Register.htm")); }

}  // namespace studyportal
