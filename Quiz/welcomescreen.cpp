/*
 * Builds one screen of the quiz, a centred heading over a start button. The constructor creates
 * both and connects the button's click to the handler, which passes the quiz program this screen
 * and the name of the one to go to next, Form2.
 */
#include "welcomescreen.h"

#include "forms/controls.h"
#include "forms/look.h"
#include "quizprogram.h"

namespace quiz {

WelcomeScreen::WelcomeScreen(deskset::forms::Program& program)
    : QuizScreen(program, QStringLiteral("Form1"), kHighlight, 6015) {
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Welcome to the Trivia Land"), {240, 360, 7395, 4560});
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setFont(deskset::designFont(QStringLiteral("Arial Black"), 48, true));
  deskset::forms::setForeColor(Label1, kRed);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Start"), {6120, 5280, 1455, 495});
  Command1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
  connect(Command1, &QPushButton::clicked, this, &WelcomeScreen::Command1_Click);
}

void WelcomeScreen::Command1_Click() { quiz().moveOn(*this, QStringLiteral("Form2")); }

}  // namespace quiz
