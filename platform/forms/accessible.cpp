/*
 * Presents command buttons and pictures to assistive tools through Qt's accessibility layer.
 * installAccessibility() registers a factory that Qt calls with a class name and an object; it
 * answers with a wrapper for the two known classes and with null for others. The wrappers keep no
 * copy of the control's state but ask the control at each call. A press asked for by a tool is
 * handed to the control's pressLater(), so it runs from the event loop by the control's own path.
 */
#include "forms/accessible.h"

#include <QAccessibleWidget>
#include <QKeySequence>

#include "forms/controls.h"

namespace deskset::forms {

namespace {

class ButtonAccessible : public QAccessibleWidget {
 public:
  explicit ButtonAccessible(CommandButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      // A name set on the widget wins over the caption, which is shown without its access key
      // marks: "&Save" is read as "Save".
      return name.isEmpty() ? captionText(button()->text()) : name;
    }
    if (t == QAccessible::Accelerator) return QKeySequence::mnemonic(button()->text()).toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.pressed = button()->isDown();
    s.defaultButton = button()->isDefault();
    return s;
  }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

  void doAction(const QString& action) override {
    if (action != pressAction()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    // Queued, so the tool's call returns before the step runs; a step that shows a message box
    // does not hold the tool up.
    if (widget()->isEnabled()) button()->pressLater();
  }

  QStringList keyBindingsForAction(const QString& action) const override {
    if (action != pressAction()) return QAccessibleWidget::keyBindingsForAction(action);
    const QKeySequence key = QKeySequence::mnemonic(button()->text());
    return key.isEmpty() ? QStringList() : QStringList{key.toString(QKeySequence::NativeText)};
  }

 private:
  // The cast holds because the constructor takes nothing but a CommandButton.
  CommandButton* button() const { return static_cast<CommandButton*>(widget()); }
};

class ImageAccessible : public QAccessibleWidget {
 public:
  explicit ImageAccessible(Image* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

  // A picture may become pressable after it was first asked about.
  QAccessible::Role role() const override { return image()->isPressable() ? QAccessible::Button : QAccessible::Graphic; }

  QStringList actionNames() const override {
    return image()->isPressable() ? QStringList{pressAction()} + QAccessibleWidget::actionNames()
                                  : QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    // A picture that is not pressable does not offer the press action, and a request for it goes
    // to the base class.
    if (action != pressAction() || !image()->isPressable()) {
      QAccessibleWidget::doAction(action);
      return;
    }
    if (widget()->isEnabled()) image()->pressLater();
  }

 private:
  Image* image() const { return static_cast<Image*>(widget()); }
};

// Asked once for each class of an object's ancestry, the most derived first.
QAccessibleInterface* accessibleFor(const QString& className, QObject* object) {
  // For a class derived from CommandButton, the first question gets null and the later one, with
  // the base's name, gets the wrapper.
  if (className == QLatin1String(CommandButton::staticMetaObject.className()))
    if (auto* button = qobject_cast<CommandButton*>(object)) return new ButtonAccessible(button);
  if (className == QLatin1String(Image::staticMetaObject.className()))
    if (auto* image = qobject_cast<Image*>(object)) return new ImageAccessible(image);
  return nullptr;
}

}  // namespace

void installAccessibility() {
  // Each button and picture calls this when built; the static's initializer runs once, so the
  // factory is installed a single time.
  static const bool installed = [] {
    QAccessible::installFactory(&accessibleFor);
    return true;
  }();
  Q_UNUSED(installed);
}

}  // namespace deskset::forms
