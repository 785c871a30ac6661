// Start states and the four navigation steps with their enabling table.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "design.h"
#include "fixture.h"

using finder_card::testing::ControlTest;
using finder_card::testing::EmptyTableTest;
using finder_card::testing::OneRowTest;


TEST_F(ControlTest, StartsOnTheFirstRowWithFirstAndPreviousDisabled) {
  EXPECT_EQ(shown(), "A");
  EXPECT_EQ(box(2)->text(), "Alpha");
  // The string has a place each for First, Next, Previous and Last, with a dash for a disabled
  // button.
  EXPECT_EQ(navigation(), "-N-L");
  EXPECT_TRUE(button(5)->isEnabled());
  EXPECT_TRUE(button(6)->isEnabled());
  EXPECT_TRUE(box(1)->isEnabled());
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ControlTest, NavigationStepsFollowTheirEnablingTable) {
  // The rows are A, B, C and D. "Last,Previous,Previous,Previous" goes D, C, B, A and must end in
  // the same state as a fresh start.
  const struct { const char* clicks; const char* shown; const char* navigation; } cases[] = {
      {"Next", "B", "FNPL"},
      {"Next,Next", "C", "FNPL"},
      {"Next,Next,Next", "D", "F-P-"},  // Next onto the last row
      {"Last", "D", "F-P-"},
      {"Last,Previous", "C", "FNPL"},
      {"Next,Previous", "A", "-N-L"},  // Previous onto the first row
      {"Last,Previous,Previous,Previous", "A", "-N-L"},
      {"Last,First", "A", "-N-L"},
      {"Next,Next,First,Next", "B", "FNPL"},
  };
  for (const auto& c : cases) {
    // A new control for each case, so every list of clicks starts from row A.
    control = startControl(dialogs);
    click(c.clicks);
    EXPECT_EQ(shown(), c.shown) << c.clicks;
    EXPECT_EQ(navigation(), c.navigation) << c.clicks;
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ControlTest, NextAtTheLastRowStaysThereWhenItWasLeftEnabled) {
  // Delete leaves the buttons as they were, so Next can still be pressed at the end.
  click("Last,Previous");
  // The clicks before this leave the control on C with all four buttons on. Deleting C moves it to
  // D, the last row, with the buttons unchanged.
  clickDelete(finder_card::testing::kPassword);
  ASSERT_EQ(shown(), "D");
  EXPECT_EQ(navigation(), "FNPL");
  click("Next");
  EXPECT_EQ(shown(), "D");
  // The row stays, but this press brings the buttons in line with the last row.
  EXPECT_EQ(navigation(), "F-P-");
}

// The only row is both first and last, so the buttons follow the step just made: Next gives the
// last-row state, Previous the first-row state.
TEST_F(OneRowTest, NextAndPreviousStayOnTheOnlyRow) {
  EXPECT_EQ(navigation(), "-N-L");
  click("Next");
  EXPECT_EQ(shown(), "Only");
  EXPECT_EQ(navigation(), "F-P-");
  click("Previous");
  EXPECT_EQ(shown(), "Only");
  EXPECT_EQ(navigation(), "-N-L");
}

TEST_F(EmptyTableTest, ShowsEmptyDisabledBoxesAndOnlyAdd) {
  EXPECT_EQ(shown(), "");
  EXPECT_FALSE(box(1)->isEnabled());
  EXPECT_FALSE(box(2)->isEnabled());
  // With no row to move to or delete, only Add is left on.
  EXPECT_EQ(navigation(), "----");
  EXPECT_FALSE(button(6)->isEnabled());
  EXPECT_TRUE(button(5)->isEnabled());
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ControlTest, TabAndSpacePressTheButtons) {
  control->activateWindow();
  // Key presses go to the focus widget, which is null until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(control.get()));
  box(1)->setFocus();
  // Text2, then Next: the disabled First is passed over.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), button(2));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(shown(), "B");
  // Focus stays on Next, so Space steps again: A to B above, then C and D here.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  EXPECT_EQ(shown(), "D");
  EXPECT_EQ(navigation(), "F-P-");
}

TEST_F(ControlTest, LayoutTabOrderAndFontsAreAsDesigned) {
  EXPECT_EQ(control->size(), QSize(364, 257));  // 5460 x 3855 twips
  // Design units, turned into pixels for the comparison: a left edge of 1560 twips becomes 104.
  const struct { const char* name; QRect twips; } placed[] = {
      {"Text1", {1560, 840, 2655, 495}},  {"Text2", {1560, 1560, 3615, 495}},
      {"Command1", {360, 2520, 1215, 495}}, {"Command2", {1560, 2520, 1215, 495}},
      {"Command5", {2760, 2520, 1215, 495}}, {"Command3", {360, 3000, 1215, 495}},
      {"Command4", {1560, 3000, 1215, 495}}, {"Command6", {2760, 3000, 1215, 495}},
  };
  for (const auto& p : placed)
    EXPECT_EQ(control->findChild<QWidget*>(p.name)->geometry(), deskset::twipsToPixels(p.twips)) << p.name;
  const struct { const char* name; const char* caption; QPoint twips; double points; } labels[] = {
      {"Label1", "Discovery Information", {1080, 240}, 13.5},
      {"Label2", "Name", {240, 840}, 12},
      {"Label3", "Discovery", {240, 1440}, 12},
  };
  for (const auto& l : labels) {
    auto* label = control->findChild<QLabel*>(l.name);
    EXPECT_EQ(label->text(), l.caption);
    EXPECT_EQ(label->pos(), QPoint(deskset::twipsToPixels(l.twips.x()), deskset::twipsToPixels(l.twips.y())));
    EXPECT_TRUE(label->font().bold());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), l.points);
    EXPECT_EQ(label->size(), label->sizeHint()) << l.name;  // sized to its text
  }
  EXPECT_EQ(control->findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  // The buddy sends the label's shortcut focus to the first box.
  EXPECT_EQ(control->findChild<QLabel*>("Label2")->buddy(), box(1));
  EXPECT_EQ(box(2)->accessibleName(), "Discovery");
  const QStringList captions{"&First", "&Next", "&Previous", "&Last", "&Add", "&Delete"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(button(i + 1)->text(), captions[i]);

  QStringList order;
  // The focus chain is a ring that also holds widgets Tab does not stop at, so those are filtered
  // out by policy. Disabled buttons still count, which is why Command1 is listed. With too few
  // stops the walk goes round again and the names repeat, so the comparison fails.
  for (QWidget* w = box(1); order.size() < 8; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
  EXPECT_EQ(order, QStringList({"Text1", "Text2", "Command1", "Command2", "Command3", "Command4",
                                "Command5", "Command6"}));
}

namespace {

class ManyRowsTest : public ControlTest {
 protected:
  // Each row's first field is its own number, so shown() tells the position directly.
  static QVector<QStringList> rows(int n) {
    QVector<QStringList> out;
    for (int i = 1; i <= n; ++i) out.append({QString::number(i), "x"});
    return out;
  }
  explicit ManyRowsTest(int n) : ControlTest(rows(n)) {}
};

// One row more than a signed 16-bit number can count.
class Rows32768Test : public ManyRowsTest {
 protected:
  Rows32768Test() : ManyRowsTest(32768) {}
};

class Rows32767Test : public ManyRowsTest {
 protected:
  Rows32767Test() : ManyRowsTest(32767) {}
};

}  // namespace

TEST_F(Rows32768Test, NextPastThe16BitCountKeepsTheRightPositionAndEnds) {
  // The path is 32768, 32767, 32766, then 32767 again. One row is still ahead, so Next must stay
  // on.
  click("Last,Previous,Previous,Next");
  EXPECT_EQ(shown(), "32767");
  EXPECT_EQ(navigation(), "FNPL");  // not taken for the last row
  click("Next");
  EXPECT_EQ(shown(), "32768");
  EXPECT_EQ(navigation(), "F-P-");
  EXPECT_TRUE(dialogs.shown().empty());
}

// Here 32767 is both the row count and the largest signed 16-bit number, so the same position must
// now count as the last row.
TEST_F(Rows32767Test, NextOntoRow32767IsTheLastRow) {
  click("Last,Previous,Next");
  EXPECT_EQ(shown(), "32767");
  EXPECT_EQ(navigation(), "F-P-");
}
