#pragma once
// Form3: the player types a name; the level-one countdown starts once it is in.
#include "quizscreen.h"

namespace deskset::forms {
class CommandButton;
class Label;
class TextBox;
}  // namespace deskset::forms

namespace quiz {

class NameEntryScreen : public QuizScreen {
  Q_OBJECT
 public:
  explicit NameEntryScreen(deskset::forms::Program& program);

  deskset::forms::Label* Label1;
  deskset::forms::TextBox* Text1;
  deskset::forms::CommandButton* Command1;

 private:
  void Command1_Click();
};

}  // namespace quiz
