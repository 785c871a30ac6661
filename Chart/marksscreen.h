#pragma once
// Form5, the marks: the marks out of 15 and a closing sentence; End ends
// the program.
#include "forms/screen.h"

namespace deskset::forms {
class CommandButton;
class Label;
}

namespace charttutor {

class Tutor;

class MarksScreen : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit MarksScreen(Tutor& tutor);

  deskset::forms::Label* Label3;
  deskset::forms::Label* Label2;
  deskset::forms::Label* Label1;
  deskset::forms::CommandButton* Command1;

 protected:
  void load() override;

 private:
  void Command1_Click();

  Tutor& tutor_;
};

}  // namespace charttutor
