// The screen saver's cost under a real display: processor time over a run of
// continuous passes beside an idle Qt window, and the pacing of painted steps.
// Run under Xvfb: xvfb-run -s '-screen 0 1366x768x24' build/bin/screen_bench [seconds]
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

#include "benchstats.h"
#include "dialogs.h"
#include "form1.h"
#include "forms/program.h"
#include "forms/timer.h"

namespace {

// User and system time of this process so far, in seconds.
double cpuSeconds() {
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readAll();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  // Fields 14 and 15 of the line; counted here from field 3.
  const double ticks = fields.value(11).toDouble() + fields.value(12).toDouble();
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void runFor(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

using bench::percentile;

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int seconds = argc > 1 ? std::max(2, atoi(argv[1])) : 30;

  {
    QWidget idle;
    idle.showFullScreen();
    runFor(500);
    const double before = cpuSeconds();
    runFor(seconds * 1000);
    std::printf("idle Qt window:   %5.2f %% of one core over %d s\n",
                100.0 * (cpuSeconds() - before) / seconds, seconds);
  }

  deskset::QtDialogs dialogs(QStringLiteral("SCRSAVE:screen"));
  deskset::forms::Program program(QStringLiteral("SCRSAVE:screen"), dialogs);
  program.registerScreen<screen::Form1>(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form1"));
  auto* form = program.screenAs<screen::Form1>(QStringLiteral("Form1"));
  std::vector<double> intervals;
  QElapsedTimer clock;
  clock.start();
  qint64 last = -1;
  int passes = 0;
  QObject::connect(form, &screen::Form1::stepPainted, [&] {
    const qint64 now = clock.nsecsElapsed();
    if (last >= 0 && form->passSteps() > 1) intervals.push_back((now - last) / 1e6);
    last = now;
    if (form->passSteps() == 1) ++passes;
  });
  runFor(1200);  // the first pass is under way
  const double before = cpuSeconds();
  runFor(seconds * 1000);
  const double share = 100.0 * (cpuSeconds() - before) / seconds;
  std::printf("screen saver:     %5.2f %% of one core over %d s, %d passes begun, %zu steps painted\n", share,
              seconds, passes, intervals.size() + 1);
  std::printf("painted-step interval: p50 %.2f ms, p99 %.2f ms, max %.2f ms (frame interval %d ms)\n",
              percentile(intervals, 0.5), percentile(intervals, 0.99), percentile(intervals, 1.0),
              deskset::forms::Timer::frameInterval());
  return 0;
}
