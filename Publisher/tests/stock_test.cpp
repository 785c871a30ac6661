// The sale, the reprint and the write-off in their shared frame.
#include "fixture.h"

namespace publisher::testing {
namespace {

// The values index the arrays in run, quantityPrompt and errorBox, so those must keep this order.
enum Step { Sale, Reprint, WriteOff };

class StockTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    seed();
    start();
    dialogs.clear();
  }
  // Empties the table first so it can be called again between cases. In each title stock is
  // printed less sold and value is price times sold: for LOW, 100 - 95 = 5 and 20 x 95 = 1900.
  void seed() {
    db.exec("delete from publisher");
    addTitle("LOW", {100, 20, 95, 5, 1900});
    addTitle("MID", {50, 10, 10, 40, 100});
    addTitle("S3", {10, 120, 4, 6, 480});
    addTitle("NONE", {5, 30, 5, 0, 150});
  }
  void run(Step step, const QString& code, const QString& quantity) {
    // Both answers are queued before the trigger, because the step asks for them while the trigger
    // is still running, the code first.
    dialogs.queueInput(code);
    dialogs.queueInput(quantity);
    QAction* items[] = {form2.Sell_book, form2.Update, form2.Stockdel};
    items[step]->trigger();
  }
  static QString quantityPrompt(Step step) {
    const char* prompts[] = {"?Enter the sell qty|Sell", "?Enter the qty|Update", "?Enter the qty|"};
    return prompts[step];
  }
  static QString errorBox(Step step) {
    const char* texts[] = {"Error Occurred!|64|Error", "Error Occurred while updation!|64|Error",
                           "Error Occurred while deletion!|64|Error"};
    return texts[step];
  }
};

// A sale adds to sold, takes from stock and recomputes the value; a reprint adds to printed and
// stock; a write-off takes from both. Selling 5 of LOW gives 100 sold, 0 in stock and 20 x 100 =
// 2000.
TEST_F(StockTest, StoredChangesFollowTheArithmeticInOrder) {
  const struct {
    Step step;
    const char* code;
    const char* quantity;
    Counts after;
    bool columnRefuses = false;  // the result does not fit the column: nothing is stored
  } cases[] = {
      {Sale, "LOW", "5", {100, 20, 100, 0, 2000}},
      {WriteOff, "LOW", "5", {95, 20, 95, 0, 1900}},  // printed 100, 95 sold: 5 at most
      {Sale, "S3", "3", {10, 120, 7, 3, 840}},
      {Reprint, "MID", "50", {100, 10, 10, 90, 100}},
      {Reprint, "LOW", "90000abc", {100, 20, 95, 5, 1900}, true},
      {Sale, "MID", "12abc", {50, 10, 22, 28, 220}},
      {Sale, "MID", "  7", {50, 10, 17, 33, 170}},
      {Sale, "MID", "", {50, 10, 10, 40, 100}},
      {Sale, "MID", "many", {50, 10, 10, 40, 100}},
      {Sale, "MID", "-3", {50, 10, 7, 43, 70}},
      {Sale, "MID", "2.5", {50, 10, 12.5, 37.5, 125}},
      {Reprint, "MID", "12abc", {62, 10, 10, 52, 100}},
      {Reprint, "MID", "", {50, 10, 10, 40, 100}},
      {Reprint, "MID", "more", {50, 10, 10, 40, 100}},
      {Reprint, "MID", "-3", {47, 10, 10, 37, 100}},
      {Reprint, "NONE", "-3", {2, 30, 5, -3, 150}},
      {WriteOff, "MID", "12abc", {38, 10, 10, 28, 100}},
      {WriteOff, "MID", "", {50, 10, 10, 40, 100}},
      {WriteOff, "MID", "letters", {50, 10, 10, 40, 100}},
      {WriteOff, "MID", "-3", {53, 10, 10, 43, 100}},
      {WriteOff, "NONE", "0", {5, 30, 5, 0, 150}},
  };
  // A quantity counts as the number its text starts with: 12abc is 12, and text without one is 0.
  // Negative numbers work in reverse, so selling -3 of MID leaves 7 sold and 43 in stock. Reprints
  // are not held to the stock: NONE goes to -3.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + " q=" + c.quantity + " step " + std::to_string(c.step));
    // Restores the four titles so that no case builds on the result of the one before.
    seed();
    dialogs.clear();
    run(c.step, c.code, c.quantity);
    EXPECT_EQ(countsOf(c.code), std::vector<Counts>{c.after});
    QStringList expected{"?Enter the code number|Code", quantityPrompt(c.step)};
    // Only the 90000abc reprint expects this box: 100 + 90000 = 90100 does not fit the column, so
    // all the counts stay as they were.
    if (c.columnRefuses) expected << errorBox(c.step);
    EXPECT_EQ(boxes(), expected);
  }
}

TEST_F(StockTest, StockCheckRefusesMoreThanIsInStock) {
  for (Step step : {Sale, WriteOff}) {
    for (const char* code : {"LOW", "NONE"}) {
      dialogs.clear();
      const auto before = countsOf(code);
      // One more than each title has: LOW holds 5 and NONE holds 0. Exactly 5 of LOW is accepted
      // in the arithmetic test. The QString makes this a comparison of text, not of pointers.
      run(step, code, code == QString("LOW") ? "6" : "1");
      EXPECT_EQ(boxes(), QStringList({"?Enter the code number|Code", quantityPrompt(step),
                                      "Sorry! Check your Stock|48|Sorry"}));
      EXPECT_EQ(countsOf(code), before);
      EXPECT_EQ(gridCodes(), allCodes());
    }
  }
}

// An unknown code is reported only after the quantity has been asked, and in the step's own words.
// The lower-case mid must not find MID.
TEST_F(StockTest, CodeWithoutAMatchStillAsksTheQuantityThenFails) {
  for (Step step : {Sale, Reprint, WriteOff}) {
    for (const char* code : {"ZZZ", "", "mid"}) {
      dialogs.clear();
      run(step, code, "1");
      EXPECT_EQ(boxes(), QStringList({"?Enter the code number|Code", quantityPrompt(step), errorBox(step)}))
          << code;
      EXPECT_EQ(gridCodes(), allCodes());
    }
  }
  EXPECT_EQ(countsOf("MID"), std::vector<Counts>{(Counts{50, 10, 10, 40, 100})});
}

TEST_F(StockTest, OnlyTheFirstOfTwoRowsWithOneCodeChanges) {
  addTitle("MID", {50, 10, 10, 40, 100});
  run(Sale, "MID", "4");
  // countsOf lists rows in table order, so the seeded row comes first: 10 + 4 = 14 sold, 40 - 4 =
  // 36 in stock, 10 x 14 = 140. The added twin is unchanged.
  EXPECT_EQ(countsOf("MID"), (std::vector<Counts>{{50, 10, 14, 36, 140}, {50, 10, 10, 40, 100}}));
}

TEST_F(StockTest, GridKeepsTheChangedTitleReadOnlyUntilTheNextReload) {
  run(Sale, "S3", "3");
  ASSERT_EQ(gridCodes(), QStringList{"S3"});
  // The step closes the record set, yet the grid goes on showing the row it kept, so edits have to
  // be refused until a reload.
  EXPECT_FALSE(form2.Data1->recordset().isOpen());
  EXPECT_EQ(grid()->index(0, 7).data().toString(), "7");  // the row as stored, no longer read
  EXPECT_FALSE(grid()->flags(grid()->index(0, 7)).testFlag(Qt::ItemIsEditable));
  EXPECT_FALSE(grid()->setData(grid()->index(0, 7), "99"));
  form2.Command1->click();
  EXPECT_EQ(gridCodes(), allCodes());
  // The grid was just shown to match the table's order, so a position in allCodes is also a grid
  // row.
  EXPECT_EQ(grid()->index(allCodes().indexOf("S3"), 7).data().toString(), "7");
  // The next step works on a fresh look-up, not on the closed set.
  dialogs.clear();
  run(Reprint, "S3", "10");
  // Starts from the stored sale, 10 printed and 3 in stock; the reprint of 10 makes 20 and 13,
  // with sold and value untouched.
  EXPECT_EQ(countsOf("S3"), std::vector<Counts>{(Counts{20, 120, 7, 13, 840})});
  EXPECT_EQ(boxes().size(), 2);
}

}  // namespace
}  // namespace publisher::testing

namespace publisher::testing {
namespace {

// Two desks sell the last copies at the same moment: the second desk's sale
// runs between the first one's stock check and its write.
TEST_F(StockTest, TwoSalesOfTheLastCopiesSellThemOnce) {
  const deskset::testing::ShortLockWait wait;
  // A second desk over the same file, with its own dialogs and screens, stands in for another
  // running program.
  Desk other(db.path());
  other.form1.show();
  other.form1.Command1->click();
  other.dialogs.clear();
  const auto sellAtTheOtherDesk = [&] {
    other.dialogs.queueInput("LOW");
    other.dialogs.queueInput("5");
    other.form2.Sell_book->trigger();
  };
  form2.Data1->setBetweenCheckAndWrite(sellAtTheOtherDesk);
  run(Sale, "LOW", "5");
  // Removes the hook so that no later step at this desk sets off the other sale.
  form2.Data1->setBetweenCheckAndWrite({});
  EXPECT_EQ(boxes(), (QStringList{"?Enter the code number|Code", quantityPrompt(Sale)}));
  // Five copies went once: 95 + 5 = 100 sold and none left. Had both sales been stored, sold would
  // be 105 and stock -5.
  EXPECT_EQ(countsOf("LOW"), (std::vector<Counts>{{100, 20, 100, 0, 2000}}));
  // The code prompt, the quantity prompt and the error box.
  ASSERT_EQ(other.dialogs.shown().size(), 3u);
  EXPECT_TRUE(other.dialogs.last()->text.startsWith("Error Occurred!\n\nAnother step is still writing"))
      << other.dialogs.last()->text.toStdString();

  // Tried again once the first sale is stored, the stock check refuses it.
  other.dialogs.clear();
  // The stock is now 0, so the same request for 5 meets the ordinary stock check and not the lock.
  sellAtTheOtherDesk();
  EXPECT_EQ(other.dialogs.last()->text, "Sorry! Check your Stock");
  EXPECT_EQ(countsOf("LOW"), (std::vector<Counts>{{100, 20, 100, 0, 2000}}));
}

}  // namespace
}  // namespace publisher::testing
