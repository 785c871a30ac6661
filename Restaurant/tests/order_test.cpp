// Welcome, food selection and order screens.
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "foodmenu.h"
#include "menu_fixture.h"

using namespace menu;
using namespace menu::testing;

namespace {

// The caption sits under a different property in each widget class, so the casts are tried in
// turn: text for buttons (radio buttons included) and labels, title for group boxes. Another kind
// of widget gives a marker that equals no caption in the table, so the comparison fails with a
// readable message.
QString captionOf(QWidget* w) {
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
  return "<no caption>";
}

}  // namespace

// Controls are looked up by object name below their screen, so the object names are checked along
// with the captions: renaming a control fails its row.
TEST_F(MenuTest, ScreensCarryTheirCaptionsAndTooltips) {
  struct Case {
    QWidget* screen;
    const char* control;
    const char* caption;
    const char* tooltip;
  };
  // Captions are compared with their ampersands, because text() returns the shortcut marker as
  // part of the string. An empty tooltip column is a check too: a tooltip on that control would
  // fail the row.
  const Case cases[] = {
      {f1(), "Label1", "Hotel Saffron Welcomes you", ""},
      {f1(), "Label2",
       "We welcome your suggestion,it is very important for us. Drop your suggestions in the coll. box.", ""},
      {f1(), "Command2", "&Start", ""},
      {f1(), "Command3", "&End", ""},
      {f2(), "Label1", "Click on the Item, you want to have from the list and then click on Add.", ""},
      {f2(), "Frame1", "Please select your option", ""},
      {f2(), "Option1", "Breakfast", ""},
      {f2(), "Option2", "Lunch", ""},
      {f2(), "Option3", "Dinner", ""},
      {f2(), "Label2", "List of Foods available", ""},
      {f2(), "Label3", "Cost in Rs.", ""},
      {f2(), "Command1", "&Add", "Add Item"},
      {f2(), "Command2", "&End", "End"},
      {f3(), "Label2", "Select the item from the food list and mention the quantity.", ""},
      {f3(), "Label1", "Your Food List", ""},
      {f3(), "Label3", "Each Item Cost", ""},
      {f3(), "Label4", "Total Cost", ""},
      {f3(), "Label5", "Total Bill", ""},
      {f3(), "Command2", "&Your Bill", "Check Bill"},
      {f3(), "Command1", "&Return", "Back"},
      {f3(), "Command3", "&End", "End"},
      {f4(), "Label2", "We charge 10% extra as tax.", ""},
      {f4(), "Label1", "Food Bill", ""},
      {f4(), "Command2", "&Add Transaction", "Adds new transaction"},
      {f4(), "Command3", "&Check Transaction", "Check transaction"},
      {f4(), "Command1", "&Return", "Back"},
      {f4(), "Command4", "&Print Bill", "Print Bill"},
      {f4(), "Command5", "&End", "End"},
      {f5(), "Label1", "Check the total transaction from the list", ""},
      {f5(), "Command1", "&Return", "Back"},
      {f5(), "Command2", "Remove &Item", "Delete Item"},
      {f5(), "Command3", "Refr&esh", "Refresh data"},
      {f5(), "Command4", "&Save", "Save Transaction"},
      {f5(), "Command5", "&End", "End"},
      {f6(), "Label1", "Hotel Saffron", ""},
      {f6(), "Label2", "Mr/Mrs", ""},
      {f6(), "Label3", "", ""},
      {f6(), "Label4", "", ""},
      {f6(), "Command1", "&Print", "Print Bill"},
      {f6(), "Command2", "&Return", "Back"},
      {f6(), "Command3", "&End", "End"},
  };
  for (const Case& c : cases) {
    auto* w = c.screen->findChild<QWidget*>(c.control);
    // A missing control ends the test here, since the next lines use the pointer. The caption and
    // tooltip checks only record a failure, so one run reports every wrong text up to that point.
    ASSERT_NE(w, nullptr) << c.screen->objectName().toStdString() << "." << c.control;
    EXPECT_EQ(captionOf(w), c.caption) << c.screen->objectName().toStdString() << "." << c.control;
    EXPECT_EQ(w->toolTip(), c.tooltip) << c.screen->objectName().toStdString() << "." << c.control;
  }
  const struct { QWidget* screen; const char* name; const char* title; } screens[] = {
      {f1(), "Form1", "Saffron"}, {f2(), "Form2", "Saffron"},           {f3(), "Form3", "Saffron"},
      {f4(), "Form4", "Saffron"}, {f5(), "Form5", "Total Transaction"}, {f6(), "Form6", "Bill Print"},
  };
  for (const auto& s : screens) {
    EXPECT_EQ(s.screen->objectName(), s.name);
    EXPECT_EQ(s.screen->windowTitle(), s.title) << s.name;
  }
  // After start only the welcome screen may be showing. The casts bring the different form
  // pointers to one type, which the braced list needs.
  EXPECT_TRUE(f1()->isVisible());
  for (QWidget* w : {(QWidget*)f2(), (QWidget*)f3(), (QWidget*)f4(), (QWidget*)f5(), (QWidget*)f6()})
    EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

TEST_F(MenuTest, EachMealListsItsFiveFoodsInMenuOrder) {
  const struct { QAbstractButton* option; QStringList foods; } meals[] = {
      {f2()->Option1, {"Sandwich", "Fruit Juice", "Tea", "Coffee", "Samosa"}},
      {f2()->Option2, {"Fish Curry", "Fried Rice", "Plain Rice", "Chicken Curry", "Mutton Masala"}},
      {f2()->Option3, {"Tandori Chicken", "Roti", "Chilly Chicken", "Chicken Soup", "Mutton Khasa"}},
  };
  f1()->Command2->click();
  // No meal is chosen in advance, so the food list stays empty until the first option is clicked.
  EXPECT_FALSE(f2()->Option1->isChecked() || f2()->Option2->isChecked() || f2()->Option3->isChecked());
  EXPECT_EQ(f2()->List1->count(), 0);
  // The options are clicked one after another on the same screen, so the exact comparison also
  // shows that a new meal replaces the previous list instead of adding to it.
  for (const auto& m : meals) {
    m.option->click();
    EXPECT_EQ(lines(f2()->List1), m.foods) << m.option->text().toStdString();
  }
  // Clicking the chosen meal again lists it once, not twice.
  f2()->Option3->click();
  EXPECT_EQ(f2()->List1->count(), 5);
}

// Picks all the foods of the three meals in one run, checking the price box after each click. The
// order screen is never opened here, yet its list must hold the picks in the order they were made.
TEST_F(MenuTest, PricesFollowTheMenu) {
  const struct { const char* food; const char* price; } cases[] = {
      {"Sandwich", "20"},        {"Fruit Juice", "25"},    {"Tea", "5"},          {"Coffee", "8"},
      {"Samosa", "10"},          {"Fish Curry", "35"},     {"Fried Rice", "30"},  {"Plain Rice", "25"},
      {"Chicken Curry", "45"},   {"Mutton Masala", "45"},  {"Tandori Chicken", "65"}, {"Roti", "15"},
      {"Chilly Chicken", "50"},  {"Chicken Soup", "35"},   {"Mutton Khasa", "45"},
  };
  f1()->Command2->click();
  QStringList picked;
  for (QAbstractButton* meal : {f2()->Option1, f2()->Option2, f2()->Option3}) {
    meal->click();
    for (const auto& c : cases) {
      const int row = rowOf(f2()->List1, c.food);
      // Each meal lists five of the fifteen foods, and rowOf gives -1 for the other ten, which are
      // passed over until their own meal comes up.
      if (row < 0) continue;
      clickLine(f2()->List1, row);
      EXPECT_EQ(f2()->Text1->text(), c.price) << c.food;
      picked << c.food;
    }
  }
  // The skip in the loop would hide a food that no meal lists, so the count proves that every row
  // of the table was found and priced once.
  EXPECT_EQ(picked.size(), 15);
  EXPECT_EQ(lines(f3()->List1), picked);
  EXPECT_EQ(findFood("tea"), nullptr);  // names are compared exactly
  EXPECT_EQ(findFood("Tea "), nullptr);
}

// Equal lines are separate orders. rowOf takes the first match, so each pricing removes one Tea: 2
// x 5 gives a total of 10, then 1 x 5 brings it to 15 and empties the list.
TEST_F(MenuTest, PickingTeaTwiceListsItTwice) {
  orderFoods(f2()->Option1, {"Tea", "Tea"});
  EXPECT_EQ(f2()->Text1->text(), "5");
  EXPECT_EQ(lines(f3()->List1), QStringList({"Tea", "Tea"}));
  price("Tea", "2");
  EXPECT_EQ(lines(f3()->List1), QStringList({"Tea"}));
  EXPECT_EQ(f3()->Text3->text(), "10");
  price("Tea", "1");
  EXPECT_TRUE(lines(f3()->List1).isEmpty());
  EXPECT_EQ(f3()->Text3->text(), "15");
}

// Moving the current line picks a food just as a click does. The first Down lands on Sandwich and
// the fifth on Samosa at 10. Up then goes back to Coffee at 8 and orders it again, which makes six
// lines from five foods.
TEST_F(MenuTest, ArrowKeysPickEveryFoodPassed) {
  f1()->Command2->click();
  f2()->Option1->click();
  for (int i = 0; i < 5; ++i) QTest::keyClick(f2()->List1, Qt::Key_Down);
  EXPECT_EQ(lines(f3()->List1), QStringList({"Sandwich", "Fruit Juice", "Tea", "Coffee", "Samosa"}));
  EXPECT_EQ(f2()->Text1->text(), "10");
  QTest::keyClick(f2()->List1, Qt::Key_Up);
  EXPECT_EQ(f2()->Text1->text(), "8");
  EXPECT_EQ(f3()->List1->count(), 6);
}

TEST_F(MenuTest, TheFirstArrowAfterTabbingInPicksTheFramedLine) {
  f1()->Command2->click();
  f2()->Option2->click();
  QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(f2()->List1, &tabIn);
  QTest::keyClick(f2()->List1, Qt::Key_Down);
  EXPECT_EQ(lines(f3()->List1), QStringList({"Fish Curry"}));
  EXPECT_EQ(f2()->Text1->text(), "35");
}

// Changing the meal swaps only the list of foods. The price box keeps Samosa's 10 until another
// food is picked, and the order keeps its line.
TEST_F(MenuTest, LunchAfterBreakfastLeavesTheOrderAndPriceAlone) {
  orderFoods(f2()->Option1, {"Samosa"});
  f3()->Command1->click();
  f2()->Option2->click();
  EXPECT_EQ(lines(f2()->List1),
            QStringList({"Fish Curry", "Fried Rice", "Plain Rice", "Chicken Curry", "Mutton Masala"}));
  EXPECT_EQ(f2()->Text1->text(), "10");
  EXPECT_EQ(lines(f3()->List1), QStringList({"Samosa"}));
}

// An accepted quantity sets the line cost to quantity x price, adds it to the total and removes
// the line. A refused or cancelled one leaves the cost, the total and the line as they were and
// shows an error box.
TEST_F(MenuTest, PricingALineUnderEveryQuantity) {
  struct Case {
    std::optional<QString> quantity;  // nullopt: Cancel
    const char* lineCost;
    const char* total;
    bool priced;
  };
  // Tea costs 5 and the total starts at 20, so 1.5 gives 7.5 and 27.5, and -1 gives -5 and 15.
  // Zero and negative quantities count as priced, and spaces around the number are accepted. Text
  // after the number is not, and neither is 1e400, which is larger than a double can hold.
  const Case cases[] = {
      {"2", "10", "30", true},    {"1.5", "7.5", "27.5", true}, {"0", "0", "20", true},
      {"-1", "-5", "15", true},   {" 3 ", "15", "35", true},    {"", "99", "20", false},
      {std::nullopt, "99", "20", false}, {"abc", "99", "20", false}, {"2x", "99", "20", false},
      {"1e400", "99", "20", false},
  };
  for (const Case& c : cases) {
    const std::string label = c.quantity ? c.quantity->toStdString() : "<cancel>";
    // A fresh program for each case gives back the Tea line that pricing removes and an empty
    // record of dialogs, on which the count of boxes below depends.
    restart();
    orderFoods(f2()->Option1, {"Tea"});
    // The starting values differ from Tea's own: 45 must turn into 5, 99 shows whether the line
    // cost was touched, and 20 shows that the total is added to and not replaced.
    f3()->Text1->setText("45");
    f3()->Text2->setText("99");
    f3()->Text3->setText("20");
    price("Tea", c.quantity);
    // The price changes to 5 in the refused cases as well, so it does not depend on the answer to
    // the prompt.
    EXPECT_EQ(f3()->Text1->text(), "5") << label;
    EXPECT_EQ(f3()->Text2->text(), c.lineCost) << label;
    EXPECT_EQ(f3()->Text3->text(), c.total) << label;
    EXPECT_EQ(lines(f3()->List1), c.priced ? QStringList() : QStringList({"Tea"})) << label;
    // One box is the quantity prompt alone, two are the prompt followed by the error. The
    // assertion also guards the indexing just below.
    ASSERT_EQ(dialogs->shown().size(), c.priced ? 1u : 2u) << label;
    EXPECT_EQ(dialogs->shown()[0].text, "Please enter the quantity");
    EXPECT_EQ(dialogs->shown()[0].title, "Quantity");
    if (!c.priced) {
      EXPECT_EQ(dialogs->last()->text, "Error occurred! Try again") << label;
      EXPECT_EQ(dialogs->last()->style, 48);
      EXPECT_EQ(dialogs->last()->title, "Error");
    }
  }
}

// Reaching a line by key opens the same prompt as a click, so the answer has to be queued before
// the key is pressed.
TEST_F(MenuTest, ArrowKeysInTheOrderListPriceEachLineReached) {
  orderFoods(f2()->Option1, {"Tea", "Coffee"});
  dialogs->queueInput("1");
  QTest::keyClick(f3()->List1, Qt::Key_Down);  // Tea
  EXPECT_EQ(lines(f3()->List1), QStringList({"Coffee"}));
  EXPECT_EQ(f3()->List1->listIndex(), -1);  // removing the line starts no other pricing
  dialogs->queueInput("2");
  QTest::keyClick(f3()->List1, Qt::Key_Down);  // Coffee
  EXPECT_TRUE(lines(f3()->List1).isEmpty());
  // Tea adds 1 x 5 and Coffee 2 x 8, together 21. With no answer left in the queue, both prompts
  // were really shown.
  EXPECT_EQ(f3()->Text3->text(), "21");
  EXPECT_EQ(dialogs->unanswered(), 0);
}

// The total box can be edited, and both of its readers stop at the first character that is not
// part of the number. Pricing makes 12 + 2 x 5 = 22, and the bill takes 12, shown with 10% tax as
// 13.2.
TEST_F(MenuTest, AHandTypedTotalIsReadByItsLeadingNumber) {
  orderFoods(f2()->Option1, {"Tea"});
  f3()->Text3->setText("12abc");
  price("Tea", "2");
  EXPECT_EQ(f3()->Text3->text(), "22");
  billFor("12abc");
  EXPECT_EQ(billAmount(), 12);
  EXPECT_EQ(f4()->Text1->text(), "13.2");
}

// A half goes to the even neighbour: 22.5 becomes 22, 23.5 becomes 24 and -2.5 becomes -2. An
// empty total counts as 0. The range applies to the rounded value, so -32768.5 is still accepted
// as -32768.
TEST_F(MenuTest, YourBillRoundsTheTotalHalfToEven) {
  const struct { const char* total; int amount; } cases[] = {
      {"22.5", 22}, {"23.5", 24}, {"", 0}, {"-0.5", 0}, {"-2.5", -2},
      {"32767.4", 32767}, {"-32768.5", -32768}, {"100", 100},
  };
  for (const auto& c : cases) {
    restart();
    orderFoods(f2()->Option1, {"Tea"});
    billFor(c.total);
    EXPECT_EQ(billAmount(), c.amount) << c.total;
    EXPECT_TRUE(f4()->isVisible()) << c.total;
    EXPECT_FALSE(f3()->isVisible()) << c.total;
    // Your Bill clears nothing.
    EXPECT_EQ(f3()->Text3->text(), c.total);
    EXPECT_EQ(lines(f3()->List1), QStringList({"Tea"}));
  }
}

TEST_F(MenuTest, ATotalOutsideTheBillRangeIsRefused) {
  // A 1 followed by 320 zeros is too large for a double even though it is written without an
  // exponent.
  const QString pastADouble = "1" + QString(320, u'0');
  // The first two values lie just outside: 32767.5 rounds to the even 32768, one above the top,
  // and -32769 is one below the bottom.
  for (const QString& total : {QString("32767.5"), QString("-32769"), QString("1e10"), QString("1e400"),
                               QString("-1e400"), pastADouble}) {
    restart();
    orderFoods(f2()->Option1, {});
    // The 7 is a mark: finding it afterwards proves that a refused total leaves the earlier bill
    // amount alone.
    program->module1().BillAmount = 7;
    billFor(total);
    SCOPED_TRACE(total.toStdString());
    EXPECT_EQ(billAmount(), 7);
    EXPECT_TRUE(f3()->isVisible());
    EXPECT_FALSE(f4()->isVisible());
    ASSERT_NE(dialogs->last(), nullptr);
    // The message repeats the total exactly as it was typed, not as a converted number, which
    // matters for values that no double can hold.
    EXPECT_EQ(dialogs->last()->text, QString("The total %1 lies outside the range of a bill, "
                                             "which is -32768 to 32767.").arg(total));
    EXPECT_EQ(dialogs->last()->title, "Error");
    EXPECT_EQ(billFile(), "<missing>");
  }
}

// The tax is worked out for the bill screen only and does not flow back into the total. Tea makes
// 10, billed as 11. After Return, Sandwich adds 20 to the 10 and not to the 11, so the total is 30
// and the bill 33.
TEST_F(MenuTest, PricingGoesOnIntoTheSameTotalAfterTheBill) {
  orderFoods(f2()->Option1, {"Tea", "Sandwich"});
  price("Tea", "2");
  f3()->Command2->click();
  EXPECT_EQ(f4()->Text1->text(), "11");
  f4()->Command1->click();
  EXPECT_TRUE(f3()->isVisible());
  price("Sandwich", "1");
  EXPECT_EQ(f3()->Text3->text(), "30");
  f3()->Command2->click();
  EXPECT_EQ(billAmount(), 30);
  EXPECT_EQ(f4()->Text1->text(), "33");
}

// Moving between screens hides and shows them without resetting them. Adding again without a new
// pick orders nothing, because the click on a food is what puts it in the order. Coffee therefore
// remains alone, beside Tea's price of 5 and its cost of 3 x 5 = 15.
TEST_F(MenuTest, ReturnsShowTheScreensAsTheyWereLeft) {
  orderFoods(f2()->Option1, {"Coffee", "Tea"});
  price("Tea", "3");
  f3()->Command1->click();
  EXPECT_TRUE(f2()->isVisible());
  EXPECT_FALSE(f3()->isVisible());
  EXPECT_TRUE(f2()->Option1->isChecked());
  EXPECT_EQ(f2()->List1->count(), 5);
  EXPECT_EQ(f2()->Text1->text(), "5");
  f2()->Command1->click();
  EXPECT_EQ(lines(f3()->List1), QStringList({"Coffee"}));
  EXPECT_EQ(f3()->Text1->text(), "5");
  EXPECT_EQ(f3()->Text2->text(), "15");
  EXPECT_EQ(f3()->Text3->text(), "15");
}
