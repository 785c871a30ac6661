#pragma once
// The stock register: every title in a grid, the searches, Del Record, the
// sale and the two stock changes.
#include "datacontrol.h"
#include "datagrid.h"
#include "dialogs.h"
#include "forms/screen.h"

class QAction;
class QMenu;
class QPushButton;

namespace publisher {

using namespace deskset;

class PublishingHouse;

class Form2 : public forms::Screen {
  Q_OBJECT
 public:
  explicit Form2(PublishingHouse& house);

  // The register reload: the whole table again. A database that cannot be
  // read ends the program after saying which file it is.
  void reload(const QString& source = QStringLiteral("Select * from publisher"));

  DataControl* Data1;
  DataGrid* DBGrid1;
  QPushButton* Command1;
  QPushButton* Command2;
  QMenu* Format;
  QAction* NRecord;
  QAction* Delete;
  QAction* Refresh;
  QMenu* Sell;
  QAction* Sell_book;
  QMenu* Search;
  QAction* Code;
  QAction* Name;
  QAction* Book;
  QMenu* Stock;
  QAction* Update;
  QAction* Stockdel;

 protected:
  void load() override { Form_Load(); }

 private:
  struct StockStep;

  void Form_Load();
  void Command1_Click();
  void Command2_Click();
  void NRecord_Click();
  void Delete_Click();
  void Refresh_Click();
  void Sell_book_Click();
  void Code_Click();
  void Name_Click();
  void Book_Click();
  void Update_Click();
  void Stockdel_Click();

  void search(const QString& prompt, const QString& title, const QString& column);
  void changeStock(const StockStep& step);
  // Stands Data1 on the first title with this code (or on none); throws DataError.
  void codeLookUp(const QString& code);
  // Sets and refreshes Data1; false when the database could not be read (the
  // program is then ending).
  bool open(const QString& source, const QVariant& value = {});

  PublishingHouse& house_;
  Dialogs& dialogs_;
};

}  // namespace publisher
