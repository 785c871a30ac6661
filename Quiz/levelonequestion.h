#pragma once
// A question screen of level one (Form4 to Form13): three options, the tick
// button that submits, and the picture that leads on after a right answer.
#include "quizscreen.h"

class QRadioButton;

namespace deskset::forms {
class CommandButton;
class Image;
class Label;
}  // namespace deskset::forms

namespace quiz {

struct LevelOneRow;

class LevelOneQuestion : public QuizScreen {
  Q_OBJECT
 public:
  LevelOneQuestion(deskset::forms::Program& program, const LevelOneRow& row);

  // Options and tick button enabled, as the step that shows the screen does.
  void enableAnswer();

  deskset::forms::Label* Label1;
  QRadioButton* Option1;
  QRadioButton* Option2;
  QRadioButton* Option3;
  deskset::forms::CommandButton* Command1;
  deskset::forms::Image* Image1;

 protected:
  void load() override;

 private:
  void Command1_Click();
  void Image1_Click();
  void setAnswerEnabled(bool on);

  const LevelOneRow& row_;
};

}  // namespace quiz
