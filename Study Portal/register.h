#pragma once
// The registration start page: leads to the application form and to the
// browser of stored applications.
#include "document.h"

namespace studyportal {

class Register : public deskset::pages::Document {
  Q_OBJECT
 public:
  explicit Register(deskset::Dialogs& dialogs);

  deskset::pages::Window* BaseWindow;
  deskset::pages::Element *Table1, *Button2, *Button1;

 private:
  void Button1_onclick();
  void Button2_onclick();
};

}  // namespace studyportal
