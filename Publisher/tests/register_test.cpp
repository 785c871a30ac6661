// The welcome screen and the stock register: reload, searches, Del Record,
// New Record, a missing database and closing the windows.
#include <QMenuBar>
#include <QPushButton>

#include "database_edges.h"
#include "fixture.h"
#include "qt_print.h"

namespace publisher::testing {
namespace {

// Four titles for the register tests. B101 is stored twice, so a test can tell the first match
// from all matches, and O'Brien brings a quote mark into the searches.
class RegisterTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    addTitle("B101", {1000, 120, 640, 360, 76800}, "Anand Deshmukh", "Rivers of the Deccan");
    addTitle("B102", {500, 95, 120, 380, 11400}, "Kavita Menon", "Monsoon Letters");
    addTitle("B101", {300, 80, 0, 300, 0}, "Anand Deshmukh", "Second Edition");
    addTitle("C201", {750, 150, 0, 750, 0}, "Farida O'Brien", "Tales from the Old City");
  }
};

TEST_F(RegisterTest, StartShowsTheRegisterWithEveryTitleInItsColumns) {
  form1.show();
  EXPECT_FALSE(form2.isVisible());
  form1.Command1->click();
  EXPECT_FALSE(form1.isVisible());
  ASSERT_TRUE(form2.isVisible());
  // Both lists are in table order, so this checks the order of the rows as well as their number.
  EXPECT_EQ(gridCodes(), allCodes());
  QStringList headers;
  for (int c = 0; c < grid()->columnCount(); ++c) headers << grid()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, QStringList({"code", "Author_name", "address", "book_name", "pub_date", "qty_printed",
                                  "price", "qty_sold", "qty_in_stock", "sale_value"}));
  EXPECT_EQ(grid()->index(0, 4).data().toString(), "1998-07-15");
  // The sale value is price times copies sold: 120 x 640 = 76800.
  EXPECT_EQ(grid()->index(0, 9).data().toString(), "76800");
  EXPECT_TRUE(dialogs.shown().empty());
}

// Captions are compared exactly, including the access key marks and the space that ends the Format
// and Sell menu titles.
TEST_F(RegisterTest, MenusCarryTheirCaptionsAndShortcuts) {
  const struct {
    QAction* action;
    const char* caption;
    const char* shortcut;
  } items[] = {
      {form2.NRecord, "&New Record", "Ctrl+N"}, {form2.Delete, "&Del Record", "Ctrl+D"},
      {form2.Refresh, "Refresh", "Ctrl+R"},     {form2.Sell_book, "Se&ll book", "Ctrl+S"},
      {form2.Code, "&By Code", "Ctrl+C"},       {form2.Name, "B&y Name", "Ctrl+A"},
      {form2.Book, "By &Book", "Ctrl+O"},       {form2.Update, "&Updation", "Ctrl+U"},
      {form2.Stockdel, "D&eletion", "Ctrl+E"},
  };
  for (const auto& item : items) {
    EXPECT_EQ(item.action->text(), item.caption);
    EXPECT_EQ(item.action->shortcut(), QKeySequence(item.shortcut)) << item.caption;
    EXPECT_TRUE(item.action->isEnabled());
  }
  QStringList menus;
  for (QAction* a : form2.menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&Format ", "&Sell ", "S&earch", "Stock"}));
}

// A search compares the whole text as a value: B10 does not find B101, O'Brien is found with its
// quote mark, and the text containing an or condition matches no author. Two rows with one code
// both appear.
TEST_F(RegisterTest, SearchesShowOnlyWholeMatchesOfTheTypedText) {
  start();
  const struct {
    QAction* Form2::*item;
    const char* typed;
    QString prompt;
    QStringList codes;
  } cases[] = {
      {&Form2::Code, "B101", "?Enter the code number|Code", {"B101", "B101"}},
      {&Form2::Code, "B10", "?Enter the code number|Code", {}},
      {&Form2::Code, "", "?Enter the code number|Code", {}},  // Cancel
      {&Form2::Name, "Kavita Menon", "?Enter the Author Name|Name", {"B102"}},
      {&Form2::Name, "Kavita", "?Enter the Author Name|Name", {}},
      {&Form2::Name, "Farida O'Brien", "?Enter the Author Name|Name", {"C201"}},
      {&Form2::Name, "x' or '1'='1", "?Enter the Author Name|Name", {}},
      {&Form2::Book, "Second Edition", "?Enter the book name|Book Name", {"B101"}},
  };
  for (const auto& c : cases) {
    // boxes() gathers everything shown since the last clear, so without this each case would also
    // see the prompts of the cases before it.
    dialogs.clear();
    dialogs.queueInput(c.typed);
    (form2.*c.item)->trigger();
    EXPECT_EQ(gridCodes(), c.codes) << c.typed;
    EXPECT_EQ(boxes(), QStringList{c.prompt}) << c.typed;  // no message, also when nothing matches
  }
  // The searches only narrow the grid; the table still has its four rows.
  EXPECT_EQ(allCodes().size(), 4);
}

TEST_F(RegisterTest, RefreshByButtonMenuAndShortcutShowsEveryTitleAgain) {
  start();
  // The third way is a key press, and Qt delivers a shortcut only in an active window.
  makeActive(form2);
  const std::function<void()> refreshes[] = {
      [&] { form2.Command1->click(); },
      [&] { form2.Refresh->trigger(); },
      [&] { QTest::keyClick(&form2, Qt::Key_R, Qt::ControlModifier); },
  };
  // Each round first narrows the grid to B102, so a refresh that did nothing would leave one row
  // and fail.
  for (const auto& refresh : refreshes) {
    dialogs.queueInput("B102");
    form2.Code->trigger();
    ASSERT_EQ(gridCodes(), QStringList{"B102"});
    refresh();
    EXPECT_EQ(gridCodes(), allCodes());
  }
}

// The grid has keys of its own (copy, select all); the menu's shortcuts win.
TEST_F(RegisterTest, ShortcutsReachTheMenuFromTheGrid) {
  start();
  makeActive(form2);
  form2.DBGrid1->setFocus();
  const struct {
    Qt::Key key;
    const char* firstBox;
  } keys[] = {
      {Qt::Key_C, "?Enter the code number|Code"}, {Qt::Key_A, "?Enter the Author Name|Name"},
      {Qt::Key_O, "?Enter the book name|Book Name"}, {Qt::Key_S, "?Enter the code number|Code"},
      {Qt::Key_D, "?Enter the code to delete the record|Delete"}, {Qt::Key_U, "?Enter the code number|Code"},
      {Qt::Key_E, "?Enter the code number|Code"},
  };
  for (const auto& k : keys) {
    dialogs.clear();
    QTest::keyClick(form2.DBGrid1, k.key, Qt::ControlModifier);
    // Only the first box is compared, because the sale and the two stock changes go on to ask for
    // a quantity.
    EXPECT_EQ(boxes().value(0), k.firstBox) << k.firstBox;
    form2.DBGrid1->setFocus();
  }
  // New Record comes last, outside the loop, because it hides the register that the other keys are
  // sent to.
  QTest::keyClick(form2.DBGrid1, Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(form3.isVisible());
}

// A large register goes on reading its rows after it shows; Ctrl+End goes to
// the last stored title, not to the last one read so far.
TEST_F(RegisterTest, CtrlEndGoesToTheLastStoredTitleWhileTheRestIsStillRead) {
  // Adds T1 to T5000 after the four seeded titles: 5004 rows, so the last one has index 5003.
  db.exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 5000) "
          "insert into publisher (code, book_name) select 'T' || i, 'Title ' || i from n");
  start();
  form2.Command1->click();
  // The test only means something while rows are still unread; had the grid read them all,
  // Ctrl+End would have nothing left to fetch.
  ASSERT_LT(grid()->rowCount(), 5004);
  form2.DBGrid1->setFocus();
  QTest::keyClick(form2.DBGrid1, Qt::Key_End, Qt::ControlModifier);
  const QModelIndex at = form2.DBGrid1->currentIndex();
  EXPECT_EQ(at.row(), 5003);
  EXPECT_EQ(at.column(), 9);
  EXPECT_EQ(at.siblingAtColumn(0).data().toString(), "T5000");
  // The record set's current row must follow the grid, not just the highlighted cell.
  EXPECT_EQ(form2.Data1->recordset().currentRow(), 5003);
}

// Only the first B101 in table order goes. The row left with that code is the second edition,
// known by its 300 printed copies, and the code prompt is the only box shown.
TEST_F(RegisterTest, DelRecordDeletesTheFirstMatchWithoutAsking) {
  start();
  dialogs.queueInput("B101");
  form2.Delete->trigger();
  EXPECT_EQ(boxes(), QStringList{"?Enter the code to delete the record|Delete"});
  EXPECT_EQ(allCodes(), QStringList({"B102", "B101", "C201"}));
  EXPECT_EQ(countsOf("B101").front().printed, 300);  // the twin stays
  EXPECT_EQ(gridCodes(), allCodes());
}

TEST_F(RegisterTest, DelRecordWithoutAMatchSaysSoAndShowsTheWholeTable) {
  start();
  // The lower-case b101 shows that codes are matched by exact case. The empty text stands for a
  // cancelled prompt.
  for (const char* typed : {"Z999", "", "b101"}) {
    dialogs.clear();
    dialogs.queueInput("B102");
    // Narrows the grid to one title first, so the whole table seen afterwards must come from the
    // failed delete.
    form2.Code->trigger();
    dialogs.clear();
    dialogs.queueInput(typed);
    form2.Delete->trigger();
    EXPECT_EQ(boxes(), QStringList({"?Enter the code to delete the record|Delete", "Error Occurred!|64|Error"}))
        << typed;
    EXPECT_EQ(allCodes().size(), 4);
    EXPECT_EQ(gridCodes(), allCodes());
  }
}

TEST_F(RegisterTest, GridEditIsStoredAsTypedWithoutRecomputing) {
  start();
  // Column 7 is qty_sold and row 1 is B102. Sold goes from 120 to 200, but stock stays 380 and the
  // sale value stays 11400 instead of becoming 95 x 200 = 19000.
  ASSERT_TRUE(grid()->setData(grid()->index(1, 7), "200"));
  EXPECT_EQ(countsOf("B102").front(), (Counts{500, 95, 200, 380, 11400}));
  // A refused edit returns false and leaves the stored date alone.
  EXPECT_FALSE(grid()->setData(grid()->index(1, 4), "not a date"));
  EXPECT_EQ(db.rows("select pub_date from publisher where code = 'B102'")[0][0].toString(), "1998-07-15");
}

TEST_F(RegisterTest, NewRecordSwapsTheRegisterForTheNewTitleForm) {
  start();
  dialogs.queueInput("B102");
  form2.Code->trigger();
  form2.NRecord->trigger();
  EXPECT_FALSE(form2.isVisible());
  EXPECT_TRUE(form3.isVisible());
  EXPECT_EQ(gridCodes(), QStringList{"B102"});  // kept while hidden
}

TEST_F(RegisterTest, EndAndEveryCloseButtonEndTheProgram) {
  const std::function<void(Desk&)> ends[] = {
      [](Desk& d) { d.form1.show(); d.form1.Command1->click(); d.form2.Command2->click(); },
      [](Desk& d) { d.form1.show(); d.form1.close(); },
      [](Desk& d) { d.form1.show(); d.form1.Command1->click(); d.form2.close(); },
      [](Desk& d) { d.form3.show(); d.form3.close(); },
  };
  for (const auto& end : ends) {
    // Each way of ending gets a desk of its own, since a desk that has ended cannot serve the next
    // one. All of them must end with status 0 and without a message.
    Desk d(db.path());
    end(d);
    EXPECT_TRUE(d.dialogs.ended());
    EXPECT_EQ(d.dialogs.endStatus(), 0);
    EXPECT_TRUE(d.dialogs.shown().empty());
  }
}

// A database that is not there, or lacks the table, ends the desk on Start.
TEST(RegisterDatabaseTest, MissingFileOrTableIsNamedThenTheProgramEnds) {
  // This file exists but is built from another schema, so it lacks table publisher; the other path
  // points into a folder that does not exist. Both must give a single message naming the path and
  // the table.
  TempDatabase otherTable("loan.sql", "writer_det.mdb");
  const QString missing = otherTable.folder() + "/nowhere/writer_det.mdb";
  for (const QString& path : {missing, otherTable.path()}) {
    Desk d(path);
    d.form1.show();
    d.form1.Command1->click();
    ASSERT_EQ(d.dialogs.shown().size(), 1u) << path.toStdString();
    EXPECT_TRUE(d.dialogs.shown()[0].text.contains(path));
    EXPECT_TRUE(d.dialogs.shown()[0].text.contains("publisher"));
    EXPECT_TRUE(d.dialogs.ended());
    // A failed start ends with a status other than 0, unlike closing a window.
    EXPECT_NE(d.dialogs.endStatus(), 0);
  }
}

TEST(RegisterDatabaseTest, WhatIsNotTheStockDatabaseIsNamedAndLeftAsItWas) {
  // Every edge gets a new file and a new desk. The single message must hold the edge's own wording
  // and the path, and the file must compare equal to its state before the start.
  for (const auto& edge : deskset::testing::databaseEdges("publisher", "qty_in_stock")) {
    SCOPED_TRACE(edge.name);
    const deskset::testing::EdgeFile file(edge, "writer_det.mdb", "writer_det.sql", "publisher", "qty_in_stock");
    const QString path = file.path();
    Desk d(path);
    d.form1.show();
    d.form1.Command1->click();
    ASSERT_EQ(d.dialogs.shown().size(), 1u);
    EXPECT_TRUE(d.dialogs.last()->text.contains(edge.says)) << d.dialogs.last()->text.toStdString();
    EXPECT_TRUE(d.dialogs.last()->text.contains(path));
    EXPECT_TRUE(d.dialogs.ended());
    EXPECT_EQ(file.now(), file.before());
  }
}

}  // namespace
}  // namespace publisher::testing
