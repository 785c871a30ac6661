/*
 * Registers a factory for each screen under its name and drives the quiz from one to the next by
 * those names. Screens call moveOn() with a name from their design row or a fixed one, so a name
 * used there has to be registered here.
 */
#include "quizprogram.h"

#include "instructionsscreen.h"
#include "levelonequestion.h"
#include "leveltwoquestion.h"
#include "nameentryscreen.h"
#include "questions.h"
#include "resultscreen.h"
#include "welcomescreen.h"

namespace quiz {

QuizProgram::QuizProgram(deskset::Dialogs& dialogs)
    : Program(QStringLiteral("quiz"), dialogs), countdown_(new Countdown(*this)) {
  registerScreen<WelcomeScreen>(QStringLiteral("Form1"));
  // d refers to an element of a static table, so the captured reference is still valid when the
  // factory runs after the loop.
  for (const InstructionsDesign& d : instructionsDesigns())
    registerScreen(QLatin1String(d.screen), [&d](Program& p) { return new InstructionsScreen(p, d); });
  registerScreen<NameEntryScreen>(QStringLiteral("Form3"));
  for (const LevelOneRow& row : levelOneQuestions())
    registerScreen(QLatin1String(row.screen), [&row](Program& p) { return new LevelOneQuestion(p, row); });
  for (const ResultDesign& d : resultDesigns())
    registerScreen(QLatin1String(d.screen), [&d](Program& p) { return new ResultScreen(p, d); });
  for (const LevelTwoRow& row : levelTwoQuestions())
    registerScreen(QLatin1String(row.screen), [&row](Program& p) { return new LevelTwoQuestion(p, row); });
  // The screens have no control box: the player leaves them only through
  // their own buttons.
  setCloseRule([](deskset::forms::Screen&) {});
}

void QuizProgram::start() { show(QStringLiteral("Form1")); }

void QuizProgram::moveOn(deskset::forms::Screen& from, const QString& next) {
  unload(from.objectName());
  show(next);
  // Other kinds of screen give a null cast and skip this step.
  if (auto* question = qobject_cast<LevelOneQuestion*>(existing(next))) question->enableAnswer();
}

}  // namespace quiz
