// tallytots_start [--rounds N] [--program PATH]: the learning game's start to
// its title screen's first paint, beside an empty window of the same size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  return home.time(QStringLiteral("tallytots"), QStringLiteral("tallytots"));
}
