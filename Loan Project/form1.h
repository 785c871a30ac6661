#pragma once
// The applicant screen.
#include "screen.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form1 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form1(LoanDesk& desk);

  TextBox* Text1;   // name
  TextBox* Text9;   // age
  TextBox* Text3;   // permanent address
  TextBox* Text11;  // contact number
  QCheckBox* Check1;
  QCheckBox* Check2;
  TextBox* Text4;  // employer or business address
  TextBox* Text5;  // designation
  TextBox* Text6;  // nature of business
  TextBox* Text7;  // net salary or income per month
  QPushButton* Command1;
  QFrame* Shape1;

  void Command1_Click();
  void Text9_LostFocus();

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
