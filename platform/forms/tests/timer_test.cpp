// Timers on a hand-driven tick source.
#include <gtest/gtest.h>

#include "forms/timer.h"

using namespace deskset::forms;

namespace {

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override { TickSource::install(&ticks); }
  void TearDown() override { TickSource::install(nullptr); }
  ManualTicks ticks;
};

TEST_F(TimerTest, TicksFallDueEveryInterval) {
  Timer timer(nullptr, 1000);
  int n = 0;
  QObject::connect(&timer, &Timer::tick, [&] { ++n; });
  ticks.advance(999);
  EXPECT_EQ(n, 0);
  ticks.advance(1);
  EXPECT_EQ(n, 1);
  // Time now stands at 999 + 1 + 298000 = 299000 ms, which makes 299 ticks in all.
  ticks.advance(298'000);
  EXPECT_EQ(n, 299);
}

TEST_F(TimerTest, DisabledOrZeroIntervalNeverTicks) {
  Timer off(nullptr, 1000, false);
  Timer zero(nullptr, 0, true);
  int n = 0;
  QObject::connect(&off, &Timer::tick, [&] { ++n; });
  QObject::connect(&zero, &Timer::tick, [&] { ++n; });
  ticks.advance(10'000);
  EXPECT_EQ(n, 0);
  EXPECT_FALSE(ticks.isArmed(off));
  EXPECT_FALSE(ticks.isArmed(zero));
}

TEST_F(TimerTest, EnablingStartsTheIntervalAgain) {
  Timer timer(nullptr, 1000);
  int n = 0;
  QObject::connect(&timer, &Timer::tick, [&] { ++n; });
  ticks.advance(900);
  // Enabling a timer that is already enabled still rearms it: the tick due at 1000 moves to 900 +
  // 1000 = 1900, so nothing fires at 1800.
  timer.setEnabled(true);
  ticks.advance(900);
  EXPECT_EQ(n, 0);
  ticks.advance(100);
  EXPECT_EQ(n, 1);
}

TEST_F(TimerTest, AHandlerThatStopsItsTimerGetsNoMoreTicks) {
  Timer timer(nullptr, 100);
  int n = 0;
  QObject::connect(&timer, &Timer::tick, [&] {
    // Stopping removes the timer from the source in the middle of advance(); otherwise 10000 ms
    // would give 100 ticks.
    if (++n == 6) timer.setEnabled(false);
  });
  ticks.advance(10'000);
  EXPECT_EQ(n, 6);
}

TEST_F(TimerTest, TicksGoOnWhileAHandlerWaits) {
  // A handler that waits on a box lets time pass inside it; other timers
  // still tick in order, and the outer advance does not fire them twice.
  Timer slow(nullptr, 1000), fast(nullptr, 100);
  QStringList seen;
  QObject::connect(&slow, &Timer::tick, [&] {
    seen << QStringLiteral("slow");
    if (seen.count(QStringLiteral("slow")) == 1) ticks.advance(250);
  });
  QObject::connect(&fast, &Timer::tick, [&] { seen << QStringLiteral("fast"); });
  // Fast ticks 9 times up to 900. At 1000 slow comes first, being armed first, and its inner
  // advance to 1250 fires fast at 1000, 1100 and 1200, which makes 12. The outer advance then
  // finds nothing due by 1000 and leaves the clock at 1250.
  ticks.advance(1000);
  EXPECT_EQ(seen.count(QStringLiteral("fast")), 12);
  EXPECT_EQ(seen.count(QStringLiteral("slow")), 1);
  EXPECT_EQ(ticks.now(), 1250);
}

TEST_F(TimerTest, ADestroyedTimerLeavesTheSource) {
  auto* timer = new Timer(nullptr, 10);
  delete timer;
  ticks.advance(100);  // must not touch the destroyed timer
  SUCCEED();
}

}  // namespace
