/*
 * Declares the instalment screen, whose load() override forwards to Form_Load so that Continue
 * starts disabled and stays so until Command4_Click finds the case eligible.
 */
#pragma once
// The instalment screen.
#include "screen.h"

class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form5 : public deskset::forms::Screen {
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

 protected:
  void load() override { Form_Load(); }

 private:
  LoanDesk& desk_;
};

}  // namespace dwellfund
