#pragma once
// The course browser page: the stored applications of table course, one row
// at a time, with First, Previous, Next and Last.
#include <memory>

#include "dataenvironment1.h"
#include "document.h"

namespace studyportal {

using deskset::pages::Element;

class App_det : public deskset::pages::Document {
  Q_OBJECT
 public:
  explicit App_det(deskset::Dialogs& dialogs);

  std::shared_ptr<studyportal::DataEnvironment1> DataEnvironment1;
  deskset::pages::Window* BaseWindow;
  Element *TextField1, *TextField2, *TextField3, *TextField4, *TextField5, *TextField6, *TextField7;
  Element *PasswordField1, *PasswordField2, *TextField8;
  Element *Button1, *Button4, *Button2, *Button3, *Button5;

  // Holds the row count for Next's last-row test.
  qint16 RecordCounter = 0;

 private:
  void BaseWindow_onload();
  void BaseWindow_onunload();
  void Button1_onclick();  // First
  void Button2_onclick();  // Last
  void Button3_onclick();  // Previous
  void Button4_onclick();  // Next
  void Button5_onclick();  // back to the start page

  void showCurrentRow();
  bool moveWithin(void (deskset::dataenv::Recordset::*move)());
  void setNavigation(bool firstAndPrevious, bool nextAndLast);
};

}  // namespace studyportal
