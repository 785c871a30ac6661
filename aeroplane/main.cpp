// The screen saver: the sky with two aircraft, until a key, a click or the
// fourth mouse movement.
#include <QApplication>

#include "dialogs.h"
#include "forms/program.h"
#include "startahead.h"
#include "form1.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  // The title by which a screen-saver launch finds it: the program's name,
  // and so its X11 window class.
  QApplication::setApplicationName(QStringLiteral("SCRSAVE:screen"));
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  QApplication::setApplicationDisplayName(QStringLiteral("SCRSAVE:screen"));
  deskset::QtDialogs dialogs(QStringLiteral("SCRSAVE:screen"));
  deskset::forms::Program program(QStringLiteral("SCRSAVE:screen"), dialogs);
  program.registerScreen<screen::Form1>(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form1"));
  return app.exec();
}
