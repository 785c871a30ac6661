#pragma once
// The loan register: every stored case in a grid, with the menus that start
// a case, reload, delete, search and show the sanction report.
#include <optional>

#include "datacontrol.h"
#include "forms/screen.h"

class QAction;
class QMenu;

namespace deskset {
class DataGrid;
}

namespace dwellfund {

class LoanDesk;

class Form7 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form7(LoanDesk& desk);
  ~Form7() override;

  deskset::DataControl Data1;
  deskset::DataGrid* DBGrid1;
  QMenu* Details;
  QAction* NLoan;
  QAction* Refresh;
  QAction* Del;
  QAction* Report;
  QAction* Exit;
  QMenu* Search;
  QAction* Name;
  QAction* No;

  // Shows every stored case; false, after a message, when loan.mdb or its
  // table cannot be read.
  bool Form_Load();
  // After a case is stored: every row again.
  void showAllRows();

  void NLoan_Click();
  void Refresh_Click();
  void Del_Click();
  void Report_Click();
  void Exit_Click();
  void Name_Click();
  void No_Click();

 protected:
  // The register's load step: an unreadable table ends the program.
  void load() override;

 private:
  QAction* addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                   void (Form7::*handler)());
  // Sets the record source and refreshes; false after a message on failure.
  bool refreshWith(const QString& source, const QVariant& value = {});
  // Asks for a loan number: none when the entry is empty (Cancel too) or,
  // after a message, not a whole number.
  std::optional<double> askLoanNo(const QString& prompt, const QString& title);

  LoanDesk& desk_;
};

}  // namespace dwellfund
