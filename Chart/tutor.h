#pragma once
// chart: the chart-type tutor. A viewer whose chart changes type from a
// pop-up menu, three chart questions, and the marks out of 15.
#include <QtGlobal>

#include "forms/program.h"

namespace charttutor {

class Tutor : public deskset::forms::Program {
  Q_OBJECT
 public:
  explicit Tutor(deskset::Dialogs& dialogs);

  // Shows the viewer, the start-up screen.
  void start();

  // Five for each right answer; read once, by the marks screen.
  qint16 Marks = 0;
};

// The caption, size, colour and font every screen of the tutor shares.
void applyTutorDesign(deskset::forms::Screen& screen);

}  // namespace charttutor
