/*
 * Hands standard icons through from the base style, except the two toolbar extension arrows. For
 * those it returns an icon around a function that fetches the real one, run when the icon is first
 * painted, measured or asked for a pixmap. The result is then kept in that icon's engine.
 */
#include "forms/programstyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>
#include <functional>

namespace deskset::forms {

namespace {

// An icon that asks for its pictures the first time it is drawn or measured.
class DeferredIcon : public QIconEngine {
 public:
  explicit DeferredIcon(std::function<QIcon()> make) : make_(std::move(make)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return icon().availableSizes(mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    return icon().pixmap(size, scale, mode, state);
  }
  // Answered without calling icon(), which would load the picture just to be asked.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("deferred"); }
  // A copy made before the first use carries the function and fetches for itself; a later one
  // shares the fetched icon.
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  // make_ doubles as the mark that the fetch is still due. Emptying it keeps the fetch to one run,
  // even when that gave an empty icon.
  QIcon& icon() {
    if (make_) {
      icon_ = make_();
      make_ = nullptr;
    }
    return icon_;
  }

  std::function<QIcon()> make_;
  QIcon icon_;
};

}  // namespace

ProgramStyle::ProgramStyle() = default;

// The direction is settled now, from the option, else the widget, else left to right, and passed
// to the base style later in a fresh option.
QIcon ProgramStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
    return QProxyStyle::standardIcon(icon, option, widget);
  // The widget may be gone by the time the arrow is drawn; the style stays.
  const bool rightToLeft = (option ? option->direction : widget ? widget->layoutDirection() : Qt::LeftToRight) ==
                           Qt::RightToLeft;
  // Guarded, since an icon can outlive the base style; it then draws as an empty one.
  QPointer<const QStyle> base(baseStyle());
  return QIcon(new DeferredIcon([base, icon, rightToLeft] {
    if (!base) return QIcon();
    QStyleOption direction;
    direction.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;
    return base->standardIcon(icon, &direction);
  }));
}

}  // namespace deskset::forms
