/*
 * Builds the applicant screen and decides who may go past it. Continue moves to Form2 once
 * detailsFilled accepts four of the boxes, and leaving the age box ends the program for an
 * applicant of 60 or more. Later screens read these boxes directly through the shared LoanDesk, so
 * the text in them is the record of the applicant until Form6 gathers it.
 */
#include "form1.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "form2.h"
#include "loandesk.h"
#include "screen.h"

namespace dwellfund {

// Each widget has to exist before layOutRows and connect run, because both take the pointers
// assigned here.
Form1::Form1(LoanDesk& desk) : Screen(desk, QStringLiteral("Form1")), desk_(desk) {
  setUpScreen(this);
  Text1 = deskBox(this, QStringLiteral("Text1"));
  Text9 = deskBox(this, QStringLiteral("Text9"));
  Text3 = deskBox(this, QStringLiteral("Text3"));
  Text11 = deskBox(this, QStringLiteral("Text11"));
  Check1 = new QCheckBox(QStringLiteral("Employed"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2 = new QCheckBox(QStringLiteral("Self Employed"), this);
  Check2->setObjectName(QStringLiteral("Check2"));
  for (QCheckBox* c : {Check1, Check2}) c->setFont(sansFont(9.75, true));
  Text4 = deskBox(this, QStringLiteral("Text4"));
  Text5 = deskBox(this, QStringLiteral("Text5"));
  Text6 = deskBox(this, QStringLiteral("Text6"));
  Text7 = deskBox(this, QStringLiteral("Text7"));
  Command1 = deskButton(this, QStringLiteral("Command1"), QStringLiteral("&Continue"));

  // Where the applicant's photograph is pasted on the printed form.
  Shape1 = new QFrame(this);
  Shape1->setObjectName(QStringLiteral("Shape1"));
  Shape1->setFrameShape(QFrame::Box);
  Shape1->setFixedSize(150, 180);
  auto* photoLabel = new QLabel(QStringLiteral("Passport size recent photograph"), Shape1);
  photoLabel->setFont(sansFont(9.75, true));
  photoLabel->setWordWrap(true);
  photoLabel->setAlignment(Qt::AlignCenter);
  (new QVBoxLayout(Shape1))->addWidget(photoLabel);

  ScreenLook look;
  look.title = QStringLiteral("Housing Loan Application Form");
  // The two check boxes share a row without a caption, since each carries its own text.
  layOutRows(this, look,
               {{QStringLiteral("Name"), Text1},
                {QStringLiteral("Age"), Text9},
                {QStringLiteral("Permanent Address"), Text3},
                {QStringLiteral("Contact No."), Text11},
                {QString(), Check1, Check2},
                {QStringLiteral("Employer/Business Address"), Text4},
                {QStringLiteral("Designation"), Text5},
                {QStringLiteral("If Self Employed Nature of Business"), Text6},
                {QStringLiteral("Net Salary/Income P.M"), Text7}},
               {Command1}, Shape1);

  connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
  connect(Text9, &TextBox::lostFocus, this, &Form1::Text9_LostFocus);
}

void Form1::Command1_Click() {
  // Later screens build on these four: Form5 halves the income in Text7 to get its instalment
  // ceiling, and Form6 copies the name, address and age into the case.
  if (!detailsFilled(desk_.dialogs(), {Text1, Text3, Text7, Text9})) return;
  desk_.go(this, &desk_.form2());
}

void Form1::Text9_LostFocus() {
  const auto age = gateValue(desk_.dialogs(), Text9, QStringLiteral("age in years"));
  // The limit itself is refused: 59 returns here, while 60 goes on to the message and the end of
  // the program. Without a value from gateValue there is nothing to judge.
  if (!age || *age < 60) return;
  desk_.dialogs().messageBox(QStringLiteral("Sorry you are not eligible"), deskset::StyleOkInformation,
                             QStringLiteral("Sorry"));
  desk_.endProgram(0);
}

}  // namespace dwellfund
