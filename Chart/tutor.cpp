#include "tutor.h"

#include "marksscreen.h"
#include "questionscreen.h"
#include "viewerscreen.h"

namespace charttutor {

Tutor::Tutor(deskset::Dialogs& dialogs) : Program(QStringLiteral("chart"), dialogs) {
  registerScreen<ViewerScreen>(QStringLiteral("Form1"));
  for (const Question& q : questions())
    registerScreen(QString::fromLatin1(q.screen), [&q](Program& p) -> deskset::forms::Screen* { return new QuestionScreen(p, q); });
  registerScreen<MarksScreen>(QStringLiteral("Form5"));
}

void Tutor::start() { show(QStringLiteral("Form1")); }

void applyTutorDesign(deskset::forms::Screen& screen) {
  screen.setCaption(QStringLiteral("Chart"));
  screen.setClientSize(6885, 4515);
  screen.setBackColor(0x80000009u);
  screen.setDesignFont(QStringLiteral("MS Sans Serif"), 8.25);
  screen.setPlacement(deskset::forms::Screen::Placement::CenterScreen);
}

}  // namespace charttutor
