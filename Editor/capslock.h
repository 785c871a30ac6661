#pragma once
// Whether Caps Lock is on. On X11 it reads the keyboard's indicator state,
// since Qt has no call for it; elsewhere it follows the Caps Lock key.
#include <QObject>

namespace editor {

class CapsLock : public QObject {
  Q_OBJECT
 public:
  explicit CapsLock(QObject* parent = nullptr);
  ~CapsLock() override;

  bool isOn() const { return on_; }
  // Reads the state again; emits changed when it differs.
  void refresh();

 signals:
  void changed(bool on);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void set(bool on);
  bool on_ = false;
  bool fromIndicator_ = false;
};

}  // namespace editor
