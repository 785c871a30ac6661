// quiz_start [--rounds N] [--program PATH]: the quiz's start to its welcome
// screen's first paint, beside an empty window of the same size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  return home.time(QStringLiteral("quiz"), QStringLiteral("quiz"));
}
