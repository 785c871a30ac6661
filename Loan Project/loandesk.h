#pragma once
// The desk as a whole: its dialogs, its screens (each made on first use, its
// load step run on its first display) and the sanction report window.
#include <QString>
#include <QStringList>
#include <memory>

#include "datacontrol.h"
#include "forms/program.h"
#include "settings.h"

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

// The columns of table loan, in the order the screens write and read them.
inline const QStringList kLoanColumns{
    QStringLiteral("Name"),          QStringLiteral("Address"),       QStringLiteral("Contact_No"),
    QStringLiteral("Age"),           QStringLiteral("Emp/Bus_details"), QStringLiteral("Net_sal"),
    QStringLiteral("Property_Cost"), QStringLiteral("Loan_req"),      QStringLiteral("Property_add"),
    QStringLiteral("Bank_det"),      QStringLiteral("Ref_details"),   QStringLiteral("Guarantor_inc"),
    QStringLiteral("Guarantor_det"), QStringLiteral("Max_elig"),      QStringLiteral("Repay_term"),
    QStringLiteral("EMI_factor"),    QStringLiteral("Loan_sanc"),     QStringLiteral("Monthly_EMI"),
    QStringLiteral("Loan_no")};

// The desk's settings.
inline const deskset::SettingKey kDatabaseSetting{deskset::kDatabaseKey, QStringLiteral("loan.mdb")};

class LoanDesk : public deskset::forms::Program {
 public:
  // databaseFile: the resolved path of "loan.mdb"; reportSource: the ODBC
  // data source the sanction report reads.
  LoanDesk(deskset::Dialogs& dialogs, QString databaseFile, QString reportSource = QStringLiteral("loan"));
  ~LoanDesk() override;

  // Loads and shows the register; false when the program had to end.
  bool start();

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
  using Program::show;

  // Reads table loan through the report's data source and shows the sanction
  // report; on failure says why and shows the register again.
  void showReport();
  deskset::report::ReportWindow* report() const { return report_.get(); }

  // Ends the program: every window hidden and disabled.
  void endProgram(int status);

 private:
  QString databaseFile_;
  QString reportSource_;
  std::unique_ptr<deskset::report::ReportWindow> report_;
};

}  // namespace dwellfund
