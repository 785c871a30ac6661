// publisher_start [--rounds N] [--program PATH]: the book-stock desk's start to
// its first screen's first paint, with the sample titles, beside an empty
// window of the same size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  home.database(QStringLiteral("writer_det.sql"), QStringLiteral("writer_det.mdb"));
  return home.time(QStringLiteral("publisher"), QStringLiteral("publisher"));
}
