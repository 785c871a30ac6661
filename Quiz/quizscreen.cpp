/*
 * Applies the window settings the quiz screens have in common and gives them typed access to the
 * program and its player state.
 */
#include "quizscreen.h"

#include <QIcon>

#include "forms/controls.h"
#include "quizprogram.h"

namespace quiz {

QuizScreen::QuizScreen(deskset::forms::Program& program, const QString& name, quint32 background,
                       int clientHeightTwips)
    : Screen(program, name) {
  setCaption(QStringLiteral("Quiz"));
  setPlacement(Placement::CenterScreen);
  setControlBox(false);
  setClientSize(7875, clientHeightTwips);
  setBackColor(background);
  setDesignFont(QStringLiteral("MS Sans Serif"), 8);
}

// The cast is unchecked: a QuizScreen has to be created with a QuizProgram.
QuizProgram& QuizScreen::quiz() const { return static_cast<QuizProgram&>(program()); }

Module1& QuizScreen::module1() const { return quiz().module1; }

deskset::forms::CommandButton* QuizScreen::addTickButton(const QString& role) {
  // Leaves 120 twips to the right edge (7875 - 7260 - 495) and 105 to the bottom at the default
  // height of 5520.
  auto* button = addButton(QStringLiteral("Command1"), QString(), {7260, 5040, 495, 375});
  button->setIcon(QIcon(QStringLiteral(":/quiz/tick.png")));
  button->setIconSize(QSize(28, 26));
  button->setAccessibleName(role);
  return button;
}

}  // namespace quiz
