#pragma once
// The confirmation shown after the application form's End.
#include "document.h"

namespace studyportal {

class Thanks : public deskset::pages::Document {
  Q_OBJECT
 public:
  explicit Thanks(deskset::Dialogs& dialogs);

  deskset::pages::Element *Label1, *Label2;
};

}  // namespace studyportal
