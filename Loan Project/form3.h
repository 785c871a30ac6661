#pragma once
// The guarantor screen.
#include "screen.h"

class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form3 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form3(LoanDesk& desk);

  TextBox* Text1;  // guarantor's name
  TextBox* Text6;  // contact number
  TextBox* Text2;  // permanent address
  TextBox* Text3;  // employer address
  TextBox* Text4;  // designation
  TextBox* Text5;  // net salary
  QPushButton* Command1;
  QPushButton* Command3;

  void Command1_Click();
  void Command3_Click();
  void Text5_LostFocus();

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
