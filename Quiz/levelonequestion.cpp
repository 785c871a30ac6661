/*
 * Plays one level-one question from its LevelOneRow. A right answer adds five points, locks the
 * options and tick button, and leaves the picture as the way on; a wrong one names the right
 * option in a message box and then moves on by itself. The score sits in Module1 and the countdown
 * in QuizProgram, so both outlast the screen, and question 1 is where they start afresh.
 */
#include "levelonequestion.h"

#include <QRadioButton>

#include "dialogs.h"
#include "forms/controls.h"
#include "forms/look.h"
#include "paths.h"
#include "pictures.h"
#include "questions.h"
#include "quizprogram.h"

namespace quiz {

using deskset::forms::setForeColor;

// The row is held by reference and must outlive the screen.
LevelOneQuestion::LevelOneQuestion(deskset::forms::Program& program, const LevelOneRow& row)
    : QuizScreen(program, QLatin1String(row.screen), kHighlight), row_(row) {
  Label1 = addLabel(QStringLiteral("Label1"), QLatin1String(row.question), {0, 0, 7875, 1200});
  Label1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), row.questionPoints));
  Label1->setMargin(8);
  setForeColor(Label1, kLightYellow);
  if (row.questionOnBand) deskset::forms::setBackColor(Label1, kDarkBlue);

  // Built in tab order: the first control takes the focus when the screen opens.
  if (row.tickButtonFirst) Command1 = addTickButton(tr("Submit the answer"));
  QRadioButton** options[] = {&Option1, &Option2, &Option3};
  for (int i = 0; i < 3; ++i) {
    *options[i] = addOption(QStringLiteral("Option%1").arg(i + 1), QLatin1String(row.options[i]),
                            {240, 1320 + i * 555, 7200, 420});
    (*options[i])->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5));
    setForeColor(*options[i], kLightGreen);
  }
  if (!row.tickButtonFirst) Command1 = addTickButton(tr("Submit the answer"));

  // Right of the options, below the longest of them.
  Image1 = addImage(QStringLiteral("Image1"), {5520, 2880, 1920, 2085});
  Image1->hide();
  // After a right answer the picture is the only way on, for the keyboard too.
  Image1->setPressable(tr("Go on"));

  connect(Command1, &QPushButton::clicked, this, &LevelOneQuestion::Command1_Click);
  connect(Image1, &deskset::forms::Image::clicked, this, &LevelOneQuestion::Image1_Click);
  (row.tickButtonFirst ? static_cast<QWidget*>(Command1) : Option1)->setFocus();
}

// Questions 2 to 10 leave the countdown running from question 1's load.
void LevelOneQuestion::load() {
  if (row_.number == 1) quiz().countdown().start();
}

void LevelOneQuestion::enableAnswer() { setAnswerEnabled(true); }

void LevelOneQuestion::setAnswerEnabled(bool on) {
  Option1->setEnabled(on);
  Option2->setEnabled(on);
  Option3->setEnabled(on);
  Command1->setEnabled(on);
}

void LevelOneQuestion::Command1_Click() {
  Image1->show();
  // Only the right option is tested, so a submit with nothing chosen takes the wrong-answer path.
  const QRadioButton* right = row_.right == 1 ? Option1 : row_.right == 2 ? Option2 : Option3;
  Module1& m = module1();
  if (right->isChecked()) {
    Image1->loadPicture(deskset::resolvePath(QLatin1String(kLevelOneRight.path)), kLevelOneRight.size);
    // Question 1 assigns instead of adding, so an earlier game's 35 becomes 5, not 40.
    m.LevelOneScore = static_cast<qint16>(row_.number == 1 ? 5 : m.LevelOneScore + 5);
    setAnswerEnabled(false);
    Image1->setFocus();
    return;
  }
  if (row_.number == 1) m.LevelOneScore = 0;
  // Loaded before the box opens, so that the picture already stands behind the message.
  Image1->loadPicture(deskset::resolvePath(QLatin1String(kLevelOneWrong.path)), kLevelOneWrong.size);
  dialogs().messageBox(QStringLiteral("Sorry! Correct Answer Is ") + right->text(), deskset::StyleOkExclamation,
                       QStringLiteral("Answer"));
  // The countdown may have run out while the box was up.
  if (program().ended()) return;
  quiz().moveOn(*this, QLatin1String(row_.next));
}

void LevelOneQuestion::Image1_Click() {
  // A click that arrives after the time ran out must not open another question.
  if (program().ended()) return;
  quiz().moveOn(*this, QLatin1String(row_.next));
}

}  // namespace quiz
