#pragma once
// Form14 and Form26: the player's name and a level's score; Form14 also ends
// the level-one countdown, Form26 asks whether to play again.
#include <span>

#include "quizscreen.h"

namespace deskset::forms {
class CommandButton;
class Label;
}  // namespace deskset::forms

namespace quiz {

struct ResultDesign {
  const char* screen;
  int level;  // whose score is shown
  quint32 background;
  quint32 thanksColor, nameColor, obtainedColor, scoreColor, scoreBack;
  const char* button;
  QRect buttonPlace;
  const char* next;  // nullptr: the play-again question
};

std::span<const ResultDesign> resultDesigns();

class ResultScreen : public QuizScreen {
  Q_OBJECT
 public:
  ResultScreen(deskset::forms::Program& program, const ResultDesign& design);

  deskset::forms::Label* Label1;
  deskset::forms::Label* Label2;
  deskset::forms::Label* Label3;
  deskset::forms::Label* Label4;
  deskset::forms::CommandButton* Command1;

 protected:
  void load() override;

 private:
  void Command1_Click();
  void playAgain();

  const ResultDesign& design_;
};

}  // namespace quiz
