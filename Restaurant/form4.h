#pragma once
// Bill screen: the order total with 10% tax, stored into the bill file.
#include "forms/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace menu {

class MenuProgram;

class Form4 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form4(MenuProgram& program);

  // Shown by the order screen's Your Bill: computes the bill afresh.
  void showBill();

  QLabel* Label2;
  QLabel* Label1;
  QLineEdit* Text1;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command1;
  QPushButton* Command4;
  QPushButton* Command5;

  void Form_Load();
  void Command2_Click();
  void Command3_Click();
  void Command1_Click();
  void Command4_Click();
  void Command5_Click();

 protected:
  void load() override { Form_Load(); }

 private:
  MenuProgram& program_;
};

}  // namespace menu
