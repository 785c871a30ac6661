/*
 * Compares the instalment on the requested loan with half the applicant's net income and lets only
 * an eligible case go on. Continue starts disabled, and Calculate either enables it or ends the
 * program. The inputs come from the boxes of Form1, Form2 and Form4, so Form4's Calculate has to
 * run first to supply its ceiling and factor. Continue then opens Form6 and has it compose the
 * case.
 */
#include "form5.h"

#include <cmath>

#include <QPushButton>

#include "dialogs.h"
#include "form1.h"
#include "form2.h"
#include "form4.h"
#include "form6.h"
#include "loandesk.h"
#include "numbers.h"
#include "screen.h"

namespace dwellfund {

using deskset::leadingNumber;
using deskset::numberText;

Form5::Form5(LoanDesk& desk) : Screen(desk, QStringLiteral("Form5")), desk_(desk) {
  setUpScreen(this);
  Text1 = deskBox(this, QStringLiteral("Text1"));
  Text2 = deskBox(this, QStringLiteral("Text2"));
  Command4 = deskButton(this, QStringLiteral("Command4"), QStringLiteral("&Calculate"));
  Command2 = deskButton(this, QStringLiteral("Command2"), QStringLiteral("C&ontinue"));
  Command3 = deskButton(this, QStringLiteral("Command3"), QStringLiteral("&Back"));

  layOutRows(this, ScreenLook{},
               {{QStringLiteral("Loan Required"), Text1},
                {QStringLiteral("Monthly E.M.I(Eligibility max. 50% of Net Income)"), Text2}},
               {Command4, Command2, Command3});

  connect(Command4, &QPushButton::clicked, this, &Form5::Command4_Click);
  connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form5::Command3_Click);
}

// Once, at the first display: Continue waits for the first eligible check.
void Form5::Form_Load() { Command2->setEnabled(false); }

// For a loan of 500000 and a factor of 13 the instalment is 500 * 13 = 6500. An income of 13000
// gives a ceiling of 6500 and passes, as equality is allowed; 12000 gives 6000 and ends the
// program.
void Form5::Command4_Click() {
  Form4& form4 = desk_.form4();
  const double l = leadingNumber(desk_.form2().Text6->text());
  const double m = leadingNumber(form4.Text2->text());
  const double h = leadingNumber(desk_.form1().Text7->text()) / 2;
  const double f = leadingNumber(form4.Text6->text());
  const double e = l / 1000 * f;
  if (!std::isfinite(l) || !std::isfinite(h) || !std::isfinite(e)) return refuseOverflow(desk_.dialogs());
  Text1->setText(numberText(l));
  // Asking for more than Form4's maximum only brings a warning; the income test below still
  // decides.
  if (l > m)
    desk_.dialogs().messageBox(QStringLiteral("Your Loan Requirement is high"), deskset::StyleOkInformation,
                               QStringLiteral("Requirement"));
  Text2->setText(numberText(e));
  if (e <= h) {
    // Nothing here disables the button again, because a later failed check ends the program.
    Command2->setEnabled(true);
    return;
  }
  desk_.dialogs().messageBox(QStringLiteral("You are not eligible"), deskset::StyleOkExclamation,
                             QStringLiteral("Eligibility"));
  desk_.endProgram(0);
}

void Form5::Command2_Click() {
  desk_.dialogs().messageBox(QStringLiteral("You are Interested to take loan- Thankyou"),
                             deskset::StyleOkInformation, QStringLiteral("Thanks"));
  Form6& review = desk_.form6();
  desk_.go(this, &review);
  // Runs on every Continue, so Form6 is filled from what the earlier boxes hold at that moment.
  review.composeCase();
}

void Form5::Command3_Click() { desk_.go(this, &desk_.form4()); }

}  // namespace dwellfund
