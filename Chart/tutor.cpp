/*
 * Registers a factory for each of the five screen names, which is what lets screens show one
 * another by name. All of them share this one tutor and its marks.
 */
#include "tutor.h"

#include "marksscreen.h"
#include "questionscreen.h"
#include "viewerscreen.h"

namespace charttutor {

using deskset::forms::Screen;

Tutor::Tutor(deskset::Dialogs& dialogs) : Program(QStringLiteral("chart"), dialogs) {
  registerScreen(QStringLiteral("Form1"), [this](Program&) -> Screen* { return new ViewerScreen(*this); });
  // q refers to a row of the static table, so the lambda may keep it after the loop ends.
  for (const Question& q : questions())
    registerScreen(QString::fromLatin1(q.screen), [this, &q](Program&) -> Screen* { return new QuestionScreen(*this, q); });
  registerScreen(QStringLiteral("Form5"), [this](Program&) -> Screen* { return new MarksScreen(*this); });
}

void Tutor::start() { show(QStringLiteral("Form1")); }

// Sizes are in twips: 6885 x 4515 gives 459 x 301 pixels.
void applyTutorDesign(deskset::forms::Screen& screen) {
  screen.setCaption(QStringLiteral("Chart"));
  screen.setClientSize(6885, 4515);
  screen.setBackColor(0x80000009u);
  screen.setDesignFont(QStringLiteral("MS Sans Serif"), 8.25);
  screen.setPlacement(deskset::forms::Screen::Placement::CenterScreen);
}

}  // namespace charttutor
