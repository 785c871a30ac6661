/*
 * Takes the player's name, stores it in the program's Module1 and moves on to the first level-one
 * question. An empty box is refused with a message and gets the focus back, so the button leads on
 * only once something is typed.
 */
#include "nameentryscreen.h"

#include "dialogs.h"
#include "forms/controls.h"
#include "forms/look.h"
#include "quizprogram.h"

namespace quiz {

NameEntryScreen::NameEntryScreen(deskset::forms::Program& program)
    : QuizScreen(program, QStringLiteral("Form3"), kHighlight) {
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Please Enter Your Name"), {240, 600, 7395, 735});
  Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 24, true));
  Text1 = addTextBox(QStringLiteral("Text1"), {1200, 2160, 5475, 615}, Label1);
  Text1->setFrame(false);
  Text1->setAlignment(Qt::AlignCenter);
  Text1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 18, true));
  deskset::forms::setForeColor(Text1, kLightYellow);
  deskset::forms::setBackColor(Text1, kHighlight);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Next"), {6120, 4800, 1455, 495});
  Command1->setFont(deskset::designFont(QStringLiteral("MS Sans Serif"), 13.5, true));
  setTabOrder(Text1, Command1);
  Text1->setFocus();
  connect(Command1, &QPushButton::clicked, this, &NameEntryScreen::Command1_Click);
}

void NameEntryScreen::Command1_Click() {
  // A null QString equals an empty one, so this catches the empty box; a name of blanks alone
  // passes.
  if (Text1->text() == QString()) {
    dialogs().messageBox(QStringLiteral("Please enter your name to continue"), deskset::StyleOkInformation,
                         QStringLiteral("Quiz"));
    Text1->setFocus();
    return;
  }
  // PlayerName holds exactly 20 characters: a longer name is cut, a shorter one padded.
  module1().PlayerName = Text1->text();
  // Shown before moving on, so reading it costs none of the five minutes, which start with Form4.
  dialogs().messageBox(QStringLiteral("Your Time Starts Now!"), deskset::StyleOkInformation, QStringLiteral("Time"));
  quiz().moveOn(*this, QStringLiteral("Form4"));
}

}  // namespace quiz
