#pragma once
// Bill sheet: the bill addressed to the customer, and its printing.
#include "forms/screen.h"
#include <memory>

class QLabel;
class QPainter;
class QPushButton;

namespace menu {

class MenuProgram;
}  // namespace menu

namespace deskset::commondialog {
class CommonDialog;
}

namespace menu {

class Form6 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form6(MenuProgram& program);
  ~Form6() override;

  // Shown by the bill screen's Print Bill: asks the name and composes the
  // bill line each time, so the sheet never shows an old bill.
  void display();

  QLabel* Label1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  std::unique_ptr<deskset::commondialog::CommonDialog> CommonDialog1;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void Command3_Click();

  // Draws the sheet, without its buttons, scaled to the page.
  void paintSheet(QPainter& painter, const QRect& page);

 private:
  MenuProgram& program_;
};

}  // namespace menu
