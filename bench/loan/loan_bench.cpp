// The loan register over 100,000 cases: Refresh Data until the grid has
// painted its first screen, and the memory that holds, beside the three
// queries the work could need (every rowid, the rows of a first screen, every
// row). The program's start is loan_start's.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlRecord>
#include <map>
#include <memory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "datagrid.h"
#include "form7.h"
#include "loandesk.h"
#include "scripted_dialogs.h"
#include "temp_database.h"

namespace {

constexpr int kCases = 100000;

// The loan table filled from its sample rows to cases (0: the sample rows alone).
deskset::testing::TempDatabase& database(int cases = kCases) {
  static std::map<int, std::unique_ptr<deskset::testing::TempDatabase>> made;
  auto& db = made[cases];
  if (!db) {
    db = std::make_unique<deskset::testing::TempDatabase>("loan.sql", "loan.mdb");
    if (cases > db->count("loan"))
      db->exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
               "insert into loan select l.Name, l.Address, l.Contact_No, l.Age, l.\"Emp/Bus_details\", "
               "l.Net_sal, l.Property_Cost, l.Loan_req, l.Property_add, l.Bank_det, l.Ref_details, "
               "l.Guarantor_inc, l.Guarantor_det, l.Max_elig, l.Repay_term, l.EMI_factor, l.Loan_sanc, "
               "l.Monthly_EMI, 2000 + n.i from n join (select * from loan limit 1) l",
               {cases - db->count("loan")});
  }
  return *db;
}

long residentKb() {
  QFile f("/proc/self/statm");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> parts = f.readAll().split(' ');
  return parts.value(1).toLong() * 4;  // pages of 4 KiB
}

void RegisterRefreshToFirstScreen(benchmark::State& state) {
  auto& db = database();
  deskset::testing::ScriptedDialogs dialogs;
  const long before = residentKb();
  dwellfund::LoanDesk desk(dialogs, db.path());
  desk.start();
  dwellfund::Form7& form = desk.form7();
  form.resize(1280, 1024);
  QApplication::processEvents();
  for (auto _ : state) {
    form.Refresh->trigger();
    // Paint the visible rows, as the screen would.
    form.DBGrid1->viewport()->repaint();
    benchmark::DoNotOptimize(form.DBGrid1->model()->rowCount());
  }
  state.counters["rows"] = form.DBGrid1->model()->rowCount();
  state.counters["held_KiB"] = static_cast<double>(residentKb() - before);
}
BENCHMARK(RegisterRefreshToFirstScreen)->Unit(benchmark::kMillisecond)->MinTime(2);

void ScrollThroughTheGrid(benchmark::State& state) {
  auto& db = database();
  deskset::testing::ScriptedDialogs dialogs;
  dwellfund::LoanDesk desk(dialogs, db.path());
  desk.start();
  dwellfund::Form7& form = desk.form7();
  form.resize(1280, 1024);
  // Scrolling through every row: the rest of the set read first.
  while (!form.Data1.recordset().allFetched()) QApplication::processEvents();
  int row = 0;
  for (auto _ : state) {
    // One page down, painted.
    row = (row + 40) % kCases;
    form.DBGrid1->scrollTo(form.DBGrid1->model()->index(row, 0));
    form.DBGrid1->viewport()->repaint();
  }
}
BENCHMARK(ScrollThroughTheGrid)->Unit(benchmark::kMicrosecond);

// The queries themselves, in this process, every value read.
void query(benchmark::State& state, const QString& sql) {
  auto& db = database();
  {
    QSqlDatabase c = QSqlDatabase::addDatabase("QSQLITE", "bench-query");
    c.setDatabaseName(db.path());
    c.open();
    for (auto _ : state) {
      QSqlQuery q(c);
      q.setForwardOnly(true);
      q.exec(sql);
      qint64 rows = 0;
      while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) benchmark::DoNotOptimize(q.value(i));
        ++rows;
      }
      state.counters["rows"] = static_cast<double>(rows);
    }
  }
  QSqlDatabase::removeDatabase("bench-query");
}
void QueryEveryRowid(benchmark::State& state) { query(state, "select rowid from loan"); }
void QueryFirstScreenOfRows(benchmark::State& state) { query(state, "select * from loan limit 40"); }
void QueryEveryRowAndColumn(benchmark::State& state) { query(state, "select * from loan"); }
BENCHMARK(QueryEveryRowid)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryFirstScreenOfRows)->Unit(benchmark::kMillisecond);
BENCHMARK(QueryEveryRowAndColumn)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
