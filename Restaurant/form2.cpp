/*
 * Lets the user choose a meal and then foods from it. An option fills List1 with the foods of its
 * meal; a click on a food shows the price and at once appends the name to the list on Form3. The
 * Add button merely switches screens, so Form3's list is all that carries the choice onward.
 */
#include "form2.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foodmenu.h"
#include "form3.h"
#include "forms/listbox.h"
#include "numbers.h"
#include "program.h"
#include "forms/controls.h"
#include "screen.h"

namespace menu {

Form2::Form2(MenuProgram& program) : Screen(program, QStringLiteral("Form2")), program_(program) {
  setUpScreen(this, QStringLiteral("Saffron"), 7200, 5100);
  Label1 = addLabel(QStringLiteral("Label1"),
                    QStringLiteral("Click on the Item, you want to have from the list and then click on Add."),
                    {240, 240, 6720, 300});
  Frame1 = addFrame(QStringLiteral("Frame1"), QStringLiteral("Please select your option"), {240, 780, 2400, 2160});
  // These positions count from the frame's corner: the lowest option ends at 1680 + 360 = 2040,
  // inside the frame's height of 2160.
  Option1 = addOption(QStringLiteral("Option1"), QStringLiteral("Breakfast"), {360, 480, 1800, 360}, Frame1);
  Option2 = addOption(QStringLiteral("Option2"), QStringLiteral("Lunch"), {360, 1080, 1800, 360}, Frame1);
  Option3 = addOption(QStringLiteral("Option3"), QStringLiteral("Dinner"), {360, 1680, 1800, 360}, Frame1);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("List of Foods available"), {2880, 780, 2280, 255});
  List1 = addList(QStringLiteral("List1"), {2880, 1080, 2280, 2520}, Label2);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Cost in Rs."), {5400, 780, 1560, 255});
  Text1 = addTextBox(QStringLiteral("Text1"), {5400, 1080, 1560, 345}, Label3);
  Command1 = withTip(addButton(QStringLiteral("Command1"), QStringLiteral("&Add"), {1800, 4080, 1560, 495}), QStringLiteral("Add Item"));
  Command2 = withTip(addButton(QStringLiteral("Command2"), QStringLiteral("&End"), {3840, 4080, 1560, 495}), QStringLiteral("End"));

  connect(Option1, &QRadioButton::clicked, this, &Form2::Option1_Click);
  connect(Option2, &QRadioButton::clicked, this, &Form2::Option2_Click);
  connect(Option3, &QRadioButton::clicked, this, &Form2::Option3_Click);
  connect(List1, &ListBox::Click, this, &Form2::List1_Click);
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
}

void Form2::fillFoodList(QRadioButton* option, const char* meal) {
  if (!option->isChecked()) return;
  // Without this the foods of a second meal would be appended to those of the first.
  List1->clearItems();
  List1->addItems(foodsOf(meal));
}

void Form2::Option1_Click() { fillFoodList(Option1, "Breakfast"); }
void Form2::Option2_Click() { fillFoodList(Option2, "Lunch"); }
void Form2::Option3_Click() { fillFoodList(Option3, "Dinner"); }

void Form2::List1_Click() {
  const Food* food = findFood(List1->selectedText());
  // No selection, or a text that is not in the table, changes nothing.
  if (!food) return;
  Text1->setText(deskset::numberText(food->price));
  // Each run adds a line, so Tea chosen twice stands twice on Form3 and is priced line by line.
  program_.form3()->List1->addItem(QString::fromLatin1(food->name));
}

void Form2::Command1_Click() {
  hide();
  program_.form3()->show();
}

void Form2::Command2_Click() { program_.end(0); }

}  // namespace menu
