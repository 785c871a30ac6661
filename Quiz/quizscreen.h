#pragma once
// What every screen of the quiz shares: caption, centred window without a
// control box, client size, background of its level, the tick button.
#include "design.h"
#include "forms/screen.h"

namespace deskset::forms {
class CommandButton;
}

namespace quiz {

class QuizProgram;
struct Module1;

// Colour codes of the designs.
enum : quint32 {
  kHighlight = 0x8000000Du,
  kLightYellow = 0x00C0FFFFu,
  kYellow = 0x0000FFFFu,
  kLightGreen = 0x0080FF80u,
  kRed = 0x000000FFu,
  kDarkRed = 0x00000080u,
  kDarkBlue = 0x00800000u,
  kBlue = 0x00FF0000u,
  kMagenta = 0x00FF00FFu,
};

class QuizScreen : public deskset::forms::Screen {
  Q_OBJECT
 public:
  QuizScreen(deskset::forms::Program& program, const QString& name, quint32 background,
             int clientHeightTwips = 5520);

  QuizProgram& quiz() const;
  Module1& module1() const;

 protected:
  // The graphical button with the tick picture, in the bottom right corner;
  // it has no caption, so `role` names it for assistive tools.
  deskset::forms::CommandButton* addTickButton(const QString& role);
};

}  // namespace quiz
