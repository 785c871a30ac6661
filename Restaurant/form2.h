/*
 * Declares the screen between Form1 and Form3, where three options decide what List1 offers and a
 * click in it passes a food on.
 */
#pragma once
// Food selection screen: pick a meal, then its foods one by one.
#include "forms/screen.h"

// Only pointers to these are declared here, so their headers are left to form2.cpp.
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace deskset::forms {
class ListBox;
}

namespace menu {

using deskset::forms::ListBox;

class MenuProgram;

class Form2 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form2(MenuProgram& program);

  QLabel* Label1;
  QGroupBox* Frame1;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  QLabel* Label2;
  ListBox* List1;
  QLabel* Label3;
  QLineEdit* Text1;
  QPushButton* Command1;
  QPushButton* Command2;

  void Option1_Click();
  void Option2_Click();
  void Option3_Click();
  void List1_Click();
  void Command1_Click();
  void Command2_Click();

 private:
  // Does nothing unless option is checked.
  void fillFoodList(QRadioButton* option, const char* meal);

  MenuProgram& program_;
};

}  // namespace menu
