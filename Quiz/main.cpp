// quiz: the two-level general-knowledge quiz.
#include <QApplication>

#include "dialogs.h"
#include "startahead.h"
#include "quizprogram.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  QApplication::setApplicationName(QStringLiteral("quiz"));
  // Between two screens none is visible (level two asks before its screen
  // shows); the quiz ends only through its own steps.
  QApplication::setQuitOnLastWindowClosed(false);

  deskset::QtDialogs dialogs(QStringLiteral("quiz"));
  quiz::QuizProgram program(dialogs);
  program.start();
  return app.exec();
}
