/*
 * Runs a DataControl and its RecordSet against real temporary SQLite files, directly and through
 * an ODBC data source. A typical test names the database and the record source, calls refresh,
 * then moves, reads or writes through the record set that results. What was stored is read back
 * through the TempDatabase, a second path to the same file, so that a set which merely believes it
 * wrote is found out. Later tests cover steps that check and write as one, locks held by other
 * writers, sets larger than one read, and tables or rows changed by another program in between.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <functional>
#include <chrono>
#include <limits>
#include <memory>
#include <thread>

#include "datacontrol.h"
#include "temp_database.h"
#include "temp_odbc.h"

using namespace deskset;
using deskset::testing::TempDatabase;

namespace {

// A small table with two rows sharing one key, as the desk's tables allow.
class DataControlTest : public ::testing::Test {
 protected:
  // Replaces the rows the script loads with four known ones, positions 0 to 3. The two Ravi rows
  // agree in every column and differ by rowid alone, and O'Neil carries a quote into the SQL. No
  // record source is set here: a test sets its own before it refreshes.
  void SetUp() override {
    db.exec("delete from loan");
    for (const auto& [name, no] : std::vector<std::pair<QString, double>>{
             {"Asha", 1}, {"Ravi", 2}, {"Ravi", 2}, {"O'Neil", 3}}) {
      db.exec("insert into loan (Name, Age, Loan_no) values (?, 30, ?)", {name, no});
    }
    data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
  }
  // Reads column 0 by row number through valueAt, so the current row of the set stays where it
  // was.
  QStringList names(RecordSet& rs) {
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.valueAt(r, 0).toString();
    return out;
  }
  // Declared before the data control, and so destroyed after it: the control lets go of the file
  // before the temporary database is taken away.
  TempDatabase db{"loan.sql", "loan.mdb"};
  DataControl data;
};

}  // namespace

TEST_F(DataControlTest, WholeTableStandsOnTheFirstRow) {
  // A bare table name and a select in any letter case must open the same set.
  for (const char* source : {"select * from loan", "Select * From loan", "loan"}) {
    data.setRecordSource(source);
    data.refresh();
    RecordSet& rs = data.recordset();
    EXPECT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.recordCount(), 4) << source;
    EXPECT_EQ(rs.absolutePosition(0), 0);
    // The argument is the number the first row counts as: the same row is 0 counted from 0 and 1
    // counted from 1.
    EXPECT_EQ(rs.absolutePosition(1), 1);
    EXPECT_EQ(rs.field(0).toString(), "Asha");
    EXPECT_EQ(rs.fieldCount(), 19);
    // A column name with a slash in it is no plain SQL identifier, so it has to be quoted wherever
    // a statement names it.
    EXPECT_EQ(rs.fieldName(4), "Emp/Bus_details");
    EXPECT_EQ(rs.fieldName(18), "Loan_no");
  }
}

TEST_F(DataControlTest, ConditionValueIsBoundNeverSpliced) {
  // The quote in O'Neil would break a statement the value was pasted into, and the text with the
  // or in it would then match all four rows. Bound as a value, the first finds its one row and the
  // second finds none.
  const struct { const char* source; QVariant value; QStringList expected; } cases[] = {
      {"select * from loan where Loan_no = ?", 2.0, {"Ravi", "Ravi"}},
      {"select * from loan where Name = ?", QString("O'Neil"), {"O'Neil"}},
      {"select * from loan where Name = ?", QString("x' or '1'='1"), {}},
      {"select * from loan where Name = ?", QString(""), {}},
      {"select * from loan where Loan_no = ?", 9.0, {}},
  };
  for (const auto& c : cases) {
    data.setRecordSource(c.source, c.value);
    data.refresh();
    EXPECT_EQ(names(data.recordset()), c.expected) << c.value.toString().toStdString();
  }
  EXPECT_EQ(db.count("loan"), 4);
}

// No row has the number 42. The refresh itself succeeds; the errors come from asking for a row,
// while the count and the position still answer, with 0 and -1.
TEST_F(DataControlTest, EmptySetIsBothAtStartAndEnd) {
  data.setRecordSource("select * from loan where Loan_no = ?", 42.0);
  data.refresh();
  RecordSet& rs = data.recordset();
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.recordCount(), 0);
  EXPECT_EQ(rs.absolutePosition(), -1);
  EXPECT_THROW(rs.field(0), DataError);
  EXPECT_THROW(rs.moveFirst(), DataError);
  EXPECT_THROW(rs.moveLast(), DataError);
  EXPECT_THROW(rs.deleteCurrent(), DataError);
}

TEST_F(DataControlTest, MovesStopAtEitherEnd) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.moveLast();
  EXPECT_EQ(rs.absolutePosition(), 3);
  // One step past the last row is allowed and leaves the set at its end, without a current row; a
  // second step is an error. Stepping back from there lands on the last row, position 3, not on
  // the one before it.
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(rs.absolutePosition(), -1);
  EXPECT_THROW(rs.moveNext(), DataError);
  EXPECT_THROW(rs.field(0), DataError);
  rs.movePrevious();
  EXPECT_EQ(rs.field(0).toString(), "O'Neil");
  rs.moveFirst();
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  // With rows in the set, the two ends are told apart; both hold at once when the set is empty.
  EXPECT_FALSE(rs.eof());
  EXPECT_THROW(rs.movePrevious(), DataError);
  rs.moveNext();
  EXPECT_EQ(rs.absolutePosition(), 0);
}

// The twins share name and number, so a delete by their values would take both. The rowid taken
// beforehand shows which one went: three rows remain in the table, and none of them has it.
TEST_F(DataControlTest, DeleteRemovesExactlyTheCurrentRowOfTwins) {
  data.setRecordSource("select * from loan where Loan_no = ?", 2.0);
  data.refresh();
  RecordSet& rs = data.recordset();
  const qint64 first = rs.currentRowId();
  rs.deleteCurrent();
  EXPECT_FALSE(rs.eof());  // on the deleted row until the next move
  // The count drops at once, from 2 to 1, though the set still stands on the deleted row and has
  // no values to give for it.
  EXPECT_EQ(rs.recordCount(), 1);
  EXPECT_THROW(rs.field(0), DataError);
  rs.moveNext();
  EXPECT_EQ(rs.field(0).toString(), "Ravi");
  EXPECT_NE(rs.currentRowId(), first);
  EXPECT_EQ(db.count("loan"), 3);
  EXPECT_EQ(db.rows("select count(*) from loan where rowid = ?", {first})[0][0].toInt(), 0);
}

// With no twin to move on to, the step off the deleted row reaches the end of the set. A loop that
// deletes and then moves on therefore stops after the last match.
TEST_F(DataControlTest, DeletingTheOnlyMatchLeavesTheSetPastItsEnd) {
  data.setRecordSource("select * from loan where Loan_no = ?", 1.0);
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.deleteCurrent();
  EXPECT_FALSE(rs.eof());
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
}

TEST_F(DataControlTest, AddNewAppendsByPositionAndKeepsTheCurrentRow) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  // Watches from before the update, since the signal has to come exactly once for the one row
  // added.
  QSignalSpy appended(&rs, &RecordSet::rowAppended);
  rs.addNew();
  rs.setField(0, QString("Neha"));
  rs.setField(3, 35.0);
  rs.setField(4, QString("a    b    c"));
  // A zero that was set must be stored as zero, while a field left unset, such as Net_sal, must
  // come out as null.
  rs.setField(18, 0.0);
  rs.update();
  EXPECT_EQ(appended.count(), 1);
  EXPECT_EQ(rs.recordCount(), 5);
  // The new row joins the end of the set as its fifth, and the set still stands on Asha, where the
  // refresh put it.
  EXPECT_EQ(rs.field(0).toString(), "Asha");
  const auto rows = db.rows("select Name, Age, \"Emp/Bus_details\", Loan_no, Net_sal from loan where Name = 'Neha'");
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0][1].toDouble(), 35.0);
  EXPECT_EQ(rows[0][2].toString(), "a    b    c");
  EXPECT_EQ(rows[0][3].toDouble(), 0.0);
  EXPECT_TRUE(rows[0][4].isNull());
}

// Edits the second of the twins, so a write that went by Loan_no instead of the rowid would show
// in the first one too. Age is not set during the edit and must keep its 30.
TEST_F(DataControlTest, EditWritesOnlyThatRowAndOnlyTheSetFields) {
  data.setRecordSource("select * from loan where Loan_no = ?", 2.0);
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.moveNext();
  const qint64 second = rs.currentRowId();
  rs.edit();
  rs.setField(0, QString("Ravi K"));
  rs.update();
  EXPECT_EQ(rs.field(0).toString(), "Ravi K");
  const auto rows = db.rows("select rowid, Name, Age from loan where Loan_no = 2 order by rowid");
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0][1].toString(), "Ravi");
  EXPECT_EQ(rows[1][0].toLongLong(), second);
  EXPECT_EQ(rows[1][1].toString(), "Ravi K");
  EXPECT_EQ(rows[1][2].toDouble(), 30.0);
}

TEST_F(DataControlTest, NumberColumnsRefuseText) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  // SQLite by itself would keep the text in a numeric column, so the refusal has to come from the
  // record set. Text that reads as a number is stored as one: spaces around the 41 are dropped.
  EXPECT_THROW(rs.setValueAt(0, 3, QString("old")), DataError);
  rs.setValueAt(0, 3, QString(" 41 "));
  EXPECT_EQ(rs.valueAt(0, 3).toDouble(), 41.0);
  rs.setValueAt(0, 0, QString("Asha R"));
  // setValueAt stores at once, with no edit or update around it, so both changes are already in
  // the table here.
  EXPECT_EQ(db.rows("select Name, Age from loan where Loan_no = 1")[0], (QVariantList{"Asha R", 41.0}));
  rs.addNew();
  // A leading number is not enough: 12abc is refused as a whole, and already when the field is
  // set, before any update.
  EXPECT_THROW(rs.setField(18, QString("12abc")), DataError);
}

TEST_F(DataControlTest, ConstraintRefusalIsAnErrorAndStoresNothing) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.addNew();
  // Fifty-one characters are more than the Name column allows. Setting the field passes; it is the
  // update that fails, and neither the table nor the set may count the row.
  rs.setField(0, QString(51, u'x'));
  EXPECT_THROW(rs.update(), DataError);
  EXPECT_EQ(db.count("loan"), 4);
  EXPECT_EQ(rs.recordCount(), 4);
}

// A refresh alone opens no row for writing: setField and update both need an addNew or an edit
// before them.
TEST_F(DataControlTest, WritingWithoutAddNewOrEditIsAnError) {
  data.setRecordSource("select * from loan");
  data.refresh();
  EXPECT_THROW(data.recordset().setField(0, QString("x")), DataError);
  EXPECT_THROW(data.recordset().update(), DataError);
}

TEST_F(DataControlTest, ClosedSetRefusesEverythingAndSignals) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  QSignalSpy closed(&rs, &RecordSet::closed);
  rs.close();
  EXPECT_EQ(closed.count(), 1);
  EXPECT_FALSE(rs.isOpen());
  EXPECT_THROW(rs.recordCount(), DataError);
  EXPECT_THROW(rs.moveNext(), DataError);
  EXPECT_THROW(rs.field(0), DataError);
  // Unlike the other calls, valueAt does not throw on a closed set but answers with an invalid
  // value.
  EXPECT_FALSE(rs.valueAt(0, 0).isValid());
  // Closing is not final: the same control opens its set again with another refresh, without its
  // source being set anew.
  data.refresh();
  EXPECT_TRUE(data.recordset().isOpen());
}

TEST_F(DataControlTest, BadSourcesAreErrors) {
  // A column list, an order by, a second statement, an unknown table and an unknown column are
  // each refused at the refresh. The row count at the end shows that the drop table was not run.
  for (const char* source : {"select Name from loan", "select * from loan order by Name",
                             "select * from loan; drop table loan", "select * from nosuch",
                             "select * from loan where nosuch = ?"}) {
    data.setRecordSource(source, 1.0);
    EXPECT_THROW(data.refresh(), DataError) << source;
  }
  EXPECT_EQ(db.count("loan"), 4);
}

TEST(DataControl, MissingFileIsAnErrorAndIsNotCreated) {
  QTemporaryDir dir;
  // SQLite creates a missing file when it opens one for writing, so a plain open would leave an
  // empty database behind here. The refresh has to fail without that.
  const QString path = dir.path() + "/loan.mdb";
  DataControl data;
  data.setDatabase(DatabaseLocation::sqliteFile(path));
  data.setRecordSource("select * from loan");
  EXPECT_THROW(data.refresh(), DataError);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(data.recordset().isOpen());
}

TEST_F(DataControlTest, WriterWaitsForAnotherProgramsLock) {
  data.setRecordSource("select * from loan");
  data.refresh();
  std::atomic<bool> locked{false};
  std::thread other([&] {
    {
      // A Qt database connection belongs to the thread that made it, so this one is opened, used
      // and closed inside the thread, under a name of its own.
      QSqlDatabase o = QSqlDatabase::addDatabase("QSQLITE", "other-writer");
      o.setDatabaseName(db.path());
      ASSERT_TRUE(o.open());
      QSqlQuery q(o);
      q.exec("begin exclusive");
      // Set after the lock is taken: the main thread spins on this flag, so its update is sure to
      // start while the file is locked, or just after. It has to wait out what is left of the 300
      // milliseconds instead of failing.
      locked = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      q.exec("commit");
      o.close();
    }
    // Stands outside the inner block because the connection and its query must be gone before the
    // name is removed; Qt otherwise warns that the connection is still in use.
    QSqlDatabase::removeDatabase("other-writer");
  });
  while (!locked) std::this_thread::yield();
  RecordSet& rs = data.recordset();
  rs.addNew();
  rs.setField(0, QString("Later"));
  EXPECT_NO_THROW(rs.update());
  other.join();
  EXPECT_EQ(db.count("loan"), 5);
}

TEST(DataControl, ReadsAnOdbcDataSource) {
  TempDatabase db("loan.sql", "loan.mdb");
  DataControl data;
  data.setDatabase(DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(db.path())));
  data.setRecordSource("loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  // No fixture here, so these are the three rows the script itself loads; field 16 is Loan_sanc.
  EXPECT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(rs.field(0).toString(), "Ravi Kumar");
  EXPECT_DOUBLE_EQ(rs.field(16).toDouble(), 2500000);
  DataControl missing;
  missing.setDatabase(DatabaseLocation::odbc("nosuchsource"));
  missing.setRecordSource("loan");
  EXPECT_THROW(missing.refresh(), DataError);
}

// ---- steps that check and then write ----

namespace {
// Asks the table and not the record set, in rowid order, so that a row just added comes last in
// the list.
QStringList storedNames(const TempDatabase& db) {
  QStringList out;
  for (const QVariantList& r : db.rows("select Name from loan order by rowid")) out << r[0].toString();
  return out;
}

bool addRow(DataControl& data, const QString& name) { return deskset::testing::appendRow(data, "loan", name); }
}  // namespace

TEST_F(DataControlTest, WriteStepStoresAllOrNothing) {
  const QStringList before{"Asha", "Ravi", "Ravi", "O'Neil"};
  // A step returns true when both its parts do. A false from either part, or an error out of the
  // write, must also undo the row already added: the last two cases add New first and then fail.
  const struct {
    const char* name;
    std::function<bool()> check;
    std::function<bool()> write;
    bool stored;
    bool throws;
  } cases[] = {
      {"passed", [] { return true; }, [&] { return addRow(data, "New"); }, true, false},
      {"refused by its check", [] { return false; }, [&] { return addRow(data, "New"); }, false, false},
      {"refused by its write after a first row",
       [] { return true; }, [&] { addRow(data, "New"); return false; }, false, false},
      {"second row refused by the table",
       [] { return true; }, [&] { addRow(data, "New"); return addRow(data, QString(51, u'x')); }, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool result = false;
    bool threw = false;
    try {
      result = data.writeStep(c.check, c.write);
    } catch (const DataError& e) {
      threw = true;
      EXPECT_EQ(e.kind(), DataError::Refused);
      EXPECT_EQ(e.column(), 0);
      EXPECT_EQ(e.problem(), DataError::TooLong);
      // The error knows its column by position, 0, and the caller's list supplies the words for
      // that position.
      EXPECT_EQ(e.refusalText({"The name"}), "The name is longer than the table allows.");
    }
    EXPECT_EQ(threw, c.throws);
    EXPECT_EQ(result, c.stored);
    EXPECT_EQ(storedNames(db), c.stored ? before + QStringList{"New"} : before);
    // Takes the stored row out again, because the next cases compare against the same four names.
    if (c.stored) db.exec("delete from loan where Name = 'New'");
  }
}

TEST_F(DataControlTest, NoOtherWriterComesBetweenTheCheckAndTheWrite) {
  const deskset::testing::ShortLockWait wait;
  DataControl other;
  other.setDatabase(DatabaseLocation::sqliteFile(db.path()));
  QString otherFailure;
  // The hook runs inside the outer step, on its thread, after the check has passed. The outer step
  // cannot go on until the hook returns, so an inner step that waited for the lock would wait for
  // its own caller.
  data.setBetweenCheckAndWrite([&] {
    try {
      other.writeStep([&] { return addRow(other, "Other"); });
    } catch (const DataError& e) {
      otherFailure = e.message();
      EXPECT_EQ(e.kind(), DataError::Busy);
    }
  });
  EXPECT_TRUE(data.writeStep([] { return true; }, [&] { return addRow(data, "Mine"); }));
  // A second step on the same thread would deadlock or slip in: it is refused.
  EXPECT_TRUE(otherFailure.startsWith("Another step is still writing")) << otherFailure.toStdString();
  // The refusal stays inside the hook: the outer step still completes, and its row is the one
  // added.
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi", "O'Neil", "Mine"}));
}

TEST_F(DataControlTest, ReadersAndWritersDoNotBlockEachOther) {
  const deskset::testing::ShortLockWait wait;
  {
    deskset::testing::HeldLock writer(db.path());
    data.setRecordSource("select * from loan");
    data.refresh();  // reads while another program writes
    EXPECT_EQ(data.recordset().recordCount(), 4);
  }
  // A reader in the middle of its read does not hold the step up.
  QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
  reader.setDatabaseName(db.path());
  ASSERT_TRUE(reader.open());
  {
    QSqlQuery q(reader);
    ASSERT_TRUE(q.exec("begin"));
    ASSERT_TRUE(q.exec("select count(*) from loan"));
    // A plain begin takes no lock yet; it is the first select that starts the read. With a row
    // fetched and the transaction left open, the reader is truly in the middle when the step
    // writes.
    ASSERT_TRUE(q.next());
    EXPECT_TRUE(data.writeStep([&] { return addRow(data, "New"); }));
    q.exec("rollback");
  }
  reader.close();
  // Lets go of the last handle to the connection before its name is removed.
  reader = QSqlDatabase();
  QSqlDatabase::removeDatabase("reader");
  EXPECT_EQ(db.count("loan"), 5);
}

// While it waits for another program's lock on the user-interface thread,
// the step shows a busy cursor and the program goes on painting (a timer runs).
TEST_F(DataControlTest, WaitingForALockShowsBusyAndOutlastingItWritesNothing) {
  {
    deskset::testing::HeldLock writer(db.path());
    QCursor* cursorSeen = nullptr;
    Qt::CursorShape shape = Qt::ArrowCursor;
    // The timer can fire only if the step handles events while it waits, and it is also what
    // releases the lock. A step that blocked the thread would therefore wait its full time and
    // fail.
    QTimer::singleShot(50, [&] {
      cursorSeen = QApplication::overrideCursor();
      // The shape is copied while the cursor is up. The pointer is good for a null check later,
      // but not for reading, since the step takes the cursor down when it ends.
      if (cursorSeen) shape = cursorSeen->shape();
      writer.release();
    });
    EXPECT_TRUE(data.writeStep([&] { return addRow(data, "After the wait"); }));
    ASSERT_NE(cursorSeen, nullptr);
    EXPECT_EQ(shape, Qt::WaitCursor);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // taken down again
  }
  // Declared after the first wait, so that it has no bearing on it. From here on nobody releases
  // the lock during the step, which must give up by itself.
  const deskset::testing::ShortLockWait wait;
  deskset::testing::HeldLock writer(db.path());
  try {
    data.writeStep([&] { return addRow(data, "Never"); });
    ADD_FAILURE() << "the step did not fail";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Busy);
    EXPECT_TRUE(e.message().contains("Nothing was written"));
  }
  writer.release();
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi", "O'Neil", "After the wait"}));
}

// An edit of a row that another program deleted since it was read stores
// nothing and says so, rather than reporting a write that did not happen.
TEST_F(DataControlTest, WriteToARowDeletedMeanwhileFails) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.moveLast();
  // The set still holds the row as its fourth, at position 3, because it was read before. To
  // SQLite an update that matches no row is no error, so the record set has to notice that nothing
  // was changed.
  db.exec("delete from loan where Name = 'O''Neil'");
  rs.edit();
  rs.setField(0, "Changed");
  EXPECT_THROW(rs.update(), DataError);
  EXPECT_THROW(rs.setValueAt(3, 0, "Changed"), DataError);
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi"}));
}

namespace {

// A table larger than the block a refresh reads, so that most of its rowids
// come later: between events, or when a step needs them. In a file of our
// own and through an ODBC data source alike.
// A table whose rowids run without a gap has them known from its count; one
// with a gap (a row deleted) has them read from the table.
class LargeSetTest : public ::testing::TestWithParam<std::tuple<DatabaseLocation::Kind, bool>> {
 protected:
  // Must stay larger than the first block a refresh reads, or the tests below would find the whole
  // set fetched at once.
  static constexpr int kRows = 1000;
  void SetUp() override {
    const auto [kind, gap] = GetParam();
    db.exec("delete from loan");
    // With a gap, the rows past the middle move up by one: 1 to 500 keep their rowids, 501 to 1000
    // get 502 to 1001, and 501 is missing. The names follow i and not the rowid, so Case 501 is at
    // position 500 either way. Loan_no is 1 for odd i and 0 for even, 500 rows of each.
    db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into loan (rowid, Name, Age, Loan_no) select i + (i > ? / 2) * ?, 'Case ' || i, 30, i % 2 from n",
            {kRows, kRows, gap ? 1 : 0});
    data.setDatabase(kind == DatabaseLocation::OdbcSource
                         ? DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(db.path()))
                         : DatabaseLocation::sqliteFile(db.path()));
  }
  TempDatabase db{"loan.sql", "loan.mdb"};
  DataControl data;
};

}  // namespace

// No event loop runs here, so only what the steps ask for is read.
TEST_P(LargeSetTest, StepsSeeEveryRowWhetherOrNotTheRestWasReadYet) {
  // Each step starts from a fresh refresh, so none profits from rowids an earlier one had read.
  // The case that adds a row comes last because the row stays in the table, and the counts before
  // it expect 1000.
  const struct {
    const char* name;
    std::function<void(RecordSet&)> step;
  } cases[] = {
      {"RecordCount", [](RecordSet& rs) { EXPECT_EQ(rs.recordCount(), kRows); }},
      {"MoveLast", [](RecordSet& rs) {
         rs.moveLast();
         EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Case %1").arg(kRows));
         EXPECT_EQ(rs.absolutePosition(), kRows - 1);
         rs.moveNext();
         EXPECT_TRUE(rs.eof());
       }},
      {"MoveNext to the end", [](RecordSet& rs) {
         // Starts at 1 for the row the refresh already stands on.
         int seen = 1;
         for (rs.moveNext(); !rs.eof(); rs.moveNext()) ++seen;
         EXPECT_EQ(seen, kRows);
       }},
      {"a grid's row far down", [](RecordSet& rs) {
         // Positions count from 0 and names from 1, so position 900 holds Case 901.
         EXPECT_EQ(rs.valueAt(900, 0).toString(), QStringLiteral("Case 901"));
         rs.moveTo(899);
         EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Case 900"));
       }},
      {"AddNew joins the end", [](RecordSet& rs) {
         rs.addNew();
         rs.setField(0, QStringLiteral("New"));
         rs.update();
         EXPECT_EQ(rs.recordCount(), kRows + 1);
         EXPECT_EQ(rs.valueAt(kRows, 0).toString(), QStringLiteral("New"));
         EXPECT_EQ(rs.valueAt(kRows - 1, 0).toString(), QStringLiteral("Case %1").arg(kRows));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data.setRecordSource("select * from loan");
    data.refresh();
    RecordSet& rs = data.recordset();
    EXPECT_LT(rs.fetchedCount(), kRows);  // the first screen's worth, not the table
    EXPECT_FALSE(rs.allFetched());
    EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Case 1"));
    c.step(rs);
  }
}

TEST_P(LargeSetTest, TheRestArrivesBetweenEventsInOrder) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  // Attached after the refresh but before events run, so no later block is missed. The signal
  // gives the first and last position of its block: the first block must start where the refresh
  // stopped, and the last must end at 999.
  QSignalSpy fetched(&rs, &RecordSet::rowsFetched);
  const int first = rs.fetchedCount();
  ASSERT_TRUE(QTest::qWaitFor([&] { return rs.allFetched(); }, 5000));
  EXPECT_EQ(rs.fetchedCount(), kRows);
  ASSERT_FALSE(fetched.isEmpty());
  EXPECT_EQ(fetched.first().at(0).toInt(), first);
  EXPECT_EQ(fetched.last().at(1).toInt(), kRows - 1);
  // Looks at every 97th row, a sample spread over the blocks; position 97, for one, must hold Case
  // 98.
  for (int r = 0; r < kRows; r += 97) EXPECT_EQ(rs.valueAt(r, 0).toString(), QStringLiteral("Case %1").arg(r + 1));
}

// The set is the rows there at the refresh: rows another program adds later
// do not join it as the rest is read; a filter still holds for every block.
TEST_P(LargeSetTest, RowsAddedLaterAndRowsFilteredOutStayOut) {
  data.setRecordSource("select * from loan where Loan_no = ?", 1.0);
  data.refresh();
  // Added before the rest of the set is read, and it passes the filter. Its rowid is above the
  // others, so if it joined it would be the 501st row and moveLast would find it.
  db.exec("insert into loan (Name, Age, Loan_no) values ('Later', 30, 1)");
  RecordSet& rs = data.recordset();
  EXPECT_EQ(rs.recordCount(), kRows / 2);
  for (int r = 0; r < rs.recordCount(); r += 50) EXPECT_EQ(rs.valueAt(r, 18).toDouble(), 1.0);
  rs.moveLast();
  // The last odd number up to 1000 is 999, so the filtered set ends on Case 999.
  EXPECT_EQ(rs.field(0).toString(), QStringLiteral("Case %1").arg(kRows - 1));
}

// Two kinds of location by gap or no gap: each test above runs four times.
INSTANTIATE_TEST_SUITE_P(SqliteAndOdbc, LargeSetTest,
                         ::testing::Combine(::testing::Values(DatabaseLocation::SqliteFile,
                                                              DatabaseLocation::OdbcSource),
                                            ::testing::Bool()));

// Rowids may be anything a 64-bit number holds: a set of rows at either end
// of that range, or around zero, holds each of them once, in order.
TEST_F(DataControlTest, RowidsAtEitherEndOfTheirRangeAreEachReadOnce) {
  constexpr qint64 kMost = std::numeric_limits<qint64>::max();
  constexpr qint64 kLeast = std::numeric_limits<qint64>::min();
  // These are the places where arithmetic on rowids goes wrong. The distance between both ends
  // does not fit in a signed 64-bit number, and neither does one more than the largest. In 1, 2, 4
  // the span is four and the count three, so the rowids cannot be worked out from the first one
  // and the count.
  const struct {
    const char* name;
    QVector<qint64> rowids;
  } cases[] = {
      {"around zero", {-2, -1, 0, 1, 2}},
      {"up to the largest", {kMost - 2, kMost - 1, kMost}},
      {"from the smallest", {kLeast, kLeast + 1, kLeast + 2}},
      {"both ends", {kLeast, kMost}},
      {"with a gap", {1, 2, 4}},
      {"one", {7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db.exec("delete from loan");
    // The name repeats the rowid as text, so a value fetched from the wrong row shows up as well
    // as a wrong rowid.
    for (const qint64 id : c.rowids)
      db.exec("insert into loan (rowid, Name, Age) values (?, ?, 30)", {id, QString::number(id)});
    data.setRecordSource("select * from loan");
    data.refresh();
    RecordSet& rs = data.recordset();
    ASSERT_EQ(rs.recordCount(), c.rowids.size());
    for (int r = 0; r < c.rowids.size(); ++r) {
      EXPECT_EQ(rs.rowIdAt(r), c.rowids[r]);
      EXPECT_EQ(rs.valueAt(r, 0).toString(), QString::number(c.rowids[r]));
    }
    rs.moveLast();
    EXPECT_EQ(rs.currentRowId(), c.rowids.last());
  }
}

// The record set reads SQLite's values itself: each kind of value comes as
// Qt's driver gives it, Null as a null text, an empty text or blob as empty.
TEST_F(DataControlTest, EachKindOfValueReadsAsQtsDriverReadsIt) {
  db.exec("create table kinds (i integer, r real, t text, b blob, n numeric, x)");
  db.exec("insert into kinds values (1, 2.5, 'a', x'00ff', 3, null)");
  db.exec("insert into kinds values (null, null, null, null, null, 7)");
  // The extremes and the empties: the largest integer, an empty text and an empty blob, which must
  // not come back as null, and text in the column without a type.
  db.exec("insert into kinds values (9223372036854775807, 1e300, '', x'', 2.5, 'text')");
  static constexpr char16_t kText[] = u"Ünï ₹ 漢 😀 \u0000 end";  // a NUL inside it too
  // The length is passed with the text, less the closing zero, because reading up to the first NUL
  // would cut it short. 12abc stays text in the numeric column, so a value's kind depends on the
  // value and not on its column.
  db.exec("insert into kinds values (-9223372036854775808, -0.0, ?, zeroblob(3), '12abc', 1.5)",
          {QString::fromUtf16(kText, std::size(kText) - 1)});
  const QVector<QVariantList> expected = db.rows("select * from kinds");
  data.setRecordSource("kinds");
  data.refresh();
  RecordSet& rs = data.recordset();
  ASSERT_EQ(rs.recordCount(), expected.size());
  for (int r = 0; r < expected.size(); ++r) {
    for (int c = 0; c < expected[r].size(); ++c) {
      SCOPED_TRACE(QStringLiteral("row %1, column %2").arg(r).arg(c).toStdString());
      const QVariant v = rs.valueAt(r, c);
      // Compared apart from the value because two variants of different number types can still be
      // equal, as an integer 3 and a real 3.0 are.
      EXPECT_EQ(v.metaType(), expected[r][c].metaType());
      EXPECT_EQ(v.isNull(), expected[r][c].isNull());
      EXPECT_EQ(v, expected[r][c]);
    }
  }
}

// The columns of a table are known again only from its definition: once
// another program alters the table, a screen opened afterwards finds the
// columns as they are now.
TEST(DataControl, ATableAlteredMeanwhileIsReadAsItIsNow) {
  TempDatabase db("loan.sql", "loan.mdb");
  // Hands back the control itself, so that earlier screens stay open while the table is altered.
  // The wanted columns are those the table must have; others may be there as well.
  const auto open = [&](const QStringList& wanted) {
    auto data = std::make_unique<DataControl>();
    data->setDatabase(DatabaseLocation::sqliteFile(db.path()));
    data->setRecordSource("select * from loan");
    data->setColumns(wanted);
    data->refresh();
    return data;
  };
  const std::unique_ptr<DataControl> before = open({"Name", "Loan_no"});
  const QStringList columns = before->recordset().fieldNames();
  db.exec("alter table loan add column Extra numeric");
  const std::unique_ptr<DataControl> added = open({"Name", "Loan_no"});
  EXPECT_EQ(added->recordset().fieldNames(), columns + QStringList{"Extra"});
  // The old column count is the position of Extra, the column just added at the end. Its type has
  // to be known too, not just its name.
  EXPECT_TRUE(added->recordset().isNumericField(int(columns.size())));
  db.exec("alter table loan drop column Loan_no");
  try {
    open({"Name", "Loan_no"});
    ADD_FAILURE() << "opened";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::NoColumn);
    EXPECT_TRUE(e.message().contains("Loan_no")) << e.message().toStdString();
  }
}

// Over the SQLite ODBC driver, on a file in the write-ahead journal: a step
// stores all or nothing, readers there do not block it, and a lock held by
// another program is told as such.
TEST_F(DataControlTest, WriteStepThroughOdbc) {
  const deskset::testing::ShortLockWait wait;
  DataControl odbc;
  odbc.setDatabase(DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(db.path())));
  EXPECT_TRUE(odbc.writeStep([&] { return addRow(odbc, "Through ODBC"); }));
  // With one function, check and write are the same: the row is already added when it returns
  // false, and has to be taken back.
  EXPECT_FALSE(odbc.writeStep([&] { addRow(odbc, "Refused"); return false; }));
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi", "O'Neil", "Through ODBC"}));
  // Writing through the ODBC driver must leave the file in the write-ahead journal, which is what
  // lets the refresh below read past a held lock.
  EXPECT_EQ(db.rows("pragma journal_mode").value(0).value(0).toString(), "wal");
  {
    deskset::testing::HeldLock writer(db.path());
    odbc.setRecordSource("loan");
    odbc.refresh();  // reads while another program writes
    EXPECT_EQ(odbc.recordset().recordCount(), 5);
    try {
      odbc.writeStep([&] { return addRow(odbc, "Never"); });
      ADD_FAILURE() << "the step did not fail";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::Busy) << e.message().toStdString();
    }
  }
  EXPECT_EQ(db.count("loan"), 5);
}

TEST_F(DataControlTest, AnEditIsStoredOnlyWhileTheRowHoldsWhatWasShown) {
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.moveLast();
  // The values as a user would have them on screen, taken before the other program's change.
  QVariantList shown;
  for (int c = 0; c < rs.fieldCount(); ++c) shown << rs.field(c);
  db.exec("update loan set Age = 31 where Name = 'O''Neil'");  // another program
  rs.edit();
  rs.setField(0, "Mine");
  // The other program changed Age and the edit sets Name, yet the edit is refused: the whole row
  // is compared, not just the fields being set. The refusal also ends the edit, so a new try has
  // to start with edit again.
  EXPECT_FALSE(rs.updateIfHolds(shown));
  EXPECT_FALSE(rs.editing());
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi", "O'Neil"}));
  // Reads the row afresh from the table, now with Age 31, and the same edit then goes through.
  shown = rs.storedValues(rs.currentRowId());
  rs.edit();
  rs.setField(0, "Mine");
  EXPECT_TRUE(rs.updateIfHolds(shown));
  EXPECT_EQ(storedNames(db), (QStringList{"Asha", "Ravi", "Ravi", "Mine"}));
}
