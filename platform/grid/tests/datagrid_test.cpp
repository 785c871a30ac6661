#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "comma_locale.h"
#include "datagrid.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "temp_database.h"

using namespace deskset;
using deskset::testing::ScriptedDialogs;
using deskset::testing::TempDatabase;

namespace {

class DataGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.exec("insert into loan (Name, Age, Loan_no) values ('Asha', 30, 1)");
    // This row and the next are identical in every column given, so an edit can only reach the
    // right one if the grid tells rows apart by more than their values.
    db.exec("insert into loan (Name, Age, Loan_no) values ('Ravi', 41.5, 2)");
    db.exec("insert into loan (Name, Age, Loan_no) values ('Ravi', 41.5, 2)");
    data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
    data.setRecordSource("select * from loan");
    // The grid was built with the fixture, before the control had a database, so this refresh also
    // proves that an existing model picks up a record set opened later.
    data.refresh();
  }
  QString cell(int row, int column) { return model()->data(model()->index(row, column)).toString(); }
  QAbstractItemModel* model() { return grid.model(); }

  TempDatabase db{"loan.sql", "loan.mdb", false};
  DataControl data;
  ScriptedDialogs dialogs;
  // Declared last because it holds references to data and dialogs: members are destroyed in
  // reverse order, so both are still there when the grid goes.
  DataGrid grid{data, dialogs};
};

}  // namespace

TEST_F(DataGridTest, ShowsEveryColumnUnderItsNameAndEveryRow) {
  ASSERT_EQ(model()->columnCount(), 19);
  EXPECT_EQ(model()->headerData(4, Qt::Horizontal).toString(), "Emp/Bus_details");
  EXPECT_EQ(model()->headerData(18, Qt::Horizontal).toString(), "Loan_no");
  EXPECT_EQ(model()->rowCount(), 3);
  EXPECT_EQ(cell(0, 0), "Asha");
  EXPECT_EQ(cell(0, 3), "30");  // number text, no ".0"
  EXPECT_EQ(cell(1, 3), "41.5");
  EXPECT_EQ(cell(0, 1), "");  // Null shows empty
}

TEST_F(DataGridTest, FollowsEachRefreshAndDelete) {
  // Loan_no 2 belongs to both 'Ravi' rows, hence 2 rows here and 1 after the delete.
  data.setRecordSource("select * from loan where Loan_no = ?", 2.0);
  data.refresh();
  EXPECT_EQ(model()->rowCount(), 2);
  data.recordset().deleteCurrent();
  EXPECT_EQ(model()->rowCount(), 1);
  data.setRecordSource("select * from loan where Name = ?", QString("nobody"));
  data.refresh();
  EXPECT_EQ(model()->rowCount(), 0);
}

TEST_F(DataGridTest, EditIsStoredInExactlyThatRow) {
  ASSERT_TRUE(model()->setData(model()->index(2, 0), "Ravi S"));
  // Rowid order is insertion order here, so rows[1] is the untouched twin and rows[2] the row that
  // was edited.
  const auto rows = db.rows("select Name from loan order by rowid");
  EXPECT_EQ(rows[1][0].toString(), "Ravi");
  EXPECT_EQ(rows[2][0].toString(), "Ravi S");
  EXPECT_EQ(cell(2, 0), "Ravi S");
  // The refresh makes the second check read the stored value, not one the model might have kept
  // from the edit.
  data.refresh();
  EXPECT_EQ(cell(2, 0), "Ravi S");
}

TEST_F(DataGridTest, EditTypedIntoACellReachesTheTable) {
  grid.show();
  grid.setCurrentIndex(model()->index(0, 2));
  grid.edit(model()->index(0, 2));
  // The view opens its cell editor as a child of the viewport. The assertion below ends the test
  // if none was opened, before the pointer is used.
  QWidget* editor = grid.viewport()->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "9822012345");
  EXPECT_EQ(static_cast<QLineEdit*>(editor)->text(), "9822012345");
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the view commits on a queued call
  EXPECT_EQ(cell(0, 2), "9822012345");
  EXPECT_EQ(db.rows("select Contact_No from loan where Name = 'Asha'")[0][0].toString(), "9822012345");
}

// A comma-decimal session neither shows 41.5 as "41,5" nor reads "42.5" as 42.
TEST_F(DataGridTest, NumbersKeepTheirPointUnderACommaDecimalLocale) {
  DESKSET_UNDER_COMMA_LOCALE(german);
  data.refresh();
  EXPECT_EQ(cell(1, 3), "41.5");
  ASSERT_TRUE(model()->setData(model()->index(0, 3), "42.5"));
  EXPECT_EQ(db.rows("select Age from loan where Name = 'Asha'")[0][0].toDouble(), 42.5);
  EXPECT_EQ(cell(0, 3), "42.5");
}

TEST_F(DataGridTest, RefusedEditKeepsTheOldValueAndSaysWhy) {
  // Text that is no number is refused for the Age column: setData returns false, exactly one
  // message names the column, and both the cell and the table keep 30.
  EXPECT_FALSE(model()->setData(model()->index(0, 3), "thirty"));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].style, StyleOkExclamation);
  EXPECT_TRUE(dialogs.shown()[0].text.contains("Age"));
  EXPECT_EQ(cell(0, 3), "30");
  EXPECT_EQ(db.rows("select Age from loan where Name = 'Asha'")[0][0].toDouble(), 30.0);
  EXPECT_FALSE(model()->setData(model()->index(0, 0), QString(60, u'x')));  // longer than the column
  EXPECT_EQ(cell(0, 0), "Asha");
}

TEST_F(DataGridTest, ClosedSetKeepsWhatWasShownReadOnly) {
  data.recordset().close();
  EXPECT_EQ(model()->rowCount(), 3);
  EXPECT_EQ(cell(1, 0), "Ravi");
  // Changes the table behind the closed set. The cell must go on showing 'Ravi' until the refresh
  // below reads 'changed'.
  db.exec("update loan set Name = 'changed'");
  EXPECT_EQ(cell(1, 0), "Ravi");  // reads nothing while closed
  EXPECT_FALSE(model()->flags(model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(model()->setData(model()->index(0, 0), "x"));
  data.refresh();
  EXPECT_EQ(cell(1, 0), "changed");
  EXPECT_TRUE(model()->flags(model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
}

TEST_F(DataGridTest, AllowUpdateOffMakesCellsReadOnly) {
  // Clearing the flag alone would not stop code that calls setData directly, so both the flag and
  // the refused write are checked.
  grid.setAllowUpdate(false);
  EXPECT_FALSE(model()->flags(model()->index(0, 0)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(model()->setData(model()->index(0, 0), "x"));
  EXPECT_EQ(db.rows("select Name from loan where rowid = 1")[0][0].toString(), "Asha");
}

TEST_F(DataGridTest, GridAndDataControlShareTheCurrentRow) {
  grid.show();
  // The row is followed both ways: selecting a cell moves the record set to row 2, then moving the
  // record set brings the grid back to row 0.
  grid.setCurrentIndex(model()->index(2, 1));
  EXPECT_EQ(data.recordset().currentRow(), 2);
  data.recordset().moveFirst();
  EXPECT_EQ(grid.currentIndex().row(), 0);
}

TEST(DataGrid, OutlivesItsDataControl) {
  TempDatabase db("loan.sql", "loan.mdb");
  ScriptedDialogs dialogs;
  // Held by pointer so that it can be destroyed while the grid, declared after it, is still alive.
  auto data = std::make_unique<DataControl>();
  data->setDatabase(DatabaseLocation::sqliteFile(db.path()));
  data->setRecordSource("select * from loan");
  data->refresh();
  DataGrid grid(*data, dialogs);
  grid.show();
  data.reset();
  EXPECT_EQ(grid.model()->rowCount(), 0);
  // With no rows left, index(0, 0) is an invalid index, and setData must refuse that too.
  EXPECT_FALSE(grid.model()->setData(grid.model()->index(0, 0), "x"));
  grid.grab();  // paints without reading the gone control
}

// Another program changed or deleted the row since the grid showed it (its
// place even taken by a new row): the edit stores nothing and says so.
TEST_F(DataGridTest, EditOfARowChangedOrDeletedSinceItWasShownStoresNothing) {
  const struct {
    const char* name;
    const char* elsewhere;
    QStringList stored;
  } cases[] = {
      {"deleted, its place taken by a new row",
       "delete from loan where rowid = 3; insert into loan (rowid, Name) values (3, 'Newcomer')",
       {"Asha", "Ravi", "Newcomer"}},
      {"changed", "update loan set Name = 'Ravi K' where rowid = 3", {"Asha", "Ravi", "Ravi K"}},
      {"deleted", "delete from loan where rowid = 3", {"Asha", "Ravi"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture has already run SetUp once, so the first pass holds six rows. The delete below
    // cuts them back to rowids 1 to 3, which the cases count on; later passes start from the table
    // emptied at the end of the loop.
    SetUp();
    db.exec("delete from loan where rowid > 3");
    ASSERT_EQ(cell(2, 0), "Ravi");
    // Splits the first case into its delete and its insert, so that each statement goes to exec by
    // itself.
    for (const QString& sql : QString::fromLatin1(c.elsewhere).split("; ")) db.exec(sql);
    // Dialogs are shared by all passes; clearing them makes the count of 1 below mean this case's
    // message alone.
    dialogs.clear();
    EXPECT_FALSE(model()->setData(model()->index(2, 0), "Mine"));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.contains("changed or deleted by another program"));
    QStringList stored;
    for (const auto& r : db.rows("select Name from loan order by rowid")) stored << r[0].toString();
    EXPECT_EQ(stored, c.stored);
    db.exec("delete from loan");
  }
}

namespace {
// Cases "Case 1" to "Case N", more than a refresh reads at once, under a grid.
struct LargeTable {
  explicit LargeTable(int rows) {
    db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
            "insert into loan (Name, Age, Loan_no) select 'Case ' || i, 30, i from n",
            {rows});
    data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
  }
  TempDatabase db{"loan.sql", "loan.mdb", false};
  DataControl data;
  ScriptedDialogs dialogs;
  DataGrid grid{data, dialogs};
};
}  // namespace

// A large table shows its first screen at once; the grid grows to every row
// as the rest arrives, each row announced before it is there.
TEST(DataGridLargeTable, GrowsToEveryRowAsTheRestArrives) {
  constexpr int kRows = 2000;
  LargeTable table(kRows);
  DataControl& data = table.data;
  QAbstractItemModel* model = table.grid.model();
  int announced = 0;
  QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, [&](const QModelIndex&, int first, int last) {
    EXPECT_EQ(model->rowCount(), first);  // not yet counted
    announced += last - first + 1;
  });
  data.setRecordSource("select * from loan");
  data.refresh();
  const int first = model->rowCount();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, kRows);
  ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == kRows; }, 5000));
  EXPECT_EQ(first + announced, kRows);
  EXPECT_EQ(model->data(model->index(kRows - 1, 0)).toString(), QStringLiteral("Case %1").arg(kRows));
  EXPECT_EQ(data.recordset().recordCount(), kRows);
}

// While the rest of a large table is still being read, the keys and the step
// that go to the last row go to the last stored row; End alone stays in its
// row and reads nothing more.
TEST(DataGridLargeTable, EndKeysAndMoveLastReachTheLastStoredRowDuringTheLoad) {
  constexpr int kRows = 20000;
  LargeTable table(kRows);
  DataControl& data = table.data;
  DataGrid& grid = table.grid;
  data.setRecordSource("select * from loan");
  grid.resize(600, 300);
  grid.show();
  QAbstractItemModel* model = grid.model();
  const auto key = [&](Qt::KeyboardModifiers modifiers) {
    return [&grid, modifiers] { QTest::keyClick(&grid, Qt::Key_End, modifiers); };
  };
  const struct {
    const char* name;
    int fromRow;
    std::function<void()> step;
    int row;
    int column;
    bool readsAll;
  } cases[] = {
      {"Ctrl+End", 0, key(Qt::ControlModifier), kRows - 1, 18, true},
      {"Ctrl+End on the last row read so far", 255, key(Qt::ControlModifier), kRows - 1, 18, true},
      {"End", 0, key(Qt::NoModifier), 0, 18, false},
      {"End on the last row read so far", 255, key(Qt::NoModifier), 255, 18, false},
      {"MoveLast", 0, [&] { data.recordset().moveLast(); }, kRows - 1, 2, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    data.refresh();
    grid.setCurrentIndex(model->index(c.fromRow, 2));
    const int loaded = model->rowCount();
    ASSERT_GT(loaded, c.fromRow);
    ASSERT_LT(loaded, kRows);  // the rest is still to come
    c.step();
    EXPECT_EQ(grid.currentIndex().row(), c.row);
    EXPECT_EQ(grid.currentIndex().column(), c.column);
    EXPECT_EQ(data.recordset().currentRow(), c.row);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.currentIndex())));
    if (c.readsAll) {
      EXPECT_EQ(model->rowCount(), kRows);
      EXPECT_EQ(model->data(grid.currentIndex().siblingAtColumn(0)).toString(), QStringLiteral("Case %1").arg(kRows));
    } else {
      EXPECT_EQ(model->rowCount(), loaded);
    }
  }
}

namespace {
// Counts the paints of a widget.
struct PaintCounter : QObject {
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints;
    return false;
  }
  int paints = 0;
};
}  // namespace

// The rest of a large table arrives block by block: rows that land below a
// full screen change nothing on it, so the screen is not drawn again for
// them (only the scroll bar moves); rows that land on a screen with room
// left are drawn.
TEST(DataGridLargeTable, RowsArrivingBelowAFullScreenDoNotRedrawIt) {
  constexpr int kRows = 30000;
  const struct {
    const char* name;
    int height;
    bool screenFull;
  } cases[] = {
      {"a screen full of the first rows", 300, true},
      {"a screen taller than the first rows", 8000, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LargeTable table(kRows);
    DataGrid& grid = table.grid;
    QAbstractItemModel* model = grid.model();
    grid.resize(600, c.height);
    // No scroll bar that comes with the rows, which would draw the screen anyway.
    grid.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    table.data.setRecordSource("select * from loan");
    table.data.refresh();
    const int first = model->rowCount();
    ASSERT_LT(first, kRows);
    // The first screen is laid out and drawn before the rest arrives.
    QTest::qWait(20);
    PaintCounter counter(grid.viewport());
    const int range = grid.verticalScrollBar()->maximum();
    ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount() == kRows; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_GT(grid.verticalScrollBar()->maximum(), range);
    if (c.screenFull) {
      EXPECT_EQ(counter.paints, 0);
    } else {
      EXPECT_GE(counter.paints, 1);
    }
  }
}
