// The screen saver on hand-driven time: the passes, the dropped tick, and
// every way out.
#include <QApplication>
#include <QMouseEvent>
#include <QSvgRenderer>
#include <QTest>
#include <gtest/gtest.h>

#include "form1.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "scripted_dialogs.h"

using deskset::forms::ManualTicks;
using deskset::forms::TickSource;
using deskset::forms::Timer;
using deskset::testing::ScriptedDialogs;

namespace {

// The fixture behind the form's tests. Time moves only when a test advances ticks, so step counts
// and places come out exact. SetUp shows a real window, waits until it is active, and leaves each
// test the form, its sky and a record of the airliner's places.
class SaverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before the form is built, so that its timers run on the hand-driven time from
    // their first tick.
    TickSource::install(&ticks);
    program.registerScreen<screen::Form1>(QStringLiteral("Form1"));
    program.show(QStringLiteral("Form1"));
    form = program.screenAs<screen::Form1>(QStringLiteral("Form1"));
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // form1.h only declares Sky, so the widget is found by its object name and handled as a plain
    // QWidget.
    sky = form->findChild<QWidget*>(QStringLiteral("Sky"));
    ASSERT_NE(sky, nullptr);
    // Notes Image3's left edge at each move, the resets between passes included. With form as the
    // context, the connection ends when the form does.
    QObject::connect(form->Image3, &screen::Picture::moved, form,
                     [this] { airliner << form->Image3->left(); });
  }
  // The installed source is a member of this fixture, so it is taken out before the members are
  // destroyed.
  void TearDown() override { TickSource::install(nullptr); }

  // Runs frames until the pass under way has ended, or the frame budget is spent.
  void flyPass() {
    // The budget keeps a pass that never ends from hanging the test; running out is not reported
    // here, so callers check the step count or the places afterwards.
    for (int i = 0; i < 2000 && form->passRunning(); ++i) ticks.advance(Timer::frameInterval());
  }
  QPoint pixel(int xTwips, int yTwips) const { return {xTwips / 15, yTwips / 15}; }
  QPoint overAirliner() const {
    return (form->Image3->area().center()).toPoint();
  }

  // The order matters: program holds on to dialogs, so it is built after it and destroyed before
  // it, and ticks outlives both.
  ManualTicks ticks;
  ScriptedDialogs dialogs{QStringLiteral("SCRSAVE:screen")};
  deskset::forms::Program program{QStringLiteral("SCRSAVE:screen"), dialogs};
  screen::Form1* form = nullptr;
  QWidget* sky = nullptr;
  QList<int> airliner;
};

// Pins the timer's interval to exactly 1000 ms: nothing at 999, the aeroplane and the pass one
// millisecond later.
TEST_F(SaverTest, StartsWithTheAeroplaneHiddenUntilTheFirstTick) {
  EXPECT_TRUE(form->windowTitle().isEmpty());
  EXPECT_TRUE(form->Image1->isVisible());
  EXPECT_TRUE(form->Image3->isVisible());
  EXPECT_FALSE(form->Image2->isVisible());
  ticks.advance(999);
  EXPECT_FALSE(form->Image2->isVisible());
  ticks.advance(1);
  EXPECT_TRUE(form->Image2->isVisible());
  EXPECT_TRUE(form->passRunning());
}

// Both lengths follow from 20 twips a step until Image2 stands at 13000. The first pass starts at
// -1680, and (13000 + 1680) / 20 = 734; later ones start at -3000, and (13000 + 3000) / 20 = 800.
TEST_F(SaverTest, FirstPassTakes734StepsAndLaterOnes800) {
  ticks.advance(1000);
  flyPass();
  EXPECT_EQ(form->passSteps(), 734);
  // -3000 marks the reset in the record: the airliner starts at 11880 and after 734 steps is only
  // at 11880 - 14680 = -2800, so the flight itself never gives that value.
  const qsizetype reset = airliner.indexOf(-3000);
  ASSERT_GT(reset, 0);
  EXPECT_EQ(airliner[reset - 1], -2800);  // where the pass left it
  EXPECT_EQ(form->Image2->left(), -3000);
  EXPECT_EQ(form->Image3->left(), 12000);
  EXPECT_TRUE(form->Image2->isVisible());
  EXPECT_TRUE(form->Image3->isVisible());
  EXPECT_EQ(form->Image2->top(), 8160);
  EXPECT_EQ(form->Image3->top(), 960);

  // The next tick starts the second pass from the reset places.
  ticks.advance(1000);
  ASSERT_TRUE(form->passRunning());
  flyPass();
  EXPECT_EQ(form->passSteps(), 800);
  EXPECT_EQ(form->Image3->left(), 12000);
}

TEST_F(SaverTest, ATickDuringAPassIsDropped) {
  ticks.advance(1000);
  ticks.advance(3000);  // three ticks while flying
  EXPECT_TRUE(form->passRunning());
  // Both places are worked out from the one step count, so a tick that restarted the count or
  // moved a picture again would break the equations.
  const int steps = form->passSteps();
  EXPECT_GT(steps, 100);
  EXPECT_EQ(form->Image2->left(), -1680 + 20 * steps);
  EXPECT_EQ(form->Image3->left(), 11880 - 20 * steps);
}

TEST_F(SaverTest, TheFourthMovementOverTheSkyEndsIt) {
  for (int i = 1; i <= 3; ++i) {
    QTest::mouseMove(sky, QPoint(100 + 10 * i, 300));
    EXPECT_EQ(form->MoveCount, i);
    EXPECT_FALSE(dialogs.ended());
  }
  QTest::mouseMove(sky, QPoint(200, 300));
  EXPECT_TRUE(dialogs.ended());
}

// On a screen wider and taller than the sky picture (1204 by 900 pixels) the
// window beyond it shows the same air, and ends the saver as the picture does.
TEST_F(SaverTest, TheWholeWindowIsSkyOnAWideScreen) {
  form->setGeometry(0, 0, 1920, 1080);
  ASSERT_EQ(sky->size(), QSize(1920, 1080));
  // One point right of the picture, one below it, and one beyond it both ways.
  const QPoint beyond[] = {{1500, 300}, {300, 1000}, {1900, 1070}};
  for (const QPoint at : beyond) {
    SCOPED_TRACE(at.x());
    // A button there ends it.
    {
      // A click ends the saver, so each point gets a program and dialogs of its own; the fixture's
      // form stays unended for the movements below.
      ScriptedDialogs clicked{QStringLiteral("SCRSAVE:screen")};
      deskset::forms::Program other{QStringLiteral("SCRSAVE:screen"), clicked};
      other.registerScreen<screen::Form1>(QStringLiteral("Form1"));
      other.show(QStringLiteral("Form1"));
      auto* f = other.screenAs<screen::Form1>(QStringLiteral("Form1"));
      f->setGeometry(0, 0, 1920, 1080);
      QTest::mouseClick(f->findChild<QWidget*>(QStringLiteral("Sky")), Qt::LeftButton, {}, at);
      EXPECT_TRUE(clicked.ended());
    }
  }
  // And the fourth movement there (sent to the window itself: the test's
  // screen is smaller than the window).
  const auto move = [&](QPoint at) {
    QMouseEvent event(QEvent::MouseMove, at, sky->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(sky, &event);
  };
  for (int i = 0; i < 3; ++i) move(beyond[0] + QPoint(10 * i, 0));
  EXPECT_EQ(form->MoveCount, 3);
  EXPECT_FALSE(dialogs.ended());
  move(beyond[1]);
  EXPECT_TRUE(dialogs.ended());
}

TEST_F(SaverTest, TheAirlinerTakesMovementsAndClicksWithoutEffect) {
  // Six movements are more than the four that end the saver over open sky. No tick has run, so the
  // airliner stands still under the pointer.
  for (int i = 0; i < 6; ++i) QTest::mouseMove(sky, overAirliner() + QPoint(i % 3, 0));
  QTest::mouseClick(sky, Qt::LeftButton, {}, overAirliner());
  EXPECT_EQ(form->MoveCount, 0);
  EXPECT_FALSE(dialogs.ended());
}

// One way out. The name becomes part of the test's name, so it must be letters, digits or
// underscores; act gets both widgets because keys go to the form and mouse events to the sky.
struct ExitCase {
  const char* name;
  std::function<void(QWidget* sky, screen::Form1* form)> act;
};

class SaverExitTest : public SaverTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(SaverExitTest, EndsMidPassAndNoTickRunsOn) {
  ticks.advance(1000);
  ticks.advance(200);
  ASSERT_TRUE(form->passRunning());
  GetParam().act(sky, form);
  EXPECT_TRUE(dialogs.ended());
  const int steps = form->passSteps();
  const int left = form->Image2->left();
  // Five more timer intervals: unchanged steps and place show that the pass has stopped and that
  // no new one begins.
  ticks.advance(5000);
  EXPECT_EQ(form->passSteps(), steps);
  EXPECT_EQ(form->Image2->left(), left);
}

// Shift is a key with no character, and Tab is one that Qt normally takes for moving the focus.
// RightPress sends no release, so the press alone must end the saver. Clicks land at y = 500,
// between the airliner's top at 64 pixels (960 twips) and the aeroplane's at 544 (8160).
INSTANTIATE_TEST_SUITE_P(
    Saver, SaverExitTest,
    ::testing::Values(ExitCase{"Key", [](QWidget*, screen::Form1* f) { QTest::keyClick(f, Qt::Key_A); }},
                      ExitCase{"Shift", [](QWidget*, screen::Form1* f) { QTest::keyClick(f, Qt::Key_Shift); }},
                      ExitCase{"Tab", [](QWidget*, screen::Form1* f) { QTest::keyClick(f, Qt::Key_Tab); }},
                      ExitCase{"Escape", [](QWidget*, screen::Form1* f) { QTest::keyClick(f, Qt::Key_Escape); }},
                      ExitCase{"LeftClick",
                               [](QWidget* s, screen::Form1*) { QTest::mouseClick(s, Qt::LeftButton, {}, {50, 500}); }},
                      ExitCase{"RightPress",
                               [](QWidget* s, screen::Form1*) { QTest::mousePress(s, Qt::RightButton, {}, {50, 500}); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {
// A picture missing from the resources loads as a null pixmap of size 0 by 0, or as an invalid
// SVG, and fails here.
TEST(SaverPictures, AreTheProgramsOwnAtTheirSizes) {
  EXPECT_EQ(QPixmap(QStringLiteral(":/screen/sky.bmp")).size(), QSize(1204, 900));
  EXPECT_EQ(QPixmap(QStringLiteral(":/screen/airliner.png")).size(), QSize(68, 24));
  EXPECT_TRUE(QSvgRenderer(QStringLiteral(":/screen/aeroplane.svg")).isValid());
}
}  // namespace
