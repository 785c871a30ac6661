// A second anchor of the start benchmarks: a Qt window of the size given
// (WxH) that shows one line of text, so the floor of any window with text
// on it: the font configuration read, a font loaded, its glyphs drawn.
//   firstpaint --anchor build/bin/textwindow -- COMMAND
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList size = QString::fromLocal8Bit(argc > 1 ? argv[1] : "640x480").split(QLatin1Char('x'));
  QLabel window(QStringLiteral("The first line of a window, in the font of the desktop."));
  window.setAlignment(Qt::AlignLeft | Qt::AlignTop);
  window.resize(size.value(0).toInt(), size.value(1).toInt());
  window.show();
  return QApplication::exec();
}
