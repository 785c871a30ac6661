#pragma once
// The eligibility screen.
#include "screen.h"

class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form4 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form4(LoanDesk& desk);

  TextBox* Text1;  // applicant's name
  TextBox* Text2;  // maximum eligibility
  TextBox* Text3;  // repayment term
  TextBox* Text6;  // EMI factor
  TextBox* Text4;  // instalment on the maximum eligibility
  QPushButton* Command2;
  QPushButton* Command1;
  QPushButton* Command4;

  void Command2_Click();
  void Command1_Click();
  void Command4_Click();

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
