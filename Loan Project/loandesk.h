#pragma once
// The desk as a whole: its dialogs, its screens (each made on its first
// display, so its load step runs once) and the sanction report window.
#include <QString>
#include <memory>

#include "datacontrol.h"

class QWidget;

namespace deskset {
class Dialogs;
namespace report {
class ReportWindow;
}
}  // namespace deskset

namespace dwellfund {

class Form1;
class Form2;
class Form3;
class Form4;
class Form5;
class Form6;
class Form7;

class LoanDesk {
 public:
  // databaseFile: the resolved path of "loan.mdb"; reportSource: the ODBC
  // data source the sanction report reads.
  LoanDesk(deskset::Dialogs& dialogs, QString databaseFile, QString reportSource = QStringLiteral("loan"));
  ~LoanDesk();

  // Loads and shows the register; false when the program had to end.
  bool start();

  deskset::Dialogs& dialogs() { return dialogs_; }
  deskset::DatabaseLocation database() const { return deskset::DatabaseLocation::sqliteFile(databaseFile_); }
  const QString& databaseFile() const { return databaseFile_; }

  Form1& form1();
  Form2& form2();
  Form3& form3();
  Form4& form4();
  Form5& form5();
  Form6& form6();
  Form7& form7();

  // Moves from one screen to the next: hides `from`, shows `to` maximized.
  void go(QWidget* from, QWidget* to);
  void show(QWidget* screen);

  // Reads table loan through the report's data source and shows the sanction
  // report; on failure says why and shows the register again.
  void showReport();
  deskset::report::ReportWindow* report() const { return report_.get(); }

  void endProgram(int status);
  bool ended() const { return ended_; }

 private:
  deskset::Dialogs& dialogs_;
  QString databaseFile_;
  QString reportSource_;
  bool ended_ = false;
  std::unique_ptr<Form7> form7_;
  std::unique_ptr<Form1> form1_;
  std::unique_ptr<Form2> form2_;
  std::unique_ptr<Form3> form3_;
  std::unique_ptr<Form4> form4_;
  std::unique_ptr<Form5> form5_;
  std::unique_ptr<Form6> form6_;
  std::unique_ptr<deskset::report::ReportWindow> report_;
};

}  // namespace dwellfund
