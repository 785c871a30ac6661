#pragma once
// Form1: the welcome screen the quiz starts on.
#include "quizscreen.h"

namespace deskset::forms {
class CommandButton;
class Label;
}  // namespace deskset::forms

namespace quiz {

class WelcomeScreen : public QuizScreen {
  Q_OBJECT
 public:
  explicit WelcomeScreen(deskset::forms::Program& program);

  deskset::forms::Label* Label1;
  deskset::forms::CommandButton* Command1;

 private:
  void Command1_Click();
};

}  // namespace quiz
