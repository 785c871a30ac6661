/*
 * Shows the player's name and the score of one level, then leads on or offers another game. The
 * constructor lays out the controls from the design row; load() fills in name and score from the
 * program's Module1, and for level one also stops the countdown. The button follows the row's next
 * screen if it has one and otherwise asks whether to play again.
 */
#include "resultscreen.h"

#include "dialogs.h"
#include "forms/controls.h"
#include "forms/look.h"
#include "quizprogram.h"

namespace quiz {

namespace {

constexpr quint32 kBlack = 0x00000000u;

// A null next marks the last screen of the quiz, whose button offers another game.
const ResultDesign kDesigns[] = {
    {"Form14", 1, kHighlight, kBlack, kLightGreen, kRed, kRed, kYellow, "Step in the next level",
     {4680, 4800, 2895, 495}, "Form15"},
    {"Form26", 2, kLightYellow, kMagenta, kBlue, kRed, kLightGreen, kRed, "End", {6120, 4800, 1455, 495}, nullptr},
};

}  // namespace

std::span<const ResultDesign> resultDesigns() { return kDesigns; }

ResultScreen::ResultScreen(deskset::forms::Program& program, const ResultDesign& design)
    : QuizScreen(program, QLatin1String(design.screen), design.background), design_(design) {
  using deskset::designFont;
  using deskset::forms::setForeColor;
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Thankyou"), {240, 240, 7395, 855});
  Label1->setFont(designFont(QStringLiteral("Times New Roman"), 36));
  Label2 = addLabel(QStringLiteral("Label2"), QString(), {240, 1320, 7395, 615});
  Label2->setFont(designFont(QStringLiteral("MS Sans Serif"), 24));
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("You have obtained"), {240, 2280, 7395, 615});
  Label3->setFont(designFont(QStringLiteral("MS Sans Serif"), 24));
  Label4 = addLabel(QStringLiteral("Label4"), QString(), {3000, 3240, 1875, 495});
  Label4->setFont(designFont(QStringLiteral("MS Sans Serif"), 18));
  for (deskset::forms::Label* l : {Label1, Label2, Label3, Label4}) l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setForeColor(Label1, design.thanksColor);
  setForeColor(Label2, design.nameColor);
  setForeColor(Label3, design.obtainedColor);
  setForeColor(Label4, design.scoreColor);
  deskset::forms::setBackColor(Label4, design.scoreBack);
  Command1 = addButton(QStringLiteral("Command1"), QLatin1String(design.button), design.buttonPlace);
  Command1->setFont(designFont(QStringLiteral("MS Sans Serif"), 13.5));
  connect(Command1, &QPushButton::clicked, this, &ResultScreen::Command1_Click);
}

void ResultScreen::load() {
  // Left running, the countdown could end the program in the middle of level two.
  if (design_.level == 1) quiz().countdown().stop();
  const Module1& m = module1();
  // The text is 20 characters long, padding blanks included.
  Label2->setText(m.PlayerName.text());
  Label4->setText(QString::number(design_.level == 1 ? m.LevelOneScore : m.LevelTwoScore));
}

void ResultScreen::Command1_Click() {
  if (design_.next) {
    quiz().moveOn(*this, QLatin1String(design_.next));
    return;
  }
  playAgain();
}

void ResultScreen::playAgain() {
  const int answer = dialogs().messageBox(QStringLiteral("Do you want to play again?"), deskset::StyleYesNoExclamation,
                                          QStringLiteral("Try Again"));
  if (answer == deskset::AnswerYes) {
    // Scores and name are not cleared here: question 1 of each level sets its score anew, and
    // Form3 stores a new name.
    quiz().moveOn(*this, QStringLiteral("Form1"));
    return;
  }
  // An answer other than Yes ends the program.
  program().end(0);
}

}  // namespace quiz
