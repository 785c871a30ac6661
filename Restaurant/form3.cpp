/*
 * Turns the chosen foods into a bill. Form2 fills List1; a click on a line asks for the quantity,
 * adds the cost to the total and takes the line off the list. The running total lives only as text
 * in Text3 and is read back as a number each time. Your Bill converts it to a 16-bit amount,
 * stores that in module1() and hands over to Form4.
 */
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
#include "forms/controls.h"
#include "screen.h"

namespace menu {

using deskset::leadingNumber;
using deskset::numberText;

Form3::Form3(MenuProgram& program) : Screen(program, QStringLiteral("Form3")), program_(program) {
  setUpScreen(this, QStringLiteral("Saffron"), 7200, 5100);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Select the item from the food list and mention the quantity."),
                    {240, 240, 6720, 300});
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Your Food List"), {240, 780, 2640, 255});
  List1 = addList(QStringLiteral("List1"), {240, 1080, 2640, 2520}, Label1);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Each Item Cost"), {3240, 780, 1680, 255});
  Text1 = addTextBox(QStringLiteral("Text1"), {3240, 1080, 1680, 345}, Label3);
  Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Total Cost"), {5160, 780, 1800, 255});
  Text2 = addTextBox(QStringLiteral("Text2"), {5160, 1080, 1800, 345}, Label4);
  Label5 = addLabel(QStringLiteral("Label5"), QStringLiteral("Total Bill"), {3240, 1965, 1680, 255});
  Text3 = addTextBox(QStringLiteral("Text3"), {5160, 1920, 1800, 345}, Label5);
  Command2 = withTip(addButton(QStringLiteral("Command2"), QStringLiteral("&Your Bill"), {1080, 4080, 1560, 495}), QStringLiteral("Check Bill"));
  Command1 = withTip(addButton(QStringLiteral("Command1"), QStringLiteral("&Return"), {2820, 4080, 1560, 495}), QStringLiteral("Back"));
  Command3 = withTip(addButton(QStringLiteral("Command3"), QStringLiteral("&End"), {4560, 4080, 1560, 495}), QStringLiteral("End"));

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
  // Noted before the prompt opens, so that the line removed at the end is the one that was priced.
  const int row = List1->listIndex();
  const Food* food = findFood(List1->selectedText());
  if (!food) return;
  Text1->setText(numberText(food->price));
  const QString typed = program_.dialogs().inputBox(QStringLiteral("Please enter the quantity"),
                                                    QStringLiteral("Quantity"));
  const auto quantity = deskset::strictNumber(typed);
  if (!quantity) return pricingFailed();
  // The price is read back from its box: Samosa shows 10, and a quantity of 3 makes 30.
  const double lineCost = leadingNumber(Text1->text()) * *quantity;
  // A huge quantity can push the product past the range of a double; the infinite result is
  // stopped before it reaches a box.
  if (!std::isfinite(lineCost)) return pricingFailed();
  Text2->setText(numberText(lineCost));
  const double total = leadingNumber(Text2->text()) + leadingNumber(Text3->text());
  // By now the new line cost is shown, but the total and the list are still unchanged.
  if (!std::isfinite(total)) return pricingFailed();
  Text3->setText(numberText(total));
  // Removed only after its cost is in the total, so a line is not charged twice and a failed one
  // can be clicked again.
  List1->removeItem(row);
}

void Form3::Command2_Click() {
  const auto amount = deskset::toInt16(leadingNumber(Text3->text()));
  // A total of 32767 passes and 32768 does not; then this screen stays up and BillAmount keeps its
  // value.
  if (!amount) {
    program_.dialogs().messageBox(
        QStringLiteral("The total %1 lies outside the range of a bill, which is -32768 to 32767.")
            .arg(Text3->text().trimmed()),
        deskset::StyleOkExclamation, QStringLiteral("Error"));
    return;
  }
  // Set before showBill() runs, so the amount is in place when Form4 comes up.
  program_.module1().BillAmount = *amount;
  hide();
  program_.form4()->showBill();
}

// Neither the list nor the total is cleared, so more foods can be picked and added to what is
// already priced.
void Form3::Command1_Click() {
  hide();
  program_.form2()->show();
}

void Form3::Command3_Click() { program_.end(0); }

}  // namespace menu
