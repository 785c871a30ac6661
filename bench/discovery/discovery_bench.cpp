// Timing program, run by hand: build/bin/discovery_bench [rows]
// Start of UserControl1 until its first row shows, beside the sqlite3 shell
// reading the whole table; Next and Last, p50 and p99; the memory held.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "benchstats.h"
#include "dialogs.h"
#include "usercontrol1.h"

namespace {

// The bench answers no box; any shown is a failure of the run.
class NoDialogs : public deskset::Dialogs {
 public:
  int messageBox(const QString& text, int, const QString&) override {
    std::fprintf(stderr, "unexpected message: %s\n", qPrintable(text));
    std::exit(1);
  }
  QString inputBox(const QString&, const QString&) override { return {}; }
  // Leaves the process at once with the status given, without returning to the control that asked.
  void endProgram(int status) override { std::exit(status); }
};

double ms(qint64 ns) { return ns / 1e6; }

// Sorts a copy by way of bench::percentile, so the caller's list keeps its order; lasts.front()
// below is still the first press.
double percentile(const std::vector<qint64>& ns, double p) { return ms(bench::percentile(ns, p)); }

double residentMiB() { return bench::residentKiB() / 1024.0; }

void makeDatabase(const QString& path, int rows) {
  QFile schema(QStringLiteral(DESKSET_DATA_DIR "/discovery.sql"));
  schema.open(QIODevice::ReadOnly);
  const QString text = QString::fromUtf8(schema.readAll());
  // Cuts out one statement: the length is the end of the first ");" less the start. With "create
  // table" at 40 and ");" at 100 it is 100 + 2 - 40 = 62 characters. The first ");" in the file
  // must therefore be the one that closes this table.
  const QString create = text.mid(text.indexOf("create table"), text.indexOf(");") + 2 - text.indexOf("create table"));
  {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "make");
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(create);
    // A single commit for the rows keeps the setup short; it is not part of any timing.
    db.transaction();
    q.prepare("insert into Discovery values (?, ?)");
    for (int i = 0; i < rows; ++i) {
      // Numbered from 1, so the first row reads "Scientist number 1" and the last carries the row
      // count. main checks both to know that the control really moved.
      q.addBindValue(QString("Scientist number %1").arg(i + 1));
      q.addBindValue(QString("A discovery described in one line of text, number %1").arg(i + 1));
      q.exec();
    }
    db.commit();
  }
  QSqlDatabase::removeDatabase("make");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  QTemporaryDir dir;
  const QString db = dir.filePath("discovery.db");
  makeDatabase(db, rows);
  QFile(dir.filePath("odbcinst.ini")).open(QIODevice::WriteOnly);
  {
    // The block closes both files, and so writes them out, before the ODBC driver manager is
    // pointed at them.
    QFile inst(dir.filePath("odbcinst.ini"));
    inst.open(QIODevice::WriteOnly);
    inst.write("[SQLite3]\nDriver=libsqlite3odbc.so\n");
    QFile ini(dir.filePath("odbc.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(QString("[discbench]\nDriver=SQLite3\nDatabase=%1\nTimeout=5000\n").arg(db).toUtf8());
  }
  qputenv("ODBCSYSINI", dir.path().toUtf8());
  std::printf("%d rows through ODBC\n", rows);

  // The raw query, as a user would run it.
  std::vector<qint64> raw;
  // Five runs, of which the p50 is the middle one: 0.5 * 5 = 2.5 is cut to index 2 of the sorted
  // times.
  for (int i = 0; i < 5; ++i) {
    QProcess shell;
    shell.setStandardOutputFile("/dev/null");
    QElapsedTimer t;
    t.start();
    shell.start("sqlite3", {db, "select * from Discovery"});
    shell.waitForFinished(-1);
    raw.push_back(t.nsecsElapsed());
  }

  NoDialogs dialogs;
  std::vector<qint64> starts;
  // Taken before the first control is made, so the later figures also include what the five starts
  // below leave in the process.
  const double before = residentMiB();
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    UserControl1 control(dialogs);
    // The source is named before show, because show is what opens the set.
    control.setDataSource("discbench");
    control.show();  // opens the set and shows the first row
    // The time is taken before the check, so finding the field and comparing its text are not
    // counted.
    starts.push_back(t.nsecsElapsed());
    if (control.findChild<QLineEdit*>("Text1")->text() != "Scientist number 1") return 1;
  }
  std::printf("start until the first row shows: p50 %.1f ms (sqlite3 shell reading the table: p50 %.1f ms)\n",
              percentile(starts, 0.5), percentile(raw, 0.5));

  // A fresh control for the moves; it stays open to the end, so the memory figures include the set
  // it holds.
  UserControl1 control(dialogs);
  control.setDataSource("discbench");
  control.show();
  const double started = residentMiB();
  auto* next = control.findChild<QPushButton*>("Command2");
  auto* last = control.findChild<QPushButton*>("Command4");
  auto* first = control.findChild<QPushButton*>("Command1");
  std::vector<qint64> nexts;
  for (int i = 0; i < 5000; ++i) {
    QElapsedTimer t;
    t.start();
    next->click();
    nexts.push_back(t.nsecsElapsed());
  }
  std::vector<qint64> lasts;
  for (int i = 0; i < 200; ++i) {
    // Back to the first row outside the timing, so each Last is measured over the whole way and
    // not from a row where it already stands.
    first->click();
    QElapsedTimer t;
    t.start();
    last->click();
    lasts.push_back(t.nsecsElapsed());
  }
  // The loop above ended on Last, so the field must show the final row. A wrong row ends the run
  // with status 1 instead of printing times for moves that did not happen.
  if (control.findChild<QLineEdit*>("Text1")->text() != QString("Scientist number %1").arg(rows)) return 1;
  std::printf("Next: p50 %.3f ms, p99 %.3f ms (5000 presses)\n", percentile(nexts, 0.5), percentile(nexts, 0.99));
  std::printf("Last: p50 %.3f ms, p99 %.3f ms, first press %.3f ms (200 presses after First)\n",
              percentile(lasts, 0.5), percentile(lasts, 0.99), ms(lasts.front()));
  std::printf("memory held: %.1f MiB after start, %.1f MiB after the moves (resident, beyond %.1f MiB before)\n",
              started - before, residentMiB() - before, before);
  return 0;
}
