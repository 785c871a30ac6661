#pragma once
// A question screen of level two (Form16 to Form25): the question is asked in
// an input box as the screen loads, then the screen shows its picture and
// feedback line, and its tick button leads on.
#include "quizscreen.h"

namespace deskset::forms {
class CommandButton;
class Image;
class Label;
}  // namespace deskset::forms

namespace quiz {

struct LevelTwoRow;

class LevelTwoQuestion : public QuizScreen {
  Q_OBJECT
 public:
  LevelTwoQuestion(deskset::forms::Program& program, const LevelTwoRow& row);

  deskset::forms::Image* Image1;
  deskset::forms::Label* Label1;
  deskset::forms::CommandButton* Command1;

 protected:
  void load() override;

 private:
  void Command1_Click();

  const LevelTwoRow& row_;
};

}  // namespace quiz
