// The status program: serves its own page on 127.0.0.1 and prints where.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "pageserver.h"
#include "runloop.h"
#include "settings.h"
#include "status.h"

int main(int argc, char** argv) {
  deskset::pages::prepareProcess();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("status"));
  QCommandLineParser parser;
  parser.addHelpOption();
  // With the default of 0 the system picks the port, so the address printed below is how a user
  // learns it.
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
  parser.addOption(portOption);
  parser.process(app);

  deskset::pages::PageServer server;
  server.setMaxOpenPages(deskset::setting(QStringLiteral("status"), deskset::pages::kMaxOpenPagesSetting).toInt());
  // The server gets a factory, not a page: each call makes a new Status with the dialogs it is
  // handed.
  server.addPageClass({QStringLiteral("Status.vbd"), QStringLiteral("Project1"),
                       [](deskset::Dialogs& dialogs) { return std::make_unique<railway::Status>(dialogs); }});
  server.setStartPage(QStringLiteral("Status.vbd"));
  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  // The range is tested before the cast, since 65536 would wrap to 0 and pass for "any free port".
  // Text such as "abc" already fails in toUInt.
  if (!ok || port > 65535 || !server.listen(static_cast<quint16>(port))) {
    std::fprintf(stderr, "status: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(portOption)));
    return 1;
  }
  std::printf("Status.vbd: %s\n", qPrintable(server.url(QStringLiteral("Status.vbd")).toString()));
  // Output to a pipe is buffered, and the run loop would otherwise hold the address back from a
  // waiting reader.
  std::fflush(stdout);
  return deskset::pages::runUntilSignalled(app, server);
}
