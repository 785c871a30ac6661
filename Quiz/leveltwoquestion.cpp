/*
 * Asks its question in an input box during load(), then fills the picture and label built by the
 * constructor with the verdict. The score is kept in the program's Module1. There is no second
 * try: right or wrong, the button leads to the same next screen.
 */
#include "leveltwoquestion.h"

#include "dialogs.h"
#include "forms/controls.h"
#include "forms/look.h"
#include "paths.h"
#include "pictures.h"
#include "questions.h"
#include "quizprogram.h"

namespace quiz {

LevelTwoQuestion::LevelTwoQuestion(deskset::forms::Program& program, const LevelTwoRow& row)
    : QuizScreen(program, QLatin1String(row.screen), kLightYellow), row_(row) {
  Image1 = addImage(QStringLiteral("Image1"), {3165, 480, 1545, 2280});
  Label1 = addLabel(QStringLiteral("Label1"), QString(), {240, 3360, 7395, 855});
  Label1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5));
  Label1->setAlignment(row.number == 1 ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
  deskset::forms::setForeColor(Label1, kRed);
  Command1 = addTickButton(tr("Go on"));
  Command1->setFocus();
  connect(Command1, &QPushButton::clicked, this, &LevelTwoQuestion::Command1_Click);
}

void LevelTwoQuestion::load() {
  const QString typed = dialogs().inputBox(QLatin1String(row_.question), QStringLiteral("Question"));
  const QString answer = QLatin1String(row_.answer);
  Module1& m = module1();
  // The match is exact in case, blanks and punctuation: "Bees" fails against BEES, and so does an
  // empty entry.
  if (typed == answer) {
    Image1->loadPicture(deskset::resolvePath(QLatin1String(kLevelTwoRight.path)), kLevelTwoRight.size);
    Label1->setText(QStringLiteral("Congratulation! Correct Answer - move forward"));
    // The first question sets the score outright, 5 here or 0 below, so points from an earlier
    // game do not carry over.
    m.LevelTwoScore = static_cast<qint16>(row_.number == 1 ? 5 : m.LevelTwoScore + 5);
    return;
  }
  if (row_.number == 1) m.LevelTwoScore = 0;
  Image1->loadPicture(deskset::resolvePath(QLatin1String(kLevelTwoWrong.path)), kLevelTwoWrong.size);
  const QString wrong = row_.number == 1 ? QStringLiteral("Sorry! Incorrect, Answer is ")
                                         : QStringLiteral("Sorry ! Incorrect, Answer is ");
  Label1->setText(wrong + answer);
}

void LevelTwoQuestion::Command1_Click() { quiz().moveOn(*this, QLatin1String(row_.next)); }

}  // namespace quiz
