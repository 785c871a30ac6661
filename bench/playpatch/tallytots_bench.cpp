// The learning game's start until its title screen has painted, beside an
// empty Qt window in the same run, and the repaint of the puzzle's reveal.
// Run under Xvfb: xvfb-run -s '-screen 0 1366x768x24' build/bin/tallytots_bench
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPaintEvent>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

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

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * (v.size() - 1) + 0.5))];
}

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

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  constexpr int kRuns = 30;
  std::vector<double> empty, game, reveal;
  for (int i = 0; i < kRuns; ++i) {
    empty.push_back(untilPainted([] {
      auto* w = new QWidget;
      w->setAttribute(Qt::WA_DeleteOnClose);
      // Without a window manager a maximized window stays small: give the
      // empty window the game's size, so both paint as many pixels.
      w->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
      w->showMaximized();
      return w;
    }));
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
  std::printf("empty Qt window to first paint: p50 %.2f ms\n", percentile(empty, 0.5));
  std::printf("tallytots Form1 to first paint:  p50 %.2f ms (%.2fx)\n", percentile(game, 0.5),
              percentile(game, 0.5) / percentile(empty, 0.5));
  std::printf("puzzle reveal with its repaint:  p50 %.2f ms, p99 %.2f ms\n", percentile(reveal, 0.5),
              percentile(reveal, 0.99));
  return 0;
}
