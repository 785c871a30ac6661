// quiz_bench [runs]: how long the quiz takes to show its welcome screen,
// beside an empty window in the same run, and the time of one move from a
// question screen to the next (unload, build afresh, show, paint).
// Run by hand under the platform to measure (offscreen, or xvfb-run).
//
// Starts are timed twice: as whole processes (this program started again as
// "--show quiz" or "--show empty", so both load the same libraries), and
// inside one process from nothing to the painted window.
#include <QApplication>
#include <QProcess>
#include <QElapsedTimer>
#include <QTest>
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

// From nothing to a window on view and painted.
double emptyWindowStart() {
  QElapsedTimer clock;
  clock.start();
  QWidget window;
  window.resize(525, 401);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return -1;
  window.repaint();
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

double quizStart(deskset::testing::ScriptedDialogs& dialogs) {
  QElapsedTimer clock;
  clock.start();
  double ms = -1;
  {
    quiz::QuizProgram program(dialogs);
    program.start();
    QWidget* form1 = program.existing(QStringLiteral("Form1"));
    if (form1 && QTest::qWaitForWindowExposed(form1)) {
      form1->repaint();
      ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    }
  }
  settle();
  return ms;
}

// The child of a process start: shows one window, paints it, and exits.
int showOnly(const QString& what) {
  deskset::testing::ScriptedDialogs dialogs(QStringLiteral("quiz"));
  if (what == QStringLiteral("empty")) {
    QWidget window;
    window.resize(525, 401);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    window.repaint();
    return 0;
  }
  quiz::QuizProgram program(dialogs);
  program.start();
  QWidget* form1 = program.existing(QStringLiteral("Form1"));
  if (!form1 || !QTest::qWaitForWindowExposed(form1)) return 1;
  form1->repaint();
  return 0;
}

double processStart(const QString& what) {
  QProcess child;
  child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QElapsedTimer clock;
  clock.start();
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), what});
  if (!child.waitForFinished(30000) || child.exitCode() != 0) return -1;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() == 3 && args[1] == QStringLiteral("--show")) return showOnly(args[2]);
  const int runs = args.size() > 1 ? std::max(1, args[1].toInt()) : 30;

  std::vector<double> emptyProcess, quizProcess;
  processStart(QStringLiteral("empty"));
  processStart(QStringLiteral("quiz"));
  for (int i = 0; i < runs; ++i) {
    emptyProcess.push_back(processStart(QStringLiteral("empty")));
    quizProcess.push_back(processStart(QStringLiteral("quiz")));
  }
  const double ep = percentile(emptyProcess, 0.5), qp = percentile(quizProcess, 0.5);
  std::printf("process start until shown (median of %d): empty window %.1f ms, quiz Form1 %.1f ms, ratio %.2f\n",
              runs, ep, qp, ep > 0 ? qp / ep : 0.0);

  deskset::forms::ManualTicks ticks;  // no countdown runs out during the moves
  deskset::forms::TickSource::install(&ticks);
  deskset::testing::ScriptedDialogs dialogs(QStringLiteral("quiz"));

  // Warm up fonts and styles once for both, then alternate.
  emptyWindowStart();
  quizStart(dialogs);
  std::vector<double> empty, quiz;
  for (int i = 0; i < runs; ++i) {
    empty.push_back(emptyWindowStart());
    settle();
    quiz.push_back(quizStart(dialogs));
  }
  const double e = percentile(empty, 0.5), q = percentile(quiz, 0.5);
  std::printf("in-process build until shown (median of %d): empty window %.2f ms, quiz Form1 %.2f ms, ratio %.2f\n", runs, e,
              q, e > 0 ? q / e : 0.0);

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
