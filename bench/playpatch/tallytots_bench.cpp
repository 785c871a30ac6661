// The repaint of the learning game's puzzle reveal. Run under Xvfb:
// xvfb-run -s '-screen 0 1366x768x24' build/bin/tallytots_bench
// The game's start is tallytots_start's.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "benchstats.h"
#include "dialogs.h"
#include "forms/program.h"
#include "screens.h"

using bench::percentile;

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  constexpr int kRuns = 30;
  std::vector<double> reveal;
  for (int i = 0; i < kRuns; ++i) {
    // Dialogs and program are made anew in each run, so no reveal starts from the state the last
    // one left.
    deskset::QtDialogs dialogs(QStringLiteral("tallytots"));
    auto* program = new deskset::forms::Program(QStringLiteral("tallytots"), dialogs);
    program->registerScreen<tallytots::Form3>(QStringLiteral("Form3"));
    program->show(QStringLiteral("Form3"));
    auto* f3 = program->screenAs<tallytots::Form3>(QStringLiteral("Form3"));
    // Handles the events that showing the screen has queued, which would otherwise fall into the
    // timed part.
    QCoreApplication::processEvents();
    f3->TickCount = 5;
    QElapsedTimer t;
    t.start();
    f3->Timer1_Timer();
    // Paints before it returns, where update would only queue the painting and leave it out of the
    // time.
    f3->repaint();
    reveal.push_back(t.nsecsElapsed() / 1e6);
    delete program;
    QCoreApplication::processEvents();
  }
  std::printf("puzzle reveal with its repaint:  p50 %.2f ms, p99 %.2f ms\n", percentile(reveal, 0.5),
              percentile(reveal, 0.99));
  return 0;
}
