// loan_start [--rounds N] [--program PATH]: the loan desk's start to its
// register's first paint, with the sample cases, 100,000 and 1,000,000, each
// beside an empty window of the register's size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  const QString program = QStringLiteral("dwellfund");
  home.database(QStringLiteral("loan.sql"), QStringLiteral("loan.mdb"));
  int status = home.time(QStringLiteral("dwellfund, sample cases"), program);
  for (const int cases : {100000, 1000000}) {
    // The sample's first case copied under new loan numbers.
    const QString file = QStringLiteral("loan-%1.mdb").arg(cases);
    home.database(QStringLiteral("loan.sql"), file,
                  QStringLiteral("with recursive n(i) as (select count(*) + 1 from loan union all select i + 1 from n where i < %1) "
                                 "insert into loan select l.Name, l.Address, l.Contact_No, l.Age, "
                                 "l.\"Emp/Bus_details\", l.Net_sal, l.Property_Cost, l.Loan_req, l.Property_add, "
                                 "l.Bank_det, l.Ref_details, l.Guarantor_inc, l.Guarantor_det, l.Max_elig, "
                                 "l.Repay_term, l.EMI_factor, l.Loan_sanc, l.Monthly_EMI, 100000 + n.i "
                                 "from n join (select * from loan limit 1) l;")
                      .arg(cases));
    home.setSetting(program, QStringLiteral("Data1/DatabaseName"), file);
    status |= home.time(QStringLiteral("dwellfund, %1 cases").arg(cases), program);
  }
  return status;
}
