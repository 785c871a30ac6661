// menu: the restaurant's ordering and billing program.
#include <QApplication>

#include "dialogs.h"
#include "startahead.h"
#include "paths.h"
#include "commondialog/commondialog.h"
#include "program.h"
#include "screen.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  QApplication::setApplicationName(QStringLiteral("menu"));
  QApplication::setFont(menu::sansFont(8));
  // The program ends through End or a window's close button, never because
  // a prompt closed while every screen was hidden.
  QApplication::setQuitOnLastWindowClosed(false);

  deskset::QtDialogs dialogs(QStringLiteral("menu"));
  deskset::commondialog::QtBackend commonDialogs;
  menu::MenuProgram program(dialogs, commonDialogs, deskset::resolvePath(QLatin1String(menu::kBillFileSetting)));
  program.start();
  return app.exec();
}
