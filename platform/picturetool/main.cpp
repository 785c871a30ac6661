// picturetool INPUT.svg WIDTHxHEIGHT OUTPUT.(png|bmp)
// Runs at build time, with no display.
#include <QGuiApplication>
#include <cstdio>

#include "render.h"

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
