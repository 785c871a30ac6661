// discovery_start [--rounds N] [--program PATH]: the discovery control's start
// in its container to the first paint, over the seven sample rows and over
// 100,000, each beside an empty window of the form's size.
#include <QCoreApplication>

#include "startbench.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  bench::StartHome home(argc, argv);
  const QString form = QStringLiteral(DESKSET_FORMS_DIR "/Finder_Card.ui");
  home.odbcSource(QStringLiteral("discovery"), home.database(QStringLiteral("discovery.sql"), QStringLiteral("discovery.db")));
  int status = home.time(QStringLiteral("controlhost Finder_Card, sample rows"), QStringLiteral("controlhost"), {form});

  const QString large = home.database(QStringLiteral("discovery.sql"), QStringLiteral("discovery-100000.db"),
                QStringLiteral("with recursive n(i) as (select count(*) + 1 from Discovery union all select i + 1 "
                               "from n where i < 100000) insert into Discovery select 'Scientist number ' || i, "
                               "'A discovery described in one line of text, number ' || i from n;"));
  home.odbcSource(QStringLiteral("discovery"), large);
  status |= home.time(QStringLiteral("controlhost Finder_Card, 100000 rows"), QStringLiteral("controlhost"), {form});
  return status;
}
