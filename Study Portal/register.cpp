/*
 * Builds the start page from fixed markup and turns its two button clicks into navigation. The
 * constructor hands the markup to Document, binds an Element to each id it needs and connects the
 * buttons; a click then runs a slot that sends the page's window to another document.
 */
#include "register.h"

#include "pagelook.h"

namespace studyportal {

using deskset::pages::Element;

namespace {

const QString kMarkup = QStringLiteral(R"HTML(<main class="ds-sheet">
<h1 class="ds-heading">Study Portal</h1>
<table id="Table1" class="ds-table">
<caption>Course Registration</caption>
<thead><tr><th scope="col">Who</th><th scope="col">What to do</th></tr></thead>
<tbody>
<tr><td>New applicants</td><td>Fill in the application form and submit it. We will contact you soon.</td></tr>
<tr><td>Office staff</td><td>Look through the applications received so far, one at a time.</td></tr>
</tbody>
</table>
<div class="ds-buttons">
<button id="Button2" class="ds-button" type="button">Apply for a Course</button>
<button id="Button1" class="ds-button" type="button">View Applications</button>
</div>
</main>
)HTML");

}  // namespace

Register::Register(deskset::Dialogs& dialogs) : Document(dialogs, QStringLiteral("Register"), kMarkup) {
  setBackColor(kPageColour);
  BaseWindow = baseWindow();
  // These names must match the ids in kMarkup, since the page's code reaches the markup through
  // them.
  Table1 = addElement(QStringLiteral("Table1"), Element::Kind::Table);
  Button2 = addElement(QStringLiteral("Button2"), Element::Kind::Button);
  Button1 = addElement(QStringLiteral("Button1"), Element::Kind::Button);
  connect(Button1, &Element::clicked, this, &Register::Button1_onclick);
  connect(Button2, &Element::clicked, this, &Register::Button2_onclick);
}

void Register::Button1_onclick() { BaseWindow->navigate(QStringLiteral("App_det.htm")); }

// The target must be spelled as the Application library lists it in pageClasses().
void Register::Button2_onclick() { BaseWindow->navigate(QStringLiteral("Application.vbd")); }

}  // namespace studyportal
