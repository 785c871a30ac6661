/*
 * Builds the two instruction screens from one table, whose rows hold the texts, colours, picture
 * resources and the name of the screen that follows. The constructor turns a row into controls,
 * and a click on the button passes the row's `next` to QuizProgram::moveOn, which unloads this
 * screen. A screen keeps only a reference to its row, so the row must outlive it, as those of the
 * static table do.
 */
#include "instructionsscreen.h"

#include <QPixmap>

#include "forms/controls.h"
#include "forms/look.h"
#include "quizprogram.h"

namespace quiz {

namespace {

// No colour of its own: the text takes the screen's colour.
constexpr quint32 kDefaultText = 0xFFFFFFFFu;

// Filled by position, so a member added to or moved in InstructionsDesign must be matched in both
// rows. Places are twips at 15 to the pixel: 1920 by 2085 is 128 by 139, the size of
// kLevelOneRight.
const InstructionsDesign kDesigns[] = {
    {"Form2",
     kHighlight,
     {{":/quiz/level1_right.png", {360, 240, 1920, 2085},
       "This image appears when the answer is correct. Click on the image to move forward.",
       {240, 2400, 3480, 1800}},
      {":/quiz/level1_wrong.png", {5595, 240, 1890, 2085},
       "This image appears when the answer is wrong. Simultaneously a message displays the correct answer. "
       "Click on OK to move forward.",
       {4080, 2400, 3555, 2160}}},
     12,
     true,
     kLightGreen,
     "Note - You have to answer 10 question in 5 mins.",
     kDefaultText,
     "Next",
     true,
     "Form3"},
    {"Form15",
     kLightYellow,
     {{":/quiz/level2_right.png", {600, 240, 1545, 2280}, "This image appears when the answer is correct. ",
       {240, 2640, 3480, 1200}},
      {":/quiz/level2_wrong.png", {5730, 240, 1545, 2280}, "This image appears when the answer is wrong.",
       {4080, 2640, 3555, 1200}}},
     12,
     false,
     kDefaultText,
     "Note - Please write the answer in CAPS.",
     kDarkRed,
     "Start",
     false,
     "Form16"},
};

}  // namespace

std::span<const InstructionsDesign> instructionsDesigns() { return kDesigns; }

InstructionsScreen::InstructionsScreen(deskset::forms::Program& program, const InstructionsDesign& design)
    : QuizScreen(program, QLatin1String(design.screen), design.background), design_(design) {
  // Addresses of the members, so that one loop can fill the public pointers: pass 0 sets Image1
  // and Label1 from samples[0].
  deskset::forms::Image** images[] = {&Image1, &Image2};
  deskset::forms::Label** captions[] = {&Label1, &Label2};
  for (int i = 0; i < 2; ++i) {
    const InstructionsDesign::Sample& s = design.samples[i];
    *images[i] = addImage(QStringLiteral("Image%1").arg(i + 1), s.place, QPixmap(QLatin1String(s.picture)));
    (*images[i])->setAccessibleName(i == 0 ? tr("Right-answer picture") : tr("Wrong-answer picture"));
    *captions[i] = addLabel(QStringLiteral("Label%1").arg(i + 1), QLatin1String(s.caption), s.captionPlace);
    (*captions[i])->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), design.captionPoints, design.captionBold));
    // kDefaultText is a marker, not a colour to set: Form15's captions skip the call.
    if (design.captionColor != kDefaultText) deskset::forms::setForeColor(*captions[i], design.captionColor);
  }
  Label3 = addLabel(QStringLiteral("Label3"), QLatin1String(design.note), {240, 4200, 7395, 420});
  Label3->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5));
  if (design.noteColor != kDefaultText) deskset::forms::setForeColor(Label3, design.noteColor);
  Command1 = addButton(QStringLiteral("Command1"), QLatin1String(design.button), {6120, 4800, 1455, 495});
  Command1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5, design.buttonBold));
  connect(Command1, &QPushButton::clicked, this, &InstructionsScreen::Command1_Click);
}

// moveOn unloads this screen, so nothing here may use it afterwards.
void InstructionsScreen::Command1_Click() { quiz().moveOn(*this, QLatin1String(design_.next)); }

}  // namespace quiz
