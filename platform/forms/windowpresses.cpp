/*
 * Installs an application-wide event filter that swallows the second press of a double-click when
 * its window was shown after the first press. Show events number the windows, and pressed()
 * compares that number with the count noted at the previous press. Once a press is swallowed,
 * swallowing_ holds back moves and the double-click event until the same button is released.
 */
#include "forms/windowpresses.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>
#include <QWindow>

namespace deskset::forms {

namespace {

// The number of window shows so far, as each window last saw it.
constexpr char kShownAt[] = "deskset_shownAt";

class PressOrigin : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // Every press reaches a window before any of its widgets, also the
    // focus change it brings.
    if (!watched->isWindowType()) return false;
    switch (event->type()) {
      case QEvent::Show:
        watched->setProperty(kShownAt, ++shows_);
        return false;
      case QEvent::MouseButtonPress:
        return pressed(static_cast<QWindow*>(watched), static_cast<QMouseEvent*>(event));
      case QEvent::MouseButtonDblClick:
        return swallowing_ != Qt::NoButton && static_cast<QMouseEvent*>(event)->button() == swallowing_;
      case QEvent::MouseMove:
        return swallowing_ != Qt::NoButton;
      case QEvent::MouseButtonRelease:
        if (swallowing_ == Qt::NoButton || static_cast<QMouseEvent*>(event)->button() != swallowing_) return false;
        swallowing_ = Qt::NoButton;
        return true;
      default:
        return false;
    }
  }

 private:
  bool pressed(QWindow* window, QMouseEvent* event) {
    const QStyleHints* hints = QGuiApplication::styleHints();
    const QPointF at = event->globalPosition();
    const quint64 time = event->timestamp();
    const bool second = last_.button == event->button() && time >= last_.time &&
                        time - last_.time <= quint64(hints->mouseDoubleClickInterval()) &&
                        (at - last_.at).manhattanLength() <= hints->mouseDoubleClickDistance();
    // Window A shows as 1 and is pressed, noting 1; window B then shows as 2, so 1 < 2 and the
    // press on it is swallowed. A second press on A compares 1 < 1 and passes.
    const bool beganBefore = second && last_.shows < window->property(kShownAt).toULongLong();
    // Noted for a swallowed press too, with the present count, so a third click on the new window
    // gets through.
    last_ = {event->button(), time, at, shows_};
    if (!beganBefore) return false;
    swallowing_ = event->button();
    return true;
  }

  struct Press {
    Qt::MouseButton button = Qt::NoButton;
    quint64 time = 0;
    QPointF at;
    quint64 shows = 0;
  };
  Press last_;
  quint64 shows_ = 0;
  Qt::MouseButton swallowing_ = Qt::NoButton;
};

}  // namespace

void keepPressesToTheirWindows() {
  static QPointer<PressOrigin> origin;
  if (origin || !qApp) return;
  origin = new PressOrigin(qApp);
  qApp->installEventFilter(origin);
}

}  // namespace deskset::forms
