#pragma once
// The instalment screen.
#include <QWidget>

class QPushButton;

namespace dwellfund {

class LoanDesk;
class TextBox;

class Form5 : public QWidget {
  Q_OBJECT
 public:
  explicit Form5(LoanDesk& desk);

  TextBox* Text1;  // loan required
  TextBox* Text2;  // monthly instalment
  QPushButton* Command4;
  QPushButton* Command2;
  QPushButton* Command3;

  void Form_Load();
  void Command4_Click();
  void Command2_Click();
  void Command3_Click();

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
