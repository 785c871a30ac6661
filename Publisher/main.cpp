// The book-stock desk: titles, sales and stock changes of a publishing house.
#include <QApplication>

#include "datacontrol.h"
#include "dialogs.h"
#include "startahead.h"
#include "house.h"
#include "paths.h"
#include "settings.h"

using namespace deskset;
using namespace publisher;

// QApplication is built before the dialogs and the screens, as Qt widgets need it. The dialogs are
// declared before the house that is given them, so they are destroyed after it, once app.exec()
// has returned.
int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  app.setApplicationName(QStringLiteral("publisher"));
  QtDialogs dialogs(QStringLiteral("publisher"));

  const QString file = setting(QStringLiteral("publisher"), kDatabaseSetting).toString();
  const DatabaseLocation database = DatabaseLocation::sqliteFile(resolvePath(file));

  PublishingHouse house(dialogs, database);
  house.start();
  return app.exec();
}
