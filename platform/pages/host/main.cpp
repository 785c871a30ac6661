// The page host: serves the pages of every page library in its plugin folder
// on 127.0.0.1, so that pages of different libraries reach each other by
// relative URL.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "pageserver.h"
#include "runloop.h"
#include "settings.h"

// Turns the command line into a running page server and returns its exit code. Libraries are
// loaded first, then the start page is chosen, then the port is opened; the URLs go to stdout, one
// per file, and messages about failures to stderr. With no pages to serve or no usable port it
// returns 1 before printing a URL.
int main(int argc, char** argv) {
  deskset::pages::prepareProcess();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("pagehost"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Serves the suite's browser pages."));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free one)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
  // Relative to the executable, not the working directory, so app must exist by now: /opt/x/bin
  // gives /opt/x/bin/../lib/pages.
  const QCommandLineOption pluginOption(
      QStringLiteral("plugins"), QStringLiteral("Folder of page libraries."), QStringLiteral("folder"),
      QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../lib/pages")));
  const QCommandLineOption libraryOption(
      QStringLiteral("library"), QStringLiteral("The library the user starts: its start page comes first."),
      QStringLiteral("name"));
  parser.addOption(portOption);
  parser.addOption(libraryOption);
  parser.addOption(pluginOption);
  parser.process(app);

  deskset::pages::PageServer server;
  server.setMaxOpenPages(deskset::setting(QStringLiteral("pagehost"), deskset::pages::kMaxOpenPagesSetting).toInt());
  // A library that fails to load is reported and skipped; the rest are still served.
  for (const QString& failure : server.loadLibraries(parser.value(pluginOption)))
    std::fprintf(stderr, "pagehost: cannot load %s\n", qPrintable(failure));
  if (server.files().isEmpty()) {
    std::fprintf(stderr, "pagehost: no page libraries in %s\n", qPrintable(parser.value(pluginOption)));
    return 1;
  }
  QStringList files = server.files();
  const QString start = server.startPageOf(parser.value(libraryOption));
  // The removal is also the test: a start page not among the files leaves the order alone and sets
  // none.
  if (files.removeOne(start)) {
    files.prepend(start);
    server.setStartPage(start);
  }
  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  // The range check comes before the cast, which would wrap 65536 to 0, any free port.
  if (!ok || port > 65535 || !server.listen(static_cast<quint16>(port))) {
    std::fprintf(stderr, "pagehost: cannot listen on 127.0.0.1:%s\n", qPrintable(parser.value(portOption)));
    return 1;
  }
  for (const QString& file : files)
    std::printf("%s: %s\n", qPrintable(file), qPrintable(server.url(file).toString()));
  // Into a pipe stdout is fully buffered, so a reader would otherwise not see the URLs while the
  // server runs.
  std::fflush(stdout);
  return deskset::pages::runUntilSignalled(app, server);
}
