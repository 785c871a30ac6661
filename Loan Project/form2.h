#pragma once
// The property screen.
#include "screen.h"

class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form2 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form2(LoanDesk& desk);

  TextBox* Text1;   // property cost
  TextBox* Text2;   // property address
  TextBox* Text4;   // developer
  TextBox* Text5;   // developer's contact number
  TextBox* Text6;   // loan required
  TextBox* Text3;   // repayment term in years
  TextBox* Text7;   // bank
  TextBox* Text8;   // branch
  TextBox* Text9;   // account number
  TextBox* Text10;  // balance
  TextBox* Text11;  // reference's name
  TextBox* Text13;  // reference's contact number
  TextBox* Text12;  // reference's address
  QPushButton* Command1;
  QPushButton* Command3;

  void Command1_Click();
  void Command3_Click();
  void Text3_LostFocus();

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
