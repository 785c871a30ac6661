/*
 * Runs the housing-loan program as a set of named screens, with a report window beside them. Moves
 * between screens end in show() by object name, and a screen's first display runs its load step,
 * which may end the program; start() therefore asks ended() afterwards. The report's rows are read
 * before its window is made, so a failed read leads straight back to the register.
 */
#include "loandesk.h"

#include "dialogs.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"
#include "form7.h"
#include "reportwindow.h"
#include "sanctionreport.h"

namespace dwellfund {

LoanDesk::LoanDesk(deskset::Dialogs& dialogs, QString databaseFile, QString reportSource)
    : Program(QStringLiteral("Housing Loan"), dialogs),
      databaseFile_(std::move(databaseFile)),
      reportSource_(std::move(reportSource)) {
  registerScreensOf<Form1, Form2, Form3, Form4, Form5, Form6, Form7>(*this);
}

// Defined here because the header only forward-declares ReportWindow, and the unique_ptr needs the
// complete type to delete it.
LoanDesk::~LoanDesk() = default;

bool LoanDesk::start() {
  show(QStringLiteral("Form7"));  // its load step ends the program when the table cannot be read
  return !ended();
}

Form1& LoanDesk::form1() { return *screenAs<Form1>(QStringLiteral("Form1")); }
Form2& LoanDesk::form2() { return *screenAs<Form2>(QStringLiteral("Form2")); }
Form3& LoanDesk::form3() { return *screenAs<Form3>(QStringLiteral("Form3")); }
Form4& LoanDesk::form4() { return *screenAs<Form4>(QStringLiteral("Form4")); }
Form5& LoanDesk::form5() { return *screenAs<Form5>(QStringLiteral("Form5")); }
Form6& LoanDesk::form6() { return *screenAs<Form6>(QStringLiteral("Form6")); }
Form7& LoanDesk::form7() { return *screenAs<Form7>(QStringLiteral("Form7")); }

void LoanDesk::show(QWidget* s) { show(s->objectName()); }

void LoanDesk::go(QWidget* from, QWidget* to) {
  from->hide();
  show(to);
}

void LoanDesk::showReport() {
  namespace report = deskset::report;
  // Declared outside the try block so that the rows outlive the connection they were read through.
  report::Data data;
  try {
    deskset::DataControl environment;
    environment.setDatabase(deskset::DatabaseLocation::odbc(reportSource_));
    environment.setRecordSource(QStringLiteral("loan"));
    environment.refresh();
    data = report::Data::fromRecordSet(environment.recordset(), sanctionReport());
  } catch (const deskset::DataError& e) {
    // Setting up the data registers a missing data source; it mends nothing else.
    const QString advice = e.kind() == deskset::DataError::Missing
                               ? QStringLiteral("\n\nRun ./deskset setup-data to register it.")
                               : QString();
    dialogs().messageBox(QStringLiteral("The sanction report cannot read table loan through the ODBC data "
                                       "source \"%1\".\n\n%2%3")
                            .arg(reportSource_, e.message(), advice),
                        deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    show(&form7());
    return;
  }
  // Assigning here also destroys the window of an earlier report.
  report_ = std::make_unique<report::ReportWindow>(sanctionReport(), std::move(data));
  // Closing the report brings the register back: otherwise no window is left.
  report_->setAttribute(Qt::WA_QuitOnClose, false);
  // The report window is the connection's context, so the handler goes when the window does. The
  // ended() test keeps a closing report from bringing the register back after the program has
  // ended.
  QObject::connect(report_.get(), &QDialog::finished, report_.get(), [this] {
    if (!ended()) show(&form7());
  });
  report_->show();
}

void LoanDesk::endProgram(int status) {
  // Screens that were never opened come back null here and are skipped.
  for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5", "Form6", "Form7"})
    if (QWidget* w = existing(QString::fromLatin1(name))) w->hide();
  if (report_) {
    report_->setEnabled(false);
    report_->hide();
  }
  end(status);
}

}  // namespace dwellfund
