// quiz_bench: the time of one move from a question screen to the next
// (unload, build afresh, show, paint). Run by hand under the platform to
// measure (offscreen, or xvfb-run). The quiz's start is quiz_start's.
#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "benchstats.h"
#include "forms/timer.h"
#include "quizprogram.h"
#include "scripted_dialogs.h"

namespace {

using bench::percentile;

void settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  deskset::forms::ManualTicks ticks;  // no countdown runs out during the moves
  deskset::forms::TickSource::install(&ticks);
  deskset::testing::ScriptedDialogs dialogs(QStringLiteral("quiz"));

  // Moves round the question screens of level one, Form5 to Form13 and back.
  quiz::QuizProgram program(dialogs);
  program.show(QStringLiteral("Form5"));
  settle();
  std::vector<double> moves;
  int at = 5;
  for (int i = 0; i < 1000; ++i) {
    const int next = at == 13 ? 5 : at + 1;
    QElapsedTimer clock;
    clock.start();
    program.moveOn(*program.existing(QStringLiteral("Form%1").arg(at)), QStringLiteral("Form%1").arg(next));
    program.existing(QStringLiteral("Form%1").arg(next))->repaint();
    settle();
    moves.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    at = next;
  }
  std::printf("move between question screens (1000 moves): p50 %.2f ms, p99 %.2f ms, max %.2f ms\n",
              percentile(moves, 0.5), percentile(moves, 0.99), percentile(moves, 1.0));
  return 0;
}
