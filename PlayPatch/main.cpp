// The children's learning game: counting, a picture puzzle, naming and tables.
#include <QApplication>

#include "dialogs.h"
#include "forms/program.h"
#include "startahead.h"
#include "screens.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  // Locals are destroyed in reverse order: program first, then the dialogs it was given, and app
  // last. Qt needs the QApplication to outlive every widget.
  deskset::QtDialogs dialogs(QStringLiteral("tallytots"));
  deskset::forms::Program program(QStringLiteral("tallytots"), dialogs);
  // These strings are the ones that moveOn passes in screens.cpp, so a new name has to be changed
  // in both places.
  program.registerScreen<tallytots::Form1>(QStringLiteral("Form1"));
  program.registerScreen<tallytots::Form2>(QStringLiteral("Form2"));
  program.registerScreen<tallytots::Form3>(QStringLiteral("Form3"));
  program.registerScreen<tallytots::Form4>(QStringLiteral("Form4"));
  program.registerScreen<tallytots::Form5>(QStringLiteral("Form5"));
  program.show(QStringLiteral("Form1"));
  return app.exec();
}
