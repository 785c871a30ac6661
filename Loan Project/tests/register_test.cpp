/*
 * Exercises the housing loan register from the outside: a test triggers menu actions or sends
 * keys, then compares the grid, the stored rows and the recorded dialogs. The DeskTest cases use
 * the desk, database and scripted dialogs of their fixture and start from three loans, numbered
 * 1001 to 1003. The RegisterStart and SanctionReport cases build their own, because there a file
 * has to be spoiled or locked before the desk reads it. An answer must be queued before the action
 * that asks for it is triggered, as trigger() runs the whole exchange before it returns.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "database_edges.h"
#include "datagrid.h"
#include "fixture.h"
#include "form1.h"
#include "form7.h"

using namespace dwellfund;
using dwellfund::testing::DeskTest;
using dwellfund::testing::EmptyDeskTest;

namespace {
// value(0) gives an empty string for a row without cells, where at(0) would assert, so a malformed
// grid fails the comparison instead of stopping the run.
QStringList firstColumn(const QVector<QStringList>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.value(0);
  return out;
}
// Column 18 is the last of the register's 19 and holds Loan_no, as the first test checks against
// the header. A shorter row gives an empty string here too.
QStringList loanNos(const QVector<QStringList>& rows) {
  QStringList out;
  for (const auto& r : rows) out << r.value(18);
  return out;
}
}  // namespace

TEST_F(DeskTest, RegisterOpensMaximizedOnEveryStoredCase) {
  Form7& r = desk->form7();
  EXPECT_EQ(r.windowTitle(), "Housing Loan");
  EXPECT_TRUE(r.isVisible());
  EXPECT_TRUE(r.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(firstColumn(gridRows()), QStringList({"Ravi Kumar", "Sunita Rao", "Imran Sheikh"}));
  const QAbstractItemModel* m = r.DBGrid1->model();
  // Asserted rather than expected, since the check on section 18 below means something only with
  // 19 columns, numbered 0 to 18.
  ASSERT_EQ(m->columnCount(), 19);
  EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(m->headerData(4, Qt::Horizontal).toString(), "Emp/Bus_details");
  EXPECT_EQ(m->headerData(18, Qt::Horizontal).toString(), "Loan_no");
}

TEST_F(DeskTest, MenusCarryTheirCaptionsAndShortcuts) {
  Form7& r = desk->form7();
  EXPECT_EQ(r.Details->title(), "&Loan Details");
  EXPECT_EQ(r.Search->title(), "&Search");
  const struct { QAction* action; const char* caption; const char* key; } items[] = {
      {r.NLoan, "&New Loan", "Ctrl+N"},    {r.Refresh, "&Refresh Data", "Ctrl+R"},
      {r.Del, "&Delete Rec", "Ctrl+D"},    {r.Report, "Loan Repor&t", "Ctrl+T"},
      {r.Exit, "E&xit", "Ctrl+X"},         {r.Name, "By N&ame", "Ctrl+A"},
      {r.No, "By L&oan No", "Ctrl+O"},
  };
  for (const auto& i : items) {
    EXPECT_EQ(i.action->text(), i.caption);
    EXPECT_EQ(i.action->shortcut(), QKeySequence(i.key)) << i.caption;
  }
  // The lists compare by pointer and in order. A separator counts as an action of its menu, so
  // adding one fails here, as does moving an entry.
  EXPECT_EQ(r.Details->actions(), QList<QAction*>({r.NLoan, r.Refresh, r.Del, r.Report, r.Exit}));
  EXPECT_EQ(r.Search->actions(), QList<QAction*>({r.Name, r.No}));
}

TEST_F(EmptyDeskTest, EmptyTableShowsNoRowsAndRefreshKeepsItEmpty) {
  EXPECT_TRUE(gridRows().isEmpty());
  desk->form7().Refresh->trigger();
  EXPECT_TRUE(gridRows().isEmpty());
  // An empty table is a normal state: neither opening nor refreshing may report it.
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DeskTest, ByNameShowsEveryMatchUntilRefresh) {
  // Goes straight into the table and makes four rows, two of them for Sunita Rao with different
  // loan numbers, so that a search stopping at the first match would fail.
  db.exec("insert into loan (Name, Loan_no) values ('Sunita Rao', 2001)");
  Form7& r = desk->form7();
  // The last entry is looked for as one literal name, quotes included. Read as SQL, its condition
  // would hold for all four rows instead of none.
  const struct { QString typed; QStringList loanNos; } cases[] = {
      {"Sunita Rao", {"1002", "2001"}},
      {"sunita rao", {}},  // the engine compares case-sensitively
      {"Nobody", {}},
      {"", {}},  // Cancel too: looks for an empty name
      {"x' or '1'='1", {}},
  };
  for (const auto& c : cases) {
    dialogs.queueInput(c.typed);
    r.Name->trigger();
    EXPECT_EQ(loanNos(gridRows()), c.loanNos) << c.typed.toStdString();
    ASSERT_NE(dialogs.last(), nullptr);
    EXPECT_EQ(dialogs.last()->text, "Enter your name");
    EXPECT_EQ(dialogs.last()->title, "Name");
  }
  r.Refresh->trigger();
  // The three stored cases and the one inserted above: the name filter is gone.
  EXPECT_EQ(gridRows().size(), 4);
}

TEST_F(DeskTest, ByLoanNoFiltersOnlyOnAWholeNumber) {
  Form7& r = desk->form7();
  const struct { QString typed; QStringList loanNos; bool message; } cases[] = {
      {"1002", {"1002"}, false},
      {" 1003 ", {"1003"}, false},
      {"4711", {}, false},
      {"", {"1001", "1002", "1003"}, false},  // empty or Cancel: no change
      {"abc", {"1001", "1002", "1003"}, true},
      {"12abc", {"1001", "1002", "1003"}, true},
      {"1002.5", {"1001", "1002", "1003"}, true},
  };
  for (const auto& c : cases) {
    // Refused or empty input leaves the grid as it was, so each case has to start from the full
    // register. Without this, the empty input would follow 4711 and find an empty grid instead of
    // three rows.
    r.Refresh->trigger();
    dialogs.clear();
    dialogs.queueInput(c.typed);
    r.No->trigger();
    EXPECT_EQ(loanNos(gridRows()), c.loanNos) << c.typed.toStdString();
    // The input box itself counts as a shown dialog, so a refusal makes two: the prompt at index
    // 0, then the message, which last() returns.
    ASSERT_EQ(dialogs.shown().size(), c.message ? 2u : 1u) << c.typed.toStdString();
    EXPECT_EQ(dialogs.shown()[0].text, "Enter your loan no");
    EXPECT_EQ(dialogs.shown()[0].title, "Loan No");
    if (c.message) {
      EXPECT_TRUE(dialogs.last()->text.contains("whole number"));
    }
  }
}

TEST_F(DeskTest, DeleteRemovesOnlyTheFirstOfASharedNumberAndKeepsTheFilter) {
  db.exec("insert into loan (Name, Loan_no) values ('Second holder', 1002)");
  Form7& r = desk->form7();
  dialogs.queueInput("1002");
  r.Del->trigger();
  ASSERT_EQ(dialogs.shown().size(), 1u);  // no confirmation, no message
  EXPECT_EQ(dialogs.shown()[0].text, "Please enter the loan no. to delete");
  EXPECT_EQ(dialogs.shown()[0].title, "Delete");
  EXPECT_EQ(firstColumn(gridRows()), QStringList({"Second holder"}));
  // Three stored, one inserted, one deleted: 3 + 1 - 1 = 3. The count cannot tell which row went,
  // hence the query by name that follows.
  EXPECT_EQ(db.count("loan"), 3);
  EXPECT_TRUE(db.rows("select * from loan where Name = 'Sunita Rao'").isEmpty());
  r.Refresh->trigger();
  EXPECT_EQ(firstColumn(gridRows()), QStringList({"Ravi Kumar", "Imran Sheikh", "Second holder"}));
}

TEST_F(DeskTest, DeleteOfTheOnlyMatchLeavesTheFilterEmpty) {
  dialogs.queueInput("1001");
  desk->form7().Del->trigger();
  // The grid stays on the filter for 1001 rather than falling back to the two remaining cases.
  EXPECT_TRUE(gridRows().isEmpty());
  EXPECT_EQ(db.count("loan"), 2);
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(DeskTest, DeleteThatFindsNothingDeletesNothing) {
  Form7& r = desk->form7();
  // A null message means that the input box is the only dialog. 999 differs from the other
  // refusals: it is a valid whole number that no row has.
  const struct { QString typed; const char* message; } cases[] = {
      {"", nullptr}, {"abc", "whole number"}, {"1.5", "whole number"}, {"999", "nothing was deleted"},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    dialogs.queueInput(c.typed);
    r.Del->trigger();
    EXPECT_EQ(db.count("loan"), 3) << c.typed.toStdString();
    ASSERT_EQ(dialogs.shown().size(), c.message ? 2u : 1u) << c.typed.toStdString();
    if (c.message) {
      EXPECT_TRUE(dialogs.last()->text.contains(c.message)) << dialogs.last()->text.toStdString();
      EXPECT_EQ(dialogs.last()->style, deskset::StyleOkExclamation);
    }
  }
}

TEST_F(DeskTest, GridEditIsStoredAndARefusedEditKeepsTheOldValue) {
  Form7& r = desk->form7();
  QAbstractItemModel* m = r.DBGrid1->model();
  // Row 1 is Sunita Rao, loan 1002. Columns 0, 3 and 5 are Name, Age and Net_sal, as the queries
  // below confirm.
  ASSERT_TRUE(m->setData(m->index(1, 0), "Sunita R. Rao"));
  ASSERT_TRUE(m->setData(m->index(1, 3), "36"));
  EXPECT_EQ(db.rows("select Name, Age from loan where Loan_no = 1002")[0],
            QVariantList({"Sunita R. Rao", 36.0}));
  EXPECT_FALSE(m->setData(m->index(1, 5), "lots"));
  // One dialog in total: the refusal reports itself, and the two accepted edits before it showed
  // nothing.
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(db.rows("select Net_sal from loan where Loan_no = 1002")[0][0].toDouble(), 48000);
  r.Refresh->trigger();
  EXPECT_EQ(gridRows()[1][0], "Sunita R. Rao");
  EXPECT_EQ(gridRows()[1][5], "48000");
}

// A large register goes on reading its rows after it shows; Ctrl+End goes to
// the last stored case, not to the last one read so far.
TEST_F(DeskTest, CtrlEndGoesToTheLastStoredCaseWhileTheRestIsStillRead) {
  // The query counts i from 1 to 5000 and numbers the loans 10001 to 15000. With the three stored
  // cases that makes 5003 rows, the last at row index 5002.
  db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
          "insert into loan (Name, Loan_no) select 'Applicant ' || i, 10000 + i from n");
  Form7& r = desk->form7();
  r.Refresh->trigger();
  const QAbstractItemModel* m = r.DBGrid1->model();
  // The test proves something only while rows are still unread. If the model had loaded them all,
  // a jump to the last row read so far would pass as well.
  ASSERT_LT(m->rowCount(), 5003);
  r.DBGrid1->setFocus();
  QTest::keyClick(r.DBGrid1, Qt::Key_End, Qt::ControlModifier);
  const QModelIndex at = r.DBGrid1->currentIndex();
  EXPECT_EQ(at.row(), 5002);
  EXPECT_EQ(at.column(), 18);
  EXPECT_EQ(at.data().toString(), "15000");
  // The recordset behind the grid must move along with the current cell, not stay on the earlier
  // row.
  EXPECT_EQ(r.Data1.recordset().currentRow(), 5002);
  QTest::keyClick(r.DBGrid1, Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(r.DBGrid1->currentIndex().siblingAtColumn(0).data().toString(), "Ravi Kumar");
}

TEST_F(DeskTest, NewLoanHidesTheRegisterAndExitEndsTheProgram) {
  Form7& r = desk->form7();
  r.NLoan->trigger();
  EXPECT_FALSE(r.isVisible());
  EXPECT_TRUE(desk->form1().isVisible());
  EXPECT_EQ(gridRows().size(), 3);  // kept while hidden
  EXPECT_FALSE(dialogs.ended());
  // The action works although its window is hidden. ended() was still false just before, so it is
  // Exit, not the hiding, that ends the program.
  r.Exit->trigger();
  EXPECT_TRUE(dialogs.ended());
  EXPECT_EQ(dialogs.endStatus(), 0);
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST(RegisterStart, EachReasonTheDatabaseCannotBeReadHasItsOwnMessage) {
  const deskset::testing::ShortLockWait wait;
  // Each prepare turns a fresh database into one kind of failure and returns the path to open,
  // which need not be the database's own, as the first and third case show.
  const struct {
    const char* name;
    std::function<QString(deskset::testing::TempDatabase&)> prepare;  // gives the file to open
    const char* expected;
  } cases[] = {
      {"missing", [](auto& db) { return db.folder() + "/nothing/loan.mdb"; }, "is missing"},
      {"no table",
       [](auto& db) {
         db.exec("drop table loan");
         return db.path();
       },
       "has no table loan"},
      {"not a database",
       [](auto& db) {
         // f is closed when the lambda returns, so the bytes are written before the desk opens the
         // file. They lack the header that an SQLite file begins with.
         QFile f(db.folder() + "/notes.mdb");
         f.open(QIODevice::WriteOnly);
         f.write(QByteArray(4096, 'x'));
         return f.fileName();
       },
       "is not a database"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
    const QString file = c.prepare(db);
    deskset::testing::ScriptedDialogs dialogs;
    LoanDesk desk(dialogs, file);
    EXPECT_FALSE(desk.start());
    EXPECT_TRUE(dialogs.ended());
    // A failed start ends with status 1, against 0 for the Exit action.
    EXPECT_EQ(dialogs.endStatus(), 1);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.contains(file));
    EXPECT_TRUE(dialogs.last()->text.contains(c.expected)) << dialogs.last()->text.toStdString();
    EXPECT_FALSE(desk.form7().isVisible());
  }
  deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  EXPECT_FALSE(QFileInfo::exists(db.folder() + "/nothing/loan.mdb"));  // never created
}

// A file from before the write-ahead journal, held by a writer that shuts
// readers out: busy, which is not missing.
TEST(RegisterStart, ABusyDatabaseIsToldApartFromAMissingOne) {
  const deskset::testing::ShortLockWait wait;
  deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  // In write-ahead mode a writer does not shut readers out, even with begin exclusive, so the lock
  // below would not make the file busy. With the rollback journal it does.
  db.exec("pragma journal_mode = delete");
  deskset::testing::HeldLock lock(db.path(), "begin exclusive");
  deskset::testing::ScriptedDialogs dialogs;
  LoanDesk desk(dialogs, db.path());
  EXPECT_FALSE(desk.start());
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.contains("another program is writing")) << dialogs.last()->text.toStdString();
  EXPECT_FALSE(dialogs.last()->text.contains("setup-data"));
  lock.release();

  // Once free it opens, and is switched to the journal that lets it read
  // while another program writes.
  deskset::testing::ScriptedDialogs again;
  LoanDesk later(again, db.path());
  EXPECT_TRUE(later.start());
  // SQLite removes the -wal file when the last connection closes, so this has to be checked while
  // later is still in scope.
  EXPECT_TRUE(QFileInfo::exists(db.path() + "-wal"));
  deskset::testing::HeldLock writer(db.path());
  deskset::testing::ScriptedDialogs third;
  LoanDesk whileWriting(third, db.path());
  EXPECT_TRUE(whileWriting.start());
  EXPECT_TRUE(third.shown().empty());
  EXPECT_EQ(whileWriting.form7().Data1.recordset().recordCount(), 3);
}

TEST(RegisterStart, WhatIsNotTheLoanDatabaseIsNamedAndLeftAsItWas) {
  for (const auto& edge : deskset::testing::databaseEdges("loan", "Loan_no")) {
    SCOPED_TRACE(edge.name);
    const deskset::testing::EdgeFile file(edge, "loan.mdb", "loan.sql", "loan", "Loan_no");
    const QString path = file.path();
    deskset::testing::ScriptedDialogs dialogs;
    LoanDesk desk(dialogs, path);
    EXPECT_FALSE(desk.start());
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const QString text = dialogs.last()->text;
    EXPECT_TRUE(text.contains(edge.says)) << text.toStdString();
    EXPECT_TRUE(text.contains(path)) << text.toStdString();
    EXPECT_FALSE(text.contains("setup-data")) << text.toStdString();  // it would leave the file as it is
    // Compares the file after the refused start with its state before it, so a start that converts
    // or repairs anything in it fails here.
    EXPECT_EQ(file.now(), file.before());
  }
}

// The sanction report over a table without a column it shows says which,
// rather than show the column empty.
TEST(SanctionReport, ATableWithoutAColumnItShowsIsToldByName) {
  // Two databases are in play: the register opens shown.mdb, while the report reads loan.mdb,
  // which lacks Loan_no, through the data source. That lets start() succeed and leaves only the
  // report to fail.
  deskset::testing::TempDatabase shown("loan.sql", "shown.mdb");
  // Declared before desk and so destroyed after it: the folder lasts as long as the desk may read
  // from it.
  QTemporaryDir dir;
  const QString path = dir.path() + "/loan.mdb";
  deskset::testing::makeDatabaseEdge(deskset::testing::DatabaseEdge::MissingColumn, path, "loan.sql", "loan",
                                     "Loan_no");
  dwellfund::testing::pointDataSourceAt(path);
  deskset::testing::ScriptedDialogs dialogs;
  LoanDesk desk(dialogs, shown.path(), dwellfund::testing::kTestDataSource);
  ASSERT_TRUE(desk.start());
  desk.showReport();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.contains("The table loan in the data source")) << dialogs.last()->text.toStdString();
  EXPECT_TRUE(dialogs.last()->text.contains("has no column Loan_no")) << dialogs.last()->text.toStdString();
  EXPECT_TRUE(desk.form7().isVisible());
}
