#pragma once
// The book-stock desk as one program: its dialogs, its database and its three
// screens, each built on first use.
#include "datacontrol.h"
#include "forms/program.h"
#include "settings.h"

namespace publisher {

using namespace deskset;

class Form1;
class Form2;
class Form3;

// The desk's settings. Its database location was once stored as
// "DatabaseName"; that is still read.
inline const SettingKey kDatabaseSetting{kDatabaseKey, QStringLiteral("writer_det.mdb"),
                                         {QStringLiteral("DatabaseName")}};

// The columns of table publisher, in the order the screens write and read them.
inline const QStringList kPublisherColumns{
    QStringLiteral("code"),        QStringLiteral("Author_name"), QStringLiteral("address"),
    QStringLiteral("book_name"),   QStringLiteral("pub_date"),    QStringLiteral("qty_printed"),
    QStringLiteral("price"),       QStringLiteral("qty_sold"),    QStringLiteral("qty_in_stock"),
    QStringLiteral("sale_value")};

class PublishingHouse : public forms::Program {
  Q_OBJECT
 public:
  PublishingHouse(Dialogs& dialogs, DatabaseLocation database);

  // Shows the welcome screen.
  void start();

  const DatabaseLocation& database() const { return database_; }
  Form1* form1();
  Form2* form2();
  Form3* form3();

 private:
  DatabaseLocation database_;
};

}  // namespace publisher
