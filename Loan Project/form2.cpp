/*
 * Builds the property and loan screen, which sits between Form1 and Form3. Its cost, term and loan
 * boxes are the inputs of the later sums: Form4 takes 80% of Text1 and looks up Text3, and Form5
 * works out the instalment on Text6. The term is checked when its box loses focus, the presence of
 * details when Continue is clicked.
 */
#include "form2.h"

#include <QPushButton>

#include "dialogs.h"
#include "form1.h"
#include "form3.h"
#include "loandesk.h"
#include "screen.h"

namespace dwellfund {

Form2::Form2(LoanDesk& desk) : Screen(desk, QStringLiteral("Form2")), desk_(desk) {
  setUpScreen(this);
  auto box = [this](const char* name) { return deskBox(this, QString::fromLatin1(name)); };
  Text1 = box("Text1");
  Text2 = box("Text2");
  Text4 = box("Text4");
  Text5 = box("Text5");
  Text6 = box("Text6");
  Text3 = box("Text3");
  Text7 = box("Text7");
  Text8 = box("Text8");
  Text9 = box("Text9");
  Text10 = box("Text10");
  Text11 = box("Text11");
  Text13 = box("Text13");
  Text12 = box("Text12");
  Command1 = deskButton(this, QStringLiteral("Command1"), QStringLiteral("&Continue"));
  Command3 = deskButton(this, QStringLiteral("Command3"), QStringLiteral("&Back"));

  layOutRows(this, ScreenLook{},
               {{QStringLiteral("Cost of the Flat/House/Plot/Construction Cost"), Text1},
                {QStringLiteral("Property Address"), Text2},
                {QStringLiteral("Developers Name/Address"), Text4},
                {QStringLiteral("Contact No."), Text5},
                {QStringLiteral("Loan Required"), Text6},
                {QStringLiteral("Eligible Repayment Term(Max. 15 yrs or date of retirement which will be the earliest)"),
                 Text3},
                {QStringLiteral("Bank "), Text7},
                {QStringLiteral("Branch"), Text8},
                {QStringLiteral("S.B/C.A - A/C No."), Text9},
                {QStringLiteral("Balance"), Text10},
                {QStringLiteral("Referrence Name"), Text11},
                {QStringLiteral("Contact No."), Text13},
                {QStringLiteral("Address"), Text12}},
               {Command1, Command3});

  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Form2::Command3_Click);
  connect(Text3, &TextBox::lostFocus, this, &Form2::Text3_LostFocus);
}

void Form2::Command1_Click() {
  // These are the three boxes the calculations on Form4 and Form5 read.
  if (!detailsFilled(desk_.dialogs(), {Text1, Text3, Text6})) return;
  desk_.go(this, &desk_.form3());
}

// Back does not call detailsFilled, so a half-filled screen can be left this way.
void Form2::Command3_Click() { desk_.go(this, &desk_.form1()); }

void Form2::Text3_LostFocus() {
  const auto term = gateValue(desk_.dialogs(), Text3, QStringLiteral("repayment term in years"));
  // The limit is inclusive: 15 is accepted, 15.5 or 16 is refused.
  if (!term || *term <= 15) return;
  desk_.dialogs().messageBox(QStringLiteral("Sorry! Enter the term within 15 yrs "), deskset::StyleOkInformation,
                             QStringLiteral("Sorry"));
  // The refused term is removed before focus returns, so Form4 does not find it when it reads this
  // box.
  Text3->clear();
  Text3->setFocus();
}

}  // namespace dwellfund
