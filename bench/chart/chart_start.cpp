// chart_start [--rounds N] [--program PATH]: the chart tutor's start to its
// chart's first paint, beside an empty window of the same size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  return home.time(QStringLiteral("chart"), QStringLiteral("chart"));
}
