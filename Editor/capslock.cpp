#include "capslock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace editor {

namespace {
// Reads the indicator through Xlib; false where there is no X11 display.
bool indicatorState(bool* on);
}  // namespace

CapsLock::CapsLock(QObject* parent) : QObject(parent) {
  bool on = false;
  fromIndicator_ = indicatorState(&on);
  on_ = on;
  if (qGuiApp) qGuiApp->installEventFilter(this);
}

CapsLock::~CapsLock() = default;

void CapsLock::refresh() {
  bool on = on_;
  if (fromIndicator_ && indicatorState(&on)) set(on);
}

void CapsLock::set(bool on) {
  if (on == on_) return;
  on_ = on;
  emit changed(on);
}

namespace {
// A key event passes the filter once for each receiver on its way: the
// window, then the focus widget and its parents. It counts at the first widget.
bool firstReceiver(QObject* watched, QEvent*) {
  QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
  return first && watched == first;
}
}  // namespace

bool CapsLock::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_CapsLock) {
      if (fromIndicator_) {
        refresh();
      } else if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && firstReceiver(watched, event)) {
        set(!on_);
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace editor

// Xlib comes last: its macros (KeyPress, Bool, None, Status) clash with Qt's names.
#include <X11/XKBlib.h>

namespace editor {
namespace {
bool indicatorState(bool* on) {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (!display) return false;
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return false;
  *on = (state & 1u) != 0;  // the first indicator is Caps Lock
  return true;
}
}  // namespace
}  // namespace editor
