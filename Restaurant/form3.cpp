#include "form3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "foodmenu.h"
#include "form2.h"
#include "form4.h"
#include "forms/listbox.h"
#include "numbers.h"
#include "program.h"
#include "screen.h"

namespace menu {

using deskset::leadingNumber;
using deskset::numberText;

Form3::Form3(MenuProgram& program) : program_(program) {
  setUpScreen(this, "Form3", QStringLiteral("Saffron"), 7200, 5100);
  Label2 = addLabel(this, "Label2", QStringLiteral("Select the item from the food list and mention the quantity."),
                    {240, 240, 6720, 300});
  Label1 = addLabel(this, "Label1", QStringLiteral("Your Food List"), {240, 780, 2640, 255});
  List1 = new ListBox(this);
  place(List1, "List1", {240, 1080, 2640, 2520});
  Label3 = addLabel(this, "Label3", QStringLiteral("Each Item Cost"), {3240, 780, 1680, 255});
  Text1 = addTextBox(this, "Text1", {3240, 1080, 1680, 345});
  Label4 = addLabel(this, "Label4", QStringLiteral("Total Cost"), {5160, 780, 1800, 255});
  Text2 = addTextBox(this, "Text2", {5160, 1080, 1800, 345});
  Label5 = addLabel(this, "Label5", QStringLiteral("Total Bill"), {3240, 1965, 1680, 255});
  Text3 = addTextBox(this, "Text3", {5160, 1920, 1800, 345});
  Command2 = addButton(this, "Command2", QStringLiteral("&Your Bill"), QStringLiteral("Check Bill"),
                       {1080, 4080, 1560, 495});
  Command1 = addButton(this, "Command1", QStringLiteral("&Return"), QStringLiteral("Back"), {2820, 4080, 1560, 495});
  Command3 = addButton(this, "Command3", QStringLiteral("&End"), QStringLiteral("End"), {4560, 4080, 1560, 495});

  connect(List1, &ListBox::Click, this, &Form3::List1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  connect(Command3, &QPushButton::clicked, this, &Form3::Command3_Click);
}

void Form3::pricingFailed() {
  program_.dialogs().messageBox(QStringLiteral("Error occurred! Try again"), deskset::StyleOkExclamation,
                                QStringLiteral("Error"));
}

// The steps run in this order so that a bad quantity leaves the new price
// shown, the line cost and total as they were, and the food still listed.
void Form3::List1_Click() {
  const int row = List1->listIndex();
  const Food* food = findFood(List1->selectedText());
  if (!food) return;
  Text1->setText(numberText(food->price));
  const QString typed = program_.dialogs().inputBox(QStringLiteral("Please enter the quantity"),
                                                    QStringLiteral("Quantity"));
  const auto quantity = deskset::strictNumber(typed);
  if (!quantity) return pricingFailed();
  const double lineCost = leadingNumber(Text1->text()) * *quantity;
  if (!std::isfinite(lineCost)) return pricingFailed();
  Text2->setText(numberText(lineCost));
  const double total = leadingNumber(Text2->text()) + leadingNumber(Text3->text());
  if (!std::isfinite(total)) return pricingFailed();
  Text3->setText(numberText(total));
  List1->removeItem(row);
}

void Form3::Command2_Click() {
  const auto amount = deskset::toInt16(leadingNumber(Text3->text()));
  if (!amount) {
    program_.dialogs().messageBox(
        QStringLiteral("The total %1 lies outside the range of a bill, which is -32768 to 32767.")
            .arg(Text3->text().trimmed()),
        deskset::StyleOkExclamation, QStringLiteral("Error"));
    return;
  }
  program_.module1().BillAmount = *amount;
  hide();
  program_.form4()->showBill();
}

void Form3::Command1_Click() {
  hide();
  program_.form2()->show();
}

void Form3::Command3_Click() { program_.dialogs().endProgram(0); }

}  // namespace menu
