#include "loandesk.h"

#include <QScreen>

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
    : dialogs_(dialogs), databaseFile_(std::move(databaseFile)), reportSource_(std::move(reportSource)) {}

LoanDesk::~LoanDesk() = default;

bool LoanDesk::start() {
  if (!form7().Form_Load()) {
    endProgram(1);
    return false;
  }
  show(form7_.get());
  return true;
}

namespace {
template <typename F>
F& screen(std::unique_ptr<F>& slot, LoanDesk& desk) {
  if (!slot) slot = std::make_unique<F>(desk);
  return *slot;
}
}  // namespace

Form1& LoanDesk::form1() { return screen(form1_, *this); }
Form2& LoanDesk::form2() { return screen(form2_, *this); }
Form3& LoanDesk::form3() { return screen(form3_, *this); }
Form4& LoanDesk::form4() { return screen(form4_, *this); }
Form5& LoanDesk::form5() { return screen(form5_, *this); }
Form6& LoanDesk::form6() { return screen(form6_, *this); }
Form7& LoanDesk::form7() { return screen(form7_, *this); }

void LoanDesk::show(QWidget* s) {
  // Without a window manager a maximized state alone leaves the window small.
  if (!s->isMaximized())
    if (QScreen* screen = s->screen()) s->setGeometry(screen->availableGeometry());
  s->showMaximized();
  s->raise();
  s->activateWindow();
}

void LoanDesk::go(QWidget* from, QWidget* to) {
  from->hide();
  show(to);
}

void LoanDesk::showReport() {
  namespace report = deskset::report;
  report::Data data;
  try {
    deskset::DataControl environment;
    environment.setDatabase(deskset::DatabaseLocation::odbc(reportSource_));
    environment.setRecordSource(QStringLiteral("loan"));
    environment.refresh();
    data = report::Data::fromRecordSet(environment.recordset());
  } catch (const deskset::DataError& e) {
    dialogs_.messageBox(QStringLiteral("The sanction report cannot read table loan through the ODBC data "
                                       "source \"%1\".\n\n%2\n\nRun ./deskset setup-data to register it.")
                            .arg(reportSource_, e.message()),
                        deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    show(&form7());
    return;
  }
  report_ = std::make_unique<report::ReportWindow>(sanctionReport(), std::move(data));
  // Closing the report brings the register back: otherwise no window is left.
  report_->setAttribute(Qt::WA_QuitOnClose, false);
  QObject::connect(report_.get(), &QDialog::finished, report_.get(), [this] {
    if (!ended_) show(&form7());
  });
  report_->show();
}

void LoanDesk::endProgram(int status) {
  ended_ = true;
  for (QWidget* w : std::initializer_list<QWidget*>{form1_.get(), form2_.get(), form3_.get(), form4_.get(),
                                                    form5_.get(), form6_.get(), form7_.get(), report_.get()})
    if (w) {
      // A click already under way (an access key's delayed click) must not run on.
      w->setEnabled(false);
      w->hide();
    }
  dialogs_.endProgram(status);
}

}  // namespace dwellfund
