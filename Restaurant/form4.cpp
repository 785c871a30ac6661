#include "form4.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "billfile.h"
#include "form3.h"
#include "form5.h"
#include "form6.h"
#include "numbers.h"
#include "program.h"
#include "screen.h"

namespace menu {

Form4::Form4(MenuProgram& program) : program_(program) {
  setUpScreen(this, "Form4", QStringLiteral("Saffron"), 6600, 3900);
  Label2 = addLabel(this, "Label2", QStringLiteral("We charge 10% extra as tax."), {240, 300, 6120, 300});
  Label2->setAlignment(Qt::AlignCenter);
  Label1 = addLabel(this, "Label1", QStringLiteral("Food Bill"), {1200, 1005, 1320, 255});
  Text1 = addTextBox(this, "Text1", {2520, 960, 2400, 345});
  Command2 = addButton(this, "Command2", QStringLiteral("&Add Transaction"), QStringLiteral("Adds new transaction"),
                       {240, 2040, 1980, 495});
  Command3 = addButton(this, "Command3", QStringLiteral("&Check Transaction"), QStringLiteral("Check transaction"),
                       {2310, 2040, 1980, 495});
  Command4 = addButton(this, "Command4", QStringLiteral("&Print Bill"), QStringLiteral("Print Bill"),
                       {4380, 2040, 1980, 495});
  Command1 = addButton(this, "Command1", QStringLiteral("&Return"), QStringLiteral("Back"), {1275, 2880, 1980, 495});
  Command5 = addButton(this, "Command5", QStringLiteral("&End"), QStringLiteral("End"), {3345, 2880, 1980, 495});

  connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &Form4::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
}

void Form4::showBill() {
  if (!loaded_) {
    loaded_ = true;
    Form_Load();
  }
  // The product first, then the sum.
  const qint16 amount = program_.module1().BillAmount;
  const double bill = amount * 0.1 + amount;
  Text1->setText(deskset::numberText(bill));
  show();
}

void Form4::Form_Load() { Command3->setEnabled(false); }

void Form4::Command2_Click() {
  if (appendBill(program_, Text1->text())) Command3->setEnabled(true);
}

void Form4::Command3_Click() {
  hide();
  program_.form5()->display();
}

void Form4::Command1_Click() {
  hide();
  program_.form3()->show();
}

void Form4::Command4_Click() {
  hide();
  program_.form6()->display();
}

void Form4::Command5_Click() { program_.dialogs().endProgram(0); }

}  // namespace menu
