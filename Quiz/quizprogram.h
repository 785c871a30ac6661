#pragma once
// The quiz: its 26 screens, the player state, the level-one countdown, and the
// one way of moving on (unload the screen, show the next built afresh).
#include "countdown.h"
#include "forms/program.h"
#include "module1.h"

namespace deskset::forms {
class Screen;
}

namespace quiz {

class QuizProgram : public deskset::forms::Program {
  Q_OBJECT
 public:
  explicit QuizProgram(deskset::Dialogs& dialogs);

  void start();
  // Unloads `from` and shows `next`; a level-one question shown this way has
  // its options and tick button enabled.
  void moveOn(deskset::forms::Screen& from, const QString& next);

  Module1 module1;
  Countdown& countdown() { return *countdown_; }

 private:
  Countdown* countdown_;
};

}  // namespace quiz
