// The learning game's five screens, driven offscreen with scripted boxes and
// hand-driven time.
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include "design.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "scripted_dialogs.h"
#include "screens.h"
#include "tables.h"
#include "widget_input.h"

using namespace tallytots;
using deskset::forms::ManualTicks;
using deskset::forms::TickSource;
using deskset::testing::ScriptedDialogs;

namespace {

// Shared fixture: each test gets its own manual clock, scripted message boxes and a Program with
// the five screens registered by name. A test opens one screen, acts on its widgets through QTest,
// and then reads the widgets, the recorded boxes or which screen is visible. The members are
// destroyed in reverse order, so program and its screens go before the dialogs and ticks they use.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manual clock goes in before any screen is opened, so the puzzle's timer runs on
    // ticks.advance() and not on real time.
    TickSource::install(&ticks);
    program.registerScreen<Form1>(QStringLiteral("Form1"));
    program.registerScreen<Form2>(QStringLiteral("Form2"));
    program.registerScreen<Form3>(QStringLiteral("Form3"));
    program.registerScreen<Form4>(QStringLiteral("Form4"));
    program.registerScreen<Form5>(QStringLiteral("Form5"));
  }
  // Takes the clock out again while ticks still exists, so that no pointer to a destroyed member
  // stays installed for the next test.
  void TearDown() override { TickSource::install(nullptr); }

  template <class S>
  S* open(const char* name) {
    // Shows the screen by name and waits until its window is active, because focus checks and key
    // presses depend on the active window. The wait is an EXPECT since ASSERT macros cannot be
    // used in a function that returns a value.
    program.show(QString::fromLatin1(name));
    auto* s = program.screenAs<S>(QString::fromLatin1(name));
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
    return s;
  }
  // The screen a step moved on to, made the active window as the window
  // system makes it.
  template <class S>
  S* movedTo(const char* name) {
    // Unlike open(), this does not call show(): the screen must already be visible through the
    // step under test, otherwise the first check fails.
    auto* s = program.screenAs<S>(QString::fromLatin1(name));
    EXPECT_TRUE(s->isVisible()) << name;
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
    return s;
  }
  bool showing(const char* name) const {
    // A screen that does not exist yet gives null here and counts as not showing, so a test may
    // ask about a screen the game has not reached.
    const auto* s = program.existing(QString::fromLatin1(name));
    return s && s->isVisible();
  }
  static QRect twips(QRect r) { return deskset::twipsToPixels(r); }

  ManualTicks ticks;
  ScriptedDialogs dialogs{QStringLiteral("tallytots")};
  deskset::forms::Program program{QStringLiteral("tallytots"), dialogs};
};

// The arrow must both hide the title and show the next screen; checking one of the two would miss
// two windows standing open together.
TEST_F(GameTest, TheTitleArrowLeadsToTheCountingScreen) {
  auto* f1 = open<Form1>("Form1");
  EXPECT_EQ(f1->windowTitle(), QStringLiteral("Play Patch"));
  QTest::mouseClick(f1->Image11, Qt::LeftButton);
  EXPECT_FALSE(f1->isVisible());
  EXPECT_TRUE(showing("Form2"));
  EXPECT_EQ(program.existing(QStringLiteral("Form2"))->windowTitle(), QStringLiteral("Number Nook"));
}

TEST_F(GameTest, TheCountingScreenPutsTheFocusInTheBox) {
  auto* f2 = open<Form2>("Form2");
  EXPECT_EQ(QApplication::focusWidget(), f2->Text1);
  EXPECT_EQ(f2->Image1.size(), 16);
  // The last entry of kButterflies, {3840, 6960} twips, at 15 twips to the pixel gives 3840 / 15 =
  // 256 and 6960 / 15 = 464.
  EXPECT_EQ(f2->Image1[15]->geometry().topLeft(), QPoint(256, 464));
}

// One entry in the counting box with the message it must bring and whether the game goes on. A
// wrong number also goes on, so movesOn does not mean that the answer was right.
struct CountCase {
  const char* typed;
  const char* shown;  // the box's text
  bool movesOn;
};

class CountTest : public GameTest, public ::testing::WithParamInterface<CountCase> {};

// Runs once for each CountCase. The typed text must still be in the box afterwards, whichever way
// the check went.
TEST_P(CountTest, TheArrowChecksTheCount) {
  auto* f2 = open<Form2>("Form2");
  QTest::keyClicks(f2->Text1, QString::fromLatin1(GetParam().typed));
  QTest::mouseClick(f2->Image2, Qt::LeftButton);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.last()->text, QString::fromLatin1(GetParam().shown));
  EXPECT_EQ(dialogs.last()->style, 48);
  // The title follows movesOn and not the correctness: "15" is a wrong answer but still titled
  // "Answer", while "Error" belongs to entries that give no usable number.
  EXPECT_EQ(dialogs.last()->title, GetParam().movesOn ? QStringLiteral("Answer") : QStringLiteral("Error"));
  // Together with the next check this demands that exactly one of the two screens is visible.
  EXPECT_EQ(showing("Form3"), GetParam().movesOn);
  EXPECT_EQ(f2->isVisible(), !GetParam().movesOn);
  EXPECT_EQ(f2->Text1->text(), QString::fromLatin1(GetParam().typed));
}

// The first three show that the entry is compared as a number, with blanks around it allowed. "15"
// is wrong but leads on. The last three stay on the screen: nothing typed, no number, and a number
// beyond the range of a double.
INSTANTIATE_TEST_SUITE_P(Game, CountTest,
                         ::testing::Values(CountCase{"16", "Correct Answer!", true},
                                           CountCase{"16.0", "Correct Answer!", true},
                                           CountCase{" 16 ", "Correct Answer!", true},
                                           CountCase{"15", "Wrong Answer!", true},
                                           CountCase{"", "Error Occurred", false},
                                           CountCase{"abc", "Error Occurred", false},
                                           CountCase{"1e999", "Error Occurred", false}));

TEST_F(GameTest, ACorrectedCountThenLeadsOn) {
  auto* f2 = open<Form2>("Form2");
  QTest::keyClicks(f2->Text1, QStringLiteral("sixteen"));
  QTest::mouseClick(f2->Image2, Qt::LeftButton);
  // setText replaces the entry. Typing would add to "sixteen", which the failed check leaves in
  // the box.
  f2->Text1->setText(QStringLiteral("16"));
  QTest::mouseClick(f2->Image2, Qt::LeftButton);
  EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Error Occurred"), QStringLiteral("Correct Answer!")}));
  EXPECT_TRUE(showing("Form3"));
}

// Walks the clock across the reveal: after 5000 ms five ticks have passed and the whole picture
// still stands; the sixth, at 6000 ms, swaps it for the nine pieces.
TEST_F(GameTest, ThePiecesAppearOnTheSixthTickAndTheTimerStops) {
  auto* f3 = open<Form3>("Form3");
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Observe the picture carefully"));
  EXPECT_EQ(f3->RevealDelay, 6.0);
  ticks.advance(5000);
  EXPECT_TRUE(f3->Image1->isVisible());
  EXPECT_FALSE(f3->pieces[0]->isVisible());
  ticks.advance(1000);
  EXPECT_FALSE(f3->Image1->isVisible());
  for (Image* piece : std::as_const(f3->pieces)) EXPECT_TRUE(piece->isVisible());
  EXPECT_TRUE(f3->Label1->text().startsWith(QStringLiteral("Now identify the parts")));
  EXPECT_FALSE(f3->Timer1->isEnabled());
  // Pieces must first stand at their reveal places, not at their targets. Piece 2 is checked as
  // well as piece 0 so that a mix-up in the order of kPieces shows.
  EXPECT_EQ(f3->pieces[0]->geometry(), twips({120, 1440, 3060, 2205}));
  EXPECT_EQ(f3->pieces[2]->geometry(), twips({8640, 600, 1800, 1005}));
  // Another minute would add sixty ticks if the timer still ran; a count that stays at 6 proves it
  // stopped.
  ticks.advance(60000);
  EXPECT_EQ(f3->TickCount, 6);
}

// Needs the six ticks first, as the pieces are hidden and cannot be clicked before the reveal.
TEST_F(GameTest, RightPiecesGoToTheirPlacesAndDecoysBeep) {
  auto* f3 = open<Form3>("Form3");
  ticks.advance(6000);
  QTest::mouseClick(f3->pieces[0], Qt::LeftButton);
  EXPECT_EQ(f3->pieces[0]->geometry(), twips({400, 2600, 3060, 2205}));
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Correct"));
  // The label is emptied so that the second "Correct" can come only from the second click. A piece
  // already in place stays there and is praised again.
  f3->Label1->clear();
  QTest::mouseClick(f3->pieces[0], Qt::LeftButton);
  EXPECT_EQ(f3->pieces[0]->geometry(), twips({400, 2600, 3060, 2205}));
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Correct"));

  // The place is noted before the click. A decoy's target in kPieces is the default point (0, 0),
  // so treating it like a right piece would move it to the corner and fail the comparison below.
  const QRect decoy = f3->pieces[6]->geometry();
  QTest::mouseClick(f3->pieces[6], Qt::LeftButton);
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Wrong! Try agian"));
  EXPECT_EQ(f3->pieces[6]->geometry(), decoy);
  // A wrong click must not block the pieces that follow.
  QTest::mouseClick(f3->pieces[3], Qt::LeftButton);
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Correct"));
}

// Leaves the puzzle after two of the six ticks and lets the other four pass while it is hidden.
TEST_F(GameTest, ThePuzzleArrowWorksBeforeTheReveal) {
  auto* f3 = open<Form3>("Form3");
  ticks.advance(2000);
  QTest::mouseClick(f3->Image11, Qt::LeftButton);
  EXPECT_TRUE(showing("Form4"));
  EXPECT_FALSE(f3->isVisible());
  // The reveal still comes, unseen, and nothing else follows from it.
  ticks.advance(4000);
  // A stopped timer shows that the reveal did run on the hidden screen; the next two checks show
  // that it neither brought that screen back nor opened a box.
  EXPECT_FALSE(f3->Timer1->isEnabled());
  EXPECT_TRUE(showing("Form4"));
  EXPECT_TRUE(dialogs.shown().empty());
}

// The six right pieces at their target places make the drawing again, and
// what they leave uncovered is the screen's own plain background.
TEST_F(GameTest, PlacedPiecesPutTheDrawingTogetherAgain) {
  auto* f3 = open<Form3>("Form3");
  // Both sides are compared in one pixel format, starting from the picture the screen itself
  // shows.
  const QImage drawing = f3->Image1->picture().toImage().convertToFormat(QImage::Format_ARGB32);
  const QColor cyan = deskset::colorFromCode(0x00FFFF00);
  const QRect area(kAssembledAt, drawing.size());
  // The canvas reaches past the drawing's lower right corner, so a piece lying slightly too far
  // out still shows up as a difference and is not cut off. For the 482 by 316 pixels of kDrawing
  // at {24, 107} it is 525 by 442.
  QImage placed(area.bottomRight().x() + 20, area.bottomRight().y() + 20, QImage::Format_ARGB32);
  QImage whole = placed;
  placed.fill(cyan);
  whole.fill(cyan);
  {
    // The inner block ends both painters before the pixels are read.
    QPainter p(&placed);
    // The first six entries of kPieces are the right ones; the three decoys after them have no
    // target place.
    for (int i = 0; i < 6; ++i)
      p.drawPixmap(twips(QRect(kPieces[i].target, kPieces[i].size)), f3->pieces[i]->picture());
    QPainter q(&whole);
    q.drawImage(kAssembledAt, drawing);
  }
  int differing = 0;
  for (int y = 0; y < placed.height(); ++y)
    for (int x = 0; x < placed.width(); ++x) {
      const QColor a = placed.pixelColor(x, y), b = whole.pixelColor(x, y);
      // The three colour differences are added up, and a pixel counts from 25 on: 8 in each
      // channel makes 24 and passes, 9 in each makes 27 and counts. This lets slight colour shifts
      // through, while the limit below allows one differing pixel in 500.
      const int d = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
      if (d > 24) ++differing;
    }
  // Within a small tolerance: a piece's edge may fall a pixel off.
  EXPECT_LT(differing, placed.width() * placed.height() / 500);
  // The placed pieces reach up and left of where the whole drawing stood.
  EXPECT_LT(kAssembledAt.x(), twips(kDrawing).x());
  // In pixels kDrawing begins at (120, 168), against (24, 107) for the assembled picture.
  EXPECT_LT(kAssembledAt.y(), twips(kDrawing).y());
}

TEST_F(GameTest, WrongNamesAskAndRightNamesLand) {
  auto* f4 = open<Form4>("Form4");
  // Picks a name by a real mouse click in the list. The ASSERT inside leaves just this lambda, not
  // the test.
  const auto pick = [&](const char* name) {
    const auto items = f4->List1->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    const QRect r = f4->List1->visualItemRect(items.first());
    f4->List1->scrollToItem(items.first());
    // The row's rectangle is asked for again after scrolling, because scrolling moves the row
    // within the viewport.
    QTest::mouseClick(f4->List1->viewport(), Qt::LeftButton, {}, f4->List1->visualItemRect(items.first()).center());
    Q_UNUSED(r);
  };
  pick("Carrot");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.last()->text, QStringLiteral("Wrong Choice!"));
  EXPECT_EQ(dialogs.last()->style, 49);
  EXPECT_EQ(dialogs.last()->title, QStringLiteral("Wrong Choice"));
  // A wrong name must leave the eleven labels empty.
  for (Label* label : std::as_const(f4->names)) EXPECT_TRUE(label->text().isEmpty());
  // The same right name twice: the label keeps its text, and the number of boxes below stays at
  // the one from "Carrot". nameLabel() takes the number from kNames, here 8, not a position in the
  // list.
  pick("Raddish");
  pick("Raddish");
  EXPECT_EQ(f4->nameLabel(8)->text(), QStringLiteral("Raddish"));
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST_F(GameTest, ArrowKeysPickEveryNamePassed) {
  auto* f4 = open<Form4>("Form4");
  f4->List1->setFocus();
  // Making a row current is already a pick, so this line brings the first of the two boxes
  // expected below; Cabbage brings the second.
  f4->List1->setCurrentRow(0);  // "Potato", a wrong name
  for (int i = 0; i < 4; ++i) QTest::keyClick(f4->List1, Qt::Key_Down);  // Cabbage, Lemon, Berries, Brinjal
  EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Wrong Choice!"), QStringLiteral("Wrong Choice!")}));
  EXPECT_EQ(f4->nameLabel(2)->text(), QStringLiteral("Lemon"));
  EXPECT_EQ(f4->nameLabel(3)->text(), QStringLiteral("Berries"));
  EXPECT_EQ(f4->nameLabel(4)->text(), QStringLiteral("Brinjal"));
}

// Goes through the list by row, which relies on the list having the order of kNames. Of the 19
// names 11 have a label and 8 have 0, hence the two totals at the end.
TEST_F(GameTest, EveryRightNameHasItsLabelBesideItsPicture) {
  auto* f4 = open<Form4>("Form4");
  int right = 0;
  for (int i = 0; i < f4->List1->count(); ++i) {
    f4->List1->setCurrentRow(i);
    if (kNames[i].label) {
      ++right;
      EXPECT_EQ(f4->nameLabel(kNames[i].label)->text(), QString::fromLatin1(kNames[i].text));
    }
  }
  EXPECT_EQ(right, 11);
  EXPECT_EQ(dialogs.shown().size(), 8u);
}

// The name labels reach over the pictures' edges (the watermelon's rind, a
// lemon slice): every picture still shows whole, and every name in full.
TEST_F(GameTest, NamesAndPicturesDoNotHideEachOther) {
  auto* f4 = open<Form4>("Form4");
  // Gives the pictures that do not show whole, with their count of wrong pixels, as one string; a
  // failed comparison with "" then names the culprits.
  const auto hiddenPixels = [&] {
    // Grabs the client area as drawn, so it can be compared with the pictures' own pixels at their
    // positions. Only fully opaque pixels are compared, since translucent ones mix with whatever
    // lies behind them.
    const QImage shown = f4->client()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    QStringList hidden;
    for (Image* picture : std::as_const(f4->pictures)) {
      const QImage own = picture->picture().toImage().convertToFormat(QImage::Format_ARGB32);
      int differing = 0;
      for (int y = 0; y < own.height(); ++y)
        for (int x = 0; x < own.width(); ++x)
          if (qAlpha(own.pixel(x, y)) == 255 && shown.pixel(picture->pos() + QPoint(x, y)) != own.pixel(x, y))
            ++differing;
      if (differing) hidden << QStringLiteral("%1: %2").arg(picture->objectName()).arg(differing);
    }
    return hidden.join(QStringLiteral(", ")).toStdString();
  };
  // Checked once with the labels empty and once filled, which separates a fault of the layout from
  // one caused by the names' text.
  EXPECT_EQ(hiddenPixels(), "");
  // Picks the right names alone; a wrong one would open a box.
  for (int i = 0; i < f4->List1->count(); ++i)
    if (kNames[i].label) f4->List1->setCurrentRow(i);
  EXPECT_EQ(hiddenPixels(), "");
  // No picture draws over the ink of a name.
  for (Label* label : std::as_const(f4->names)) {
    ASSERT_FALSE(label->text().isEmpty());
    const QFontMetrics metrics = label->fontMetrics();
    // tightBoundingRect() measures from the baseline, with negative tops for ink above it. Adding
    // the ascent and the label's position brings the ink into the coordinates of the pictures, for
    // text that starts at the label's top left.
    const QRect ink = metrics.tightBoundingRect(label->text()).translated(label->pos() + QPoint(0, metrics.ascent()));
    for (Image* picture : std::as_const(f4->pictures)) {
      const QImage own = picture->picture().toImage().convertToFormat(QImage::Format_ARGB32);
      const QRect over = ink.intersected(picture->geometry());
      int covered = 0;
      // QRect's bottom and right are inclusive, hence <=. When ink and picture do not meet, the
      // intersection is empty and the loops do not run. Here any pixel that is not fully
      // transparent counts as covering.
      for (int y = over.top(); y <= over.bottom(); ++y)
        for (int x = over.left(); x <= over.right(); ++x)
          if (qAlpha(own.pixel(QPoint(x, y) - picture->pos())) > 0) ++covered;
      EXPECT_EQ(covered, 0) << label->text().toStdString() << " under " << picture->objectName().toStdString();
    }
  }
}

TEST_F(GameTest, ChoosingATableFillsAllTenRows) {
  auto* f5 = open<Form5>("Form5");
  EXPECT_EQ(f5->Combo1->currentText(), QStringLiteral("Learn Table"));
  f5->Combo1->setFocus();
  f5->Combo1->setCurrentIndex(6);
  // setCurrentIndex() does not send activated(), which Qt keeps for the user's choice, so the test
  // sends it. The list begins with "Two", so index 6 is the table of 6 + 2 = 8.
  emit f5->Combo1->activated(6);  // "Eight"
  EXPECT_EQ(f5->rows[0]->text(), QStringLiteral("8 x 1=8"));
  EXPECT_EQ(f5->rows[9]->text(), QStringLiteral("8 x 10=80"));
  // The key moves from index 6 to 5 and needs no signal by hand. Row 1 holds the second multiple,
  // 7 x 2 = 14.
  QTest::keyClick(f5->Combo1, Qt::Key_Up);  // through the keys: "Seven"
  EXPECT_EQ(f5->rows[1]->text(), QStringLiteral("7 x 2=14"));
  f5->Combo1->setCurrentIndex(1);
  emit f5->Combo1->activated(1);  // "Three"
  // Rows count from 0 and multiples from 1; going from "Seven" to "Three" must rewrite the ten
  // rows.
  for (int i = 1; i <= 10; ++i) EXPECT_EQ(f5->rows[i - 1]->text(), QStringLiteral("3 x %1=%2").arg(i).arg(3 * i));
}

TEST_F(GameTest, TypedTableNamesChooseNothing) {
  auto* f5 = open<Form5>("Form5");
  f5->Combo1->setFocus();
  // Selected first, so that the typed name replaces "Learn Table" and is not added to it.
  f5->Combo1->lineEdit()->selectAll();
  QTest::keyClicks(f5->Combo1->lineEdit(), QStringLiteral("Two"));
  QTest::keyClick(f5->Combo1->lineEdit(), Qt::Key_Return);
  // Return and leaving the box are both ways to finish an entry; neither may fill the rows, even
  // though "Two" is a name in the list.
  f5->Command1->setFocus();
  for (Label* row : std::as_const(f5->rows)) EXPECT_TRUE(row->text().isEmpty());
}

TEST_F(GameTest, DoneSwitchesToTheQuestionsForGood) {
  auto* f5 = open<Form5>("Form5");
  QTest::mouseClick(f5->Command1, Qt::LeftButton);
  EXPECT_EQ(f5->Label11->text(), QStringLiteral("Now answer this question"));
  EXPECT_FALSE(f5->Combo1->isVisible());
  EXPECT_FALSE(f5->rows[0]->isVisible());
  // Done hides itself along with the tables, and the arrow to the end takes its place among the
  // visible controls.
  EXPECT_FALSE(f5->Command1->isVisible());
  EXPECT_TRUE(f5->Image11->isVisible());
  for (QCheckBox* box : std::as_const(f5->boxes)) EXPECT_TRUE(box->isVisible());
  EXPECT_EQ(f5->questions[0]->text(), QStringLiteral("5 x 5 = "));
}

TEST_F(GameTest, ATickedBoxGivesItsVerdictAndClosesItsQuestion) {
  auto* f5 = open<Form5>("Form5");
  QTest::mouseClick(f5->Command1, Qt::LeftButton);
  // boxes holds three per question in one run: 0 to 2 belong to the first, 3 to 5 to the second.
  // The first question's right answer is number 1, "25", so box 0 is wrong.
  QTest::mouseClick(f5->boxes[0], Qt::LeftButton);  // "30"
  EXPECT_EQ(f5->verdicts[0]->text(), QStringLiteral("Incorrect"));
  EXPECT_TRUE(f5->boxes[0]->isChecked());
  for (int b = 0; b < 3; ++b) EXPECT_FALSE(f5->boxes[b]->isEnabled());
  QTest::mouseClick(f5->boxes[3], Qt::LeftButton);  // "72"
  EXPECT_EQ(f5->verdicts[1]->text(), QStringLiteral("Correct"));
  // Box 6 opens the third question, which must stay open and without a verdict after the first two
  // are answered.
  EXPECT_TRUE(f5->boxes[6]->isEnabled());
  EXPECT_TRUE(f5->verdicts[2]->text().isEmpty());
}

// No question needs an answer before the program can end, and no box asks about it.
TEST_F(GameTest, TheLastArrowEndsTheProgramRightAfterDone) {
  auto* f5 = open<Form5>("Form5");
  QTest::mouseClick(f5->Command1, Qt::LeftButton);
  QTest::mouseClick(f5->Image11, Qt::LeftButton);
  EXPECT_TRUE(dialogs.ended());
  EXPECT_TRUE(dialogs.shown().empty());
}

// A child who plays with the keys alone: Tab to a picture, Enter or Space on
// it, as on a button; the arrows of the list and the Space of the boxes.
TEST_F(GameTest, TheWholeGameIsPlayedByKeys) {
  const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
  // Presses Tab until the target has the focus, at most 40 times, so a picture the keys cannot
  // reach fails the test and does not hang it.
  const auto tabTo = [](QWidget* target) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), target) << target->objectName().toStdString();
  };
  auto* f1 = open<Form1>("Form1");
  tabTo(f1->Image11);
  key(Qt::Key_Return);
  auto* f2 = movedTo<Form2>("Form2");
  ASSERT_EQ(QApplication::focusWidget(), f2->Text1);
  QTest::keyClicks(f2->Text1, QStringLiteral("16"));
  tabTo(f2->Image2);
  key(Qt::Key_Space);
  EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Correct Answer!")});
  auto* f3 = movedTo<Form3>("Form3");
  // The pieces must be revealed before Tab can reach them; a hidden widget takes no focus.
  ticks.advance(6000);
  tabTo(f3->pieces[2]);
  key(Qt::Key_Return);
  EXPECT_EQ(f3->pieces[2]->geometry(), twips({4100, 1600, 1800, 1005}));
  EXPECT_EQ(f3->Label1->text(), QStringLiteral("Correct"));
  tabTo(f3->Image11);
  key(Qt::Key_Return);
  auto* f4 = movedTo<Form4>("Form4");
  tabTo(f4->List1);
  // Drops the count's message so that the two boxes below are those for Potato and Cabbage.
  dialogs.clear();
  for (int i = 0; i < 3; ++i) key(Qt::Key_Down);  // Potato, Cabbage, Lemon
  EXPECT_EQ(f4->nameLabel(2)->text(), QStringLiteral("Lemon"));
  EXPECT_EQ(dialogs.shown().size(), 2u);
  tabTo(f4->Image12);
  key(Qt::Key_Return);
  auto* f5 = movedTo<Form5>("Form5");
  tabTo(f5->Command1);
  key(Qt::Key_Space);
  tabTo(f5->boxes[1]);  // "25"
  key(Qt::Key_Space);
  EXPECT_EQ(f5->verdicts[0]->text(), QStringLiteral("Correct"));
  // Guards the last check: the program must end through the arrow and not earlier.
  EXPECT_FALSE(dialogs.ended());
  tabTo(f5->Image11);
  key(Qt::Key_Return);
  EXPECT_TRUE(dialogs.ended());
}

// What a screen reader finds: the arrows and pieces as buttons of their
// names, which its press action presses; the other pictures named for what
// they show.
TEST_F(GameTest, AScreenReaderFindsNamedPicturesAndPressesTheArrows) {
  auto* f1 = open<Form1>("Form1");
  // The other four screens are fetched without being shown; their names and roles must be there
  // already.
  auto* f2 = program.screenAs<Form2>(QStringLiteral("Form2"));
  auto* f3 = program.screenAs<Form3>(QStringLiteral("Form3"));
  auto* f4 = program.screenAs<Form4>(QStringLiteral("Form4"));
  auto* f5 = program.screenAs<Form5>(QStringLiteral("Form5"));
  const struct {
    QWidget* picture;
    QAccessible::Role role;
    const char* name;
  } cases[] = {
      {f1->Image11, QAccessible::Button, "Next"},         {f2->Image2, QAccessible::Button, "Check the count"},
      {f3->Image11, QAccessible::Button, "Next"},         {f4->Image12, QAccessible::Button, "Next"},
      {f5->Image11, QAccessible::Button, "End the game"}, {f3->pieces[0], QAccessible::Button, "Piece 1"},
      {f3->pieces[8], QAccessible::Button, "Piece 9"},    {f2->Image1[0], QAccessible::Graphic, "Butterfly"},
      {f3->Image1, QAccessible::Graphic, "Swimming ring on the water"},
      {f4->pictures[0], QAccessible::Graphic, "Strawberries"},
      {f4->pictures[10], QAccessible::Graphic, "A brinjal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture->objectName().toStdString());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.picture);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), c.role);
    EXPECT_EQ(face->text(QAccessible::Name), QLatin1String(c.name));
  }
  // Presses through the accessibility interface, without mouse or keys, and must have the same
  // effect as a click.
  deskset::testing::pressByAccessibility(f1->Image11);
  EXPECT_FALSE(f1->isVisible());
  EXPECT_TRUE(showing("Form2"));
}

// The arrows of two screens overlap: a double-click on the title's arrow
// goes on once, and the second click does not check an empty count.
TEST_F(GameTest, ADoubleClickOnAnArrowGoesOnOnce) {
  auto* f1 = open<Form1>("Form1");
  deskset::testing::doubleClick(f1->Image11, [&] {
    ASSERT_TRUE(showing("Form2"));
    const auto* f2 = program.screenAs<Form2>(QStringLiteral("Form2"));
    // Makes sure that the second click really lands on the counting screen's arrow. If the layouts
    // no longer overlapped, the test would pass without proving anything.
    EXPECT_EQ(QApplication::widgetAt(f1->Image11->mapToGlobal(f1->Image11->rect().center())), f2->Image2);
  });
  EXPECT_TRUE(showing("Form2"));
  // A check of the empty count would have brought "Error Occurred".
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GameTest, ClosingAWindowEndsTheProgram) {
  auto* f1 = open<Form1>("Form1");
  f1->close();
  EXPECT_TRUE(dialogs.ended());
}

}  // namespace
