// The anchor of the start benchmarks: an empty Qt window of the size given
// (WxH), shown, painted and left open until it is ended.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList size = QString::fromLocal8Bit(argc > 1 ? argv[1] : "640x480").split(QLatin1Char('x'));
  QWidget window;
  window.resize(size.value(0).toInt(), size.value(1).toInt());
  window.show();
  return QApplication::exec();
}
