// Refresh Data on the register over 100,000 cases until the grid has painted
// its first screen of rows, and the memory that holds, beside the same query
// through the sqlite3 shell.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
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

deskset::testing::TempDatabase& database() {
  static deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  static bool filled = false;
  if (!filled) {
    // Copy the sample rows until the table holds kCases.
    db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into loan select l.Name, l.Address, l.Contact_No, l.Age, l.\"Emp/Bus_details\", "
            "l.Net_sal, l.Property_Cost, l.Loan_req, l.Property_add, l.Bank_det, l.Ref_details, "
            "l.Guarantor_inc, l.Guarantor_det, l.Max_elig, l.Repay_term, l.EMI_factor, l.Loan_sanc, "
            "l.Monthly_EMI, 2000 + n.i from n join (select * from loan limit 1) l",
            {kCases - db.count("loan")});
    filled = true;
  }
  return db;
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
  QApplication::processEvents();
  int row = 0;
  for (auto _ : state) {
    // One page down, painted.
    row = (row + 40) % kCases;
    form.DBGrid1->scrollTo(form.DBGrid1->model()->index(row, 0));
    form.DBGrid1->viewport()->repaint();
  }
}
BENCHMARK(ScrollThroughTheGrid)->Unit(benchmark::kMicrosecond);

void RawQueryThroughSqlite3(benchmark::State& state) {
  auto& db = database();
  for (auto _ : state) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start("sqlite3", {db.path(), "select * from loan"});
    p.waitForFinished(-1);
  }
}
BENCHMARK(RawQueryThroughSqlite3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
