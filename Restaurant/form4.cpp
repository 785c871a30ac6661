/*
 * Shows the order total plus tax in an editable box and appends that box's text to the bill file.
 * showBill() takes the total from the shared BillAmount, while Command2_Click stores whatever the
 * box holds at that moment, so an edit by the user counts. Check Transaction stays off until a
 * first bill has been stored. Moving on hides this screen before the next one appears.
 */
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
#include "forms/controls.h"
#include "screen.h"

namespace menu {

Form4::Form4(MenuProgram& program) : Screen(program, QStringLiteral("Form4")), program_(program) {
  setUpScreen(this, QStringLiteral("Saffron"), 6600, 3900);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("We charge 10% extra as tax."), {240, 300, 6120, 300});
  Label2->setAlignment(Qt::AlignCenter);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Food Bill"), {1200, 1005, 1320, 255});
  Text1 = addTextBox(QStringLiteral("Text1"), {2520, 960, 2400, 345}, Label1);
  Command2 = withTip(addButton(QStringLiteral("Command2"), QStringLiteral("&Add Transaction"), {240, 2040, 1980, 495}), QStringLiteral("Adds new transaction"));
  Command3 = withTip(addButton(QStringLiteral("Command3"), QStringLiteral("&Check Transaction"), {2310, 2040, 1980, 495}), QStringLiteral("Check transaction"));
  Command4 = withTip(addButton(QStringLiteral("Command4"), QStringLiteral("&Print Bill"), {4380, 2040, 1980, 495}), QStringLiteral("Print Bill"));
  Command1 = withTip(addButton(QStringLiteral("Command1"), QStringLiteral("&Return"), {1275, 2880, 1980, 495}), QStringLiteral("Back"));
  Command5 = withTip(addButton(QStringLiteral("Command5"), QStringLiteral("&End"), {3345, 2880, 1980, 495}), QStringLiteral("End"));

  connect(Command2, &QPushButton::clicked, this, &Form4::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form4::Command3_Click);
  connect(Command1, &QPushButton::clicked, this, &Form4::Command1_Click);
  connect(Command4, &QPushButton::clicked, this, &Form4::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form4::Command5_Click);
}

void Form4::showBill() {
  ensureLoaded();
  // The product first, then the sum.
  const qint16 amount = program_.module1().BillAmount;
  // The 16-bit amount is widened to double before the arithmetic, so the sum cannot overflow:
  // 29788 gives 32766.8. The fraction stays in the box; 15 shows as 16.5.
  const double bill = amount * 0.1 + amount;
  Text1->setText(deskset::numberText(bill));
  show();
}

void Form4::Form_Load() { Command3->setEnabled(false); }

void Form4::Command2_Click() {
  // A failed store leaves the button as it was, so one earlier success keeps it on.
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
  // display() asks for the name before it shows the sheet, so neither screen is visible during the
  // prompt.
  program_.form6()->display();
}

void Form4::Command5_Click() { program_.end(0); }

}  // namespace menu
