// The learning game's start until its title screen has painted, beside an
// empty Qt window in the same run, and the repaint of the puzzle's reveal.
// Run under Xvfb: xvfb-run -s '-screen 0 1366x768x24' build/bin/tallytots_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <QProcess>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "benchstats.h"
#include "dialogs.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "screens.h"

namespace {

// Waits until the widget has painted once, and says how long since `from`.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) painted = true;
    return false;
  }
  bool painted = false;
};

using bench::percentile;

double untilPainted(const std::function<QWidget*()>& start) {
  QElapsedTimer t;
  t.start();
  QWidget* w = start();
  FirstPaint watch;
  w->installEventFilter(&watch);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(&watch);
  while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  QCoreApplication::processEvents();
  return t.nsecsElapsed() / 1e6;
}


// The window a "--show" child puts up, at the game's size: without a window
// manager a maximized window would otherwise stay small.
QWidget* emptyWindow() {
  auto* w = new QWidget;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
  w->showMaximized();
  return w;
}

// Whole processes, this program started again as "--show game" or
// "--show empty", each ending at its first paint.
double processStart(const QString& kind) {
  QElapsedTimer t;
  t.start();
  QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("--show"), kind});
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--show") {
    deskset::QtDialogs dialogs(QStringLiteral("tallytots"));
    deskset::forms::Program program(QStringLiteral("tallytots"), dialogs);
    const bool game = QByteArray(argv[2]) == "game";
    untilPainted([&]() -> QWidget* {
      if (!game) return emptyWindow();
      program.registerScreen<tallytots::Form1>(QStringLiteral("Form1"));
      program.show(QStringLiteral("Form1"));
      return program.screen(QStringLiteral("Form1"));
    });
    return 0;
  }
  constexpr int kRuns = 30;
  std::vector<double> emptyProcess, gameProcess;
  for (int i = 0; i < 15; ++i) {
    emptyProcess.push_back(processStart(QStringLiteral("empty")));
    gameProcess.push_back(processStart(QStringLiteral("game")));
  }
  std::vector<double> empty, game, reveal;
  for (int i = 0; i < kRuns; ++i) {
    empty.push_back(untilPainted(emptyWindow));
    for (QWidget* w : QApplication::topLevelWidgets()) w->close();

    deskset::QtDialogs dialogs(QStringLiteral("tallytots"));
    auto* program = new deskset::forms::Program(QStringLiteral("tallytots"), dialogs);
    game.push_back(untilPainted([&] {
      program->registerScreen<tallytots::Form1>(QStringLiteral("Form1"));
      program->registerScreen<tallytots::Form3>(QStringLiteral("Form3"));
      program->show(QStringLiteral("Form1"));
      return program->screen(QStringLiteral("Form1"));
    }));
    program->show(QStringLiteral("Form3"));
    auto* f3 = program->screenAs<tallytots::Form3>(QStringLiteral("Form3"));
    QCoreApplication::processEvents();
    f3->TickCount = 5;
    QElapsedTimer t;
    t.start();
    f3->Timer1_Timer();
    f3->repaint();
    reveal.push_back(t.nsecsElapsed() / 1e6);
    delete program;
    QCoreApplication::processEvents();
  }
  std::printf("process start to first paint: empty window p50 %.2f ms, tallytots p50 %.2f ms (%.2fx)\n",
              percentile(emptyProcess, 0.5), percentile(gameProcess, 0.5),
              percentile(gameProcess, 0.5) / percentile(emptyProcess, 0.5));
  std::printf("in one process, empty Qt window to first paint: p50 %.2f ms\n", percentile(empty, 0.5));
  std::printf("in one process, tallytots Form1 to first paint:  p50 %.2f ms (%.2fx)\n", percentile(game, 0.5),
              percentile(game, 0.5) / percentile(empty, 0.5));
  std::printf("puzzle reveal with its repaint:  p50 %.2f ms, p99 %.2f ms\n", percentile(reveal, 0.5),
              percentile(reveal, 0.99));
  return 0;
}
