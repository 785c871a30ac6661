#pragma once
// Transaction list screen: the bills stored in the bill file.
#include "forms/screen.h"

class QLabel;
class QListView;
class QPushButton;

namespace menu {

class BillListModel;
class MenuProgram;

class Form5 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form5(MenuProgram& program);

  // Fills the list on the first display only.
  void display();

  QLabel* Label1;
  QListView* List1;
  BillListModel* bills;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  QPushButton* Command4;
  QPushButton* Command5;

  // The selected line, or -1.
  int listIndex() const;

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();
  void Command4_Click();
  void Command5_Click();

 protected:
  void load() override { Form_Load(); }

 private:
  void loadBillList();

  MenuProgram& program_;
};

}  // namespace menu
