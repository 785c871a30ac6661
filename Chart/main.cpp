// chart: the chart-type tutor.
#include <QApplication>

#include "dialogs.h"
#include "startahead.h"
#include "tutor.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  QApplication::setApplicationName(QStringLiteral("chart"));
  // The program ends by End or a close box, never because a message box
  // closed while one screen was hidden and the next not yet shown.
  QApplication::setQuitOnLastWindowClosed(false);

  deskset::QtDialogs dialogs(QStringLiteral("chart"));
  charttutor::Tutor tutor(dialogs);
  tutor.start();
  return app.exec();
}
