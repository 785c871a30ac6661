/*
 * Builds the guarantor screen and rejects a guarantor whose net salary is too low. The salary is
 * judged when its box loses focus, and a refusal empties the screen for another guarantor instead
 * of ending the program. The boxes feed only the composed guarantor texts on Form6, not the loan
 * sums.
 */
#include "form3.h"

#include <QPushButton>

#include "dialogs.h"
#include "form2.h"
#include "form4.h"
#include "loandesk.h"
#include "screen.h"

namespace dwellfund {

Form3::Form3(LoanDesk& desk) : Screen(desk, QStringLiteral("Form3")), desk_(desk) {
  setUpScreen(this);
  auto box = [this](const char* name) { return deskBox(this, QString::fromLatin1(name)); };
  Text1 = box("Text1");
  Text6 = box("Text6");
  Text2 = box("Text2");
  Text3 = box("Text3");
  Text4 = box("Text4");
  Text5 = box("Text5");
  Command1 = deskButton(this, QStringLiteral("Command1"), QStringLiteral("&Continue"));
  Command3 = deskButton(this, QStringLiteral("Command3"), QStringLiteral("&Back"));

  ScreenLook look;
  look.title = QStringLiteral("Guarantors Particulars");
  layOutRows(this, look,
               {{QStringLiteral("Name"), Text1},
                {QStringLiteral("Contact No."), Text6},
                {QStringLiteral("Permanent Address"), Text2},
                {QStringLiteral("Employer Address"), Text3},
                {QStringLiteral("Designation"), Text4},
                {QStringLiteral("Net Salary"), Text5}},
               {Command1, Command3});

  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
  connect(Text5, &TextBox::lostFocus, this, &Form3::Text5_LostFocus);
}

void Form3::Command1_Click() {
  // The move comes before the message, because the message speaks of the Calculate button, which
  // is on Form4.
  desk_.go(this, &desk_.form4());
  desk_.dialogs().messageBox(QStringLiteral("Please click on Calculate to find out your eligibility!"),
                             deskset::StyleOkInformation, QStringLiteral("Calculation"));
}

void Form3::Command3_Click() { desk_.go(this, &desk_.form2()); }

void Form3::Text5_LostFocus() {
  const auto salary = gateValue(desk_.dialogs(), Text5, QStringLiteral("guarantor's net salary"));
  // The salary must be above the limit: 5000 is refused, 5001 is accepted.
  if (!salary || *salary > 5000) return;
  desk_.dialogs().messageBox(QStringLiteral("Sorry this guarantor is not eligible"), deskset::StyleOkInformation,
                             QStringLiteral("Sorry"));
  // All six boxes are emptied, not just the salary, so no detail of the refused guarantor is mixed
  // with the next one.
  for (TextBox* b : {Text1, Text2, Text3, Text4, Text5, Text6}) b->clear();
}

}  // namespace dwellfund
