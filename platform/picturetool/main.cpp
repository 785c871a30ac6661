// picturetool INPUT.svg WIDTHxHEIGHT OUTPUT.(png|bmp)
// Runs at build time, with no display.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <unistd.h>
#include <cstdio>

#include "render.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // A build step has no session: keep the platform's notice about it out of
  // the build log.
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    static QByteArray runtime = QDir::tempPath().toUtf8() + "/picturetool-runtime-" + QByteArray::number(getuid());
    QDir().mkpath(QString::fromUtf8(runtime));
    QFile::setPermissions(QString::fromUtf8(runtime), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime);
  }
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 4) {
    std::fprintf(stderr, "usage: picturetool INPUT.svg WIDTHxHEIGHT OUTPUT.png|OUTPUT.bmp\n");
    return 2;
  }
  const QSize size = deskset::picturetool::parseSize(args[2]);
  if (!size.isValid()) {
    std::fprintf(stderr, "picturetool: bad size %s\n", qPrintable(args[2]));
    return 2;
  }
  const QString error = deskset::picturetool::renderSvg(args[1], size, args[3]);
  if (!error.isEmpty()) {
    std::fprintf(stderr, "picturetool: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
