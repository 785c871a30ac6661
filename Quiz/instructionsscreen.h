#pragma once
// Form2 and Form15: a level's instructions, with its two sample pictures.
#include <span>

#include "quizscreen.h"

namespace deskset::forms {
class CommandButton;
class Image;
class Label;
}  // namespace deskset::forms

namespace quiz {

struct InstructionsDesign {
  const char* screen;
  quint32 background;
  struct Sample {
    const char* picture;  // resource
    QRect place;          // twips; the image takes its picture's size
    const char* caption;
    QRect captionPlace;
  } samples[2];
  double captionPoints;
  bool captionBold;
  quint32 captionColor;
  const char* note;
  quint32 noteColor;
  const char* button;
  bool buttonBold;
  const char* next;
};

std::span<const InstructionsDesign> instructionsDesigns();

class InstructionsScreen : public QuizScreen {
  Q_OBJECT
 public:
  InstructionsScreen(deskset::forms::Program& program, const InstructionsDesign& design);

  deskset::forms::Image* Image1;
  deskset::forms::Image* Image2;
  deskset::forms::Label* Label1;
  deskset::forms::Label* Label2;
  deskset::forms::Label* Label3;
  deskset::forms::CommandButton* Command1;

 private:
  void Command1_Click();

  const InstructionsDesign& design_;
};

}  // namespace quiz
