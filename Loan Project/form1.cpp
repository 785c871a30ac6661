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

Form1::Form1(LoanDesk& desk) : desk_(desk) {
  setUpScreen(this, QStringLiteral("Form1"));
  Text1 = new TextBox(QStringLiteral("Text1"), this);
  Text9 = new TextBox(QStringLiteral("Text9"), this);
  Text3 = new TextBox(QStringLiteral("Text3"), this);
  Text11 = new TextBox(QStringLiteral("Text11"), this);
  Check1 = new QCheckBox(QStringLiteral("Employed"), this);
  Check1->setObjectName(QStringLiteral("Check1"));
  Check2 = new QCheckBox(QStringLiteral("Self Employed"), this);
  Check2->setObjectName(QStringLiteral("Check2"));
  for (QCheckBox* c : {Check1, Check2}) c->setFont(sansFont(9.75, true));
  Text4 = new TextBox(QStringLiteral("Text4"), this);
  Text5 = new TextBox(QStringLiteral("Text5"), this);
  Text6 = new TextBox(QStringLiteral("Text6"), this);
  Text7 = new TextBox(QStringLiteral("Text7"), this);
  Command1 = commandButton(QStringLiteral("Command1"), QStringLiteral("&Continue"), this);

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
  layOutScreen(this, look,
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
  if (!detailsFilled(desk_.dialogs(), {Text1, Text3, Text7, Text9})) return;
  desk_.go(this, &desk_.form2());
}

void Form1::Text9_LostFocus() {
  const auto age = gateValue(desk_.dialogs(), Text9, QStringLiteral("age in years"));
  if (!age || *age < 60) return;
  desk_.dialogs().messageBox(QStringLiteral("Sorry you are not eligible"), deskset::StyleOkInformation,
                             QStringLiteral("Sorry"));
  desk_.endProgram(0);
}

}  // namespace dwellfund
