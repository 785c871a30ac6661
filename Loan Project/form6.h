#pragma once
// The review screen: the case composed from the earlier screens, a loan
// number checked against the stored cases as it is typed, and Save.
#include <QVector>
#include <optional>

#include "screen.h"

#include "datacontrol.h"

class QPushButton;

namespace dwellfund {

class LoanDesk;

class Form6 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form6(LoanDesk& desk);

  TextBox* Text1;   // name
  TextBox* Text2;   // address
  TextBox* Text3;   // contact number
  TextBox* Text4;   // age
  TextBox* Text5;   // employer or business details
  TextBox* Text6;   // net salary
  TextBox* Text7;   // property cost
  TextBox* Text9;   // loan required
  TextBox* Text8;   // property address
  TextBox* Text10;  // bank details
  TextBox* Text11;  // reference details
  TextBox* Text12;  // guarantor's details
  TextBox* Text13;  // guarantor's income details
  TextBox* Text14;  // maximum eligibility
  TextBox* Text15;  // repayment term
  TextBox* Text16;  // EMI factor
  TextBox* Text17;  // loan sanctioned
  TextBox* Text18;  // monthly instalment
  TextBox* Text19;  // loan number
  QPushButton* Command1;
  deskset::DataControl Data1;

  // Fills Text1 to Text18 from the earlier screens; Text19 is left alone.
  void composeCase();
  void Text19_Change();
  void Command1_Click();

 private:
  void refuseDuplicate();

  LoanDesk& desk_;
  // The loan number that the check last found free, while the box holds it.
  std::optional<double> checkedFree_;
  // The boxes in the order of the table's columns.
  QVector<TextBox*> columnBoxes_;
};

}  // namespace dwellfund
