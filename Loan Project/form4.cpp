/*
 * Shows the eligibility sheet and works out two figures from the property cost: 80 percent of it
 * as the highest loan, and the monthly instalment on that amount. Command2_Click does all the
 * computing; it pulls name, term and cost out of the boxes of Form1 and Form2 through desk_, and
 * leaves its results as text in this screen's own boxes. Form6 later reads Text2, Text3 and Text6
 * from here. The other two buttons only move on to Form5 or back to Form3.
 */
#include "form4.h"

#include <QPushButton>
#include <cmath>

#include "dialogs.h"
#include "emifactor.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form5.h"
#include "loandesk.h"
#include "numbers.h"
#include "screen.h"

namespace dwellfund {

using deskset::leadingNumber;
using deskset::numberText;

Form4::Form4(LoanDesk& desk) : Screen(desk, QStringLiteral("Form4")), desk_(desk) {
  setUpScreen(this);
  auto box = [this](const char* name) { return deskBox(this, QString::fromLatin1(name)); };
  Text1 = box("Text1");
  Text2 = box("Text2");
  Text3 = box("Text3");
  Text6 = box("Text6");
  Text4 = box("Text4");
  Command2 = deskButton(this, QStringLiteral("Command2"), QStringLiteral("C&alculate"));
  Command1 = deskButton(this, QStringLiteral("Command1"), QStringLiteral("&Continue"));
  Command4 = deskButton(this, QStringLiteral("Command4"), QStringLiteral("&Back"));

  ScreenLook look;
  look.title = QStringLiteral("Loan Eligibility Calculation Sheet");
  layOutRows(this, look,
               {{QStringLiteral("Name"), Text1},
                {QStringLiteral("Max. Eligibility Amount (80% on total cost) Rs."), Text2},
                {QStringLiteral("Repayment Term(Max.15 yrs of service or 60yrs which ever is earlier)"), Text3},
                {QStringLiteral("E.M.I Factor P.M."), Text6},
                {QStringLiteral("Monthly E.M.I on eligibility"), Text4}},
               {Command2, Command1, Command4});

  connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &Form4::Command4_Click);
}

void Form4::Command2_Click() {
  Text1->setText(desk_.form1().Text1->text());
  Text3->setText(desk_.form2().Text3->text());
  // No factor for the term: the box keeps what it held.
  if (const auto factor = emiFactor(Text3->text())) Text6->setText(*factor);
  const double p = leadingNumber(desk_.form2().Text1->text());
  // The factor is per 1000 of loan, hence the division below: a cost of 1000000 gives an
  // eligibility of 800000, and with a factor of 10 the instalment is 800 * 10 = 8000.
  const double eligibility = (p * 80) / 100;
  const double emi = eligibility / 1000 * leadingNumber(Text6->text());
  // Both results are tested because the second multiplication can overflow even when the
  // eligibility is still finite.
  if (!std::isfinite(eligibility) || !std::isfinite(emi)) {
    // No figures of an earlier case stay beside this one.
    Text2->clear();
    Text4->clear();
    return refuseOverflow(desk_.dialogs());
  }
  Text2->setText(numberText(eligibility));
  Text4->setText(numberText(emi));
}

void Form4::Command1_Click() {
  desk_.go(this, &desk_.form5());
  desk_.dialogs().messageBox(QStringLiteral("Please click on Calculate to find out your monthly E.M.I!"),
                             deskset::StyleOkInformation, QStringLiteral("Calculation"));
}

void Form4::Command4_Click() { desk_.go(this, &desk_.form3()); }

}  // namespace dwellfund
