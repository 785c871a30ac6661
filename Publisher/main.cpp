// The book-stock desk: titles, sales and stock changes of a publishing house.
#include <QApplication>

#include "datacontrol.h"
#include "dialogs.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "paths.h"
#include "settings.h"

using namespace deskset;
using namespace deskset::publisher;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName(QStringLiteral("publisher"));
  QtDialogs dialogs(QStringLiteral("publisher"));

  const QString file =
      setting(QStringLiteral("publisher"), QStringLiteral("DatabaseName"), QStringLiteral("writer_det.mdb")).toString();
  const DatabaseLocation database = DatabaseLocation::sqliteFile(resolvePath(file));

  Form2 form2(dialogs, database);
  Form3 form3(dialogs, database, form2);
  form2.setNewTitleForm(&form3);
  Form1 form1(dialogs, form2);
  form1.show();
  return app.exec();
}
