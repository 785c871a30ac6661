#pragma once
// Order screen: prices the picked foods one at a time into a running total.
#include "forms/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace deskset::forms {
class ListBox;
}

namespace menu {

using deskset::forms::ListBox;

class MenuProgram;

class Form3 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form3(MenuProgram& program);

  QLabel* Label2;
  QLabel* Label1;
  ListBox* List1;
  QLabel* Label3;
  QLineEdit* Text1;
  QLabel* Label4;
  QLineEdit* Text2;
  QLabel* Label5;
  QLineEdit* Text3;
  QPushButton* Command2;
  QPushButton* Command1;
  QPushButton* Command3;

  void List1_Click();
  void Command2_Click();
  void Command1_Click();
  void Command3_Click();

 private:
  void pricingFailed();

  MenuProgram& program_;
};

}  // namespace menu
