/*
 * Provides form controls whose focus and press behaviour differs from Qt's defaults, along with
 * controls that paint pictures, shapes and lines. A text box announces that it lost the focus and
 * notes in a shared pointer whether the focus was taken back; a button consults that note before
 * it lets a press through. The focus step must therefore run before the press is judged. The
 * painted controls keep their settings in members and repaint on change.
 */
#include "forms/controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace deskset::forms {

namespace {
// Where the focus was going when a box's lost-focus step took it back: that
// move, and a press that came with it, was refused.
QPointer<QWidget> refusedMove;
}  // namespace

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason r = event->reason();
  // Switching windows or opening a popup does not count as leaving the box.
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  // Noted before the signal, because its slots may move the focus elsewhere.
  const QPointer<QWidget> going = QApplication::focusWidget();
  const QPointer<TextBox> self(this);
  // A slot may also delete this box or the target, hence the guarded pointers and the test of self
  // below.
  emit lostFocus();
  // The window's own focus widget: a box the step showed may still hold
  // the application's focus.
  refusedMove = self && going != self && window()->focusWidget() == self ? going : nullptr;
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  // In a dialog, auto-default buttons would compete for the Enter key.
  setAutoDefault(false);
}

bool CommandButton::takeFocusForPress(Qt::FocusReason reason) {
  // setFocus() can run a lost-focus step that deletes this button, so self is tested before any
  // member is used.
  const QPointer<CommandButton> self(this);
  if (focusPolicy() != Qt::NoFocus && window()->focusWidget() != this) setFocus(reason);
  return self && pressAllowed();
}

bool CommandButton::pressAllowed() const {
  // A lost-focus step that refuses puts the focus back into its box, or
  // leaves nothing enabled to press. A step that sends the focus on to
  // another box lets the press go on.
  if (!isEnabled() || !isVisible() || !window()->isEnabled()) return false;
  // The move to this button was refused and the focus is still elsewhere. If the button has gained
  // the focus since, the old note no longer counts.
  const bool refused = refusedMove == this && window()->focusWidget() != this;
  return !refocusStopsPress_ || !refused;
}

bool CommandButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // The access key presses at once, as a click would, after the focus step.
    if (takeFocusForPress(Qt::ShortcutFocusReason)) click();
    // Handled even when the press was refused, so the base class does not click after all.
    return true;
  }
  return QPushButton::event(event);
}

void CommandButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QPushButton::mousePressEvent(event);
    return;
  }
  // Qt has moved the focus already, and the lost-focus step of the box has
  // run; a message box it showed swallowed the release.
  if (!pressAllowed()) {
    // Accepted so that the refused press does not travel on to the parent.
    event->accept();
    return;
  }
  // The release is already past, so waiting for it would leave the button held down; the click is
  // made here.
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    event->accept();
    click();
    return;
  }
  QPushButton::mousePressEvent(event);
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // Keypad Enter carries KeypadModifier, so that one is ignored. Auto-repeat is left out, or
  // holding the key would click again and again.
  if (enter && !event->isAutoRepeat() && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
  // Set before the text, so that markup in a caption is shown as written.
  setTextFormat(Qt::PlainText);
  setText(caption);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  // Letting go outside the label cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

Image::Image(QWidget* parent) : QWidget(parent) {}

void Image::setPicture(const QPixmap& picture) {
  picture_ = picture;
  missing_.clear();
  // Uses logical pixels: a 200 by 100 picture with a device pixel ratio of 2 makes the control 100
  // by 50.
  if (!stretch_ && !picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
  update();
}

bool Image::loadPicture(const QString& path, QSize expected) {
  QPixmap p;
  if (p.load(path)) {
    setPicture(p);
    return true;
  }
  picture_ = QPixmap();
  // A remembered path makes paintEvent() draw the placeholder; the old picture is dropped so it
  // cannot show instead.
  missing_ = path;
  if (!stretch_ && expected.isValid()) resize(expected);
  update();
  return false;
}

void Image::clearPicture() {
  picture_ = QPixmap();
  missing_.clear();
  update();
}

void Image::setStretch(bool on) {
  stretch_ = on;
  if (!stretch_ && !picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
  update();
}

QSize Image::sizeHint() const {
  // Without a picture the present size is the hint, so a layout has no reason to change it.
  return picture_.isNull() ? size() : picture_.deviceIndependentSize().toSize();
}

void Image::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!picture_.isNull()) {
    if (stretch_)
      p.drawPixmap(rect(), picture_);
    else
      p.drawPixmap(0, 0, picture_);
    paintFocus(p);
    return;
  }
  if (missing_.isEmpty()) {
    paintFocus(p);
    return;
  }
  p.fillRect(rect(), QColor(0xee, 0xee, 0xee));
  p.setPen(QColor(0x88, 0x88, 0x88));
  // A one-pixel outline reaches one pixel past the rectangle at the right and bottom, hence the
  // -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(Qt::black);
  p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignCenter | Qt::TextWordWrap,
             tr("Picture missing:\n%1").arg(missing_));
  paintFocus(p);
}

void Image::paintFocus(QPainter& painter) {
  if (!hasFocus()) return;
  // A dotted outline only: the style's focus frame would tint the picture.
  painter.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DotLine));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(rect().adjusted(2, 2, -3, -3));
}

void Image::mousePressEvent(QMouseEvent* event) {
  emit mouseDown(event->button(), event->position().toPoint());
  event->accept();
}

void Image::mouseMoveEvent(QMouseEvent* event) {
  emit mouseMoved(event->position().toPoint());
  event->accept();
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
  // After a press the widget keeps receiving the mouse even outside its area, so the position must
  // be checked.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
  event->accept();
}

void Image::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  const bool press = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
  // Other keys, repeats and combinations go to the base class, which lets them travel on to the
  // parent.
  if (!press || event->isAutoRepeat() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  emit clicked();
}

// Clicks pass through to whatever lies underneath.
Shape::Shape(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void Shape::setShape(int code) {
  // Out-of-range codes go to the nearest end: -1 becomes 0 and 9 becomes 5.
  shape_ = std::clamp(code, 0, 5);
  update();
}
void Shape::setBorderColor(const QColor& color) {
  border_ = color;
  update();
}
void Shape::setBorderWidth(int pixels) {
  borderWidth_ = std::max(0, pixels);
  update();
}
void Shape::setFillColor(const QColor& color) {
  fill_ = color;
  update();
}

void Shape::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // A pen is centred on its outline, so a border of 4 moves the rectangle in by 2 and stays inside
  // the widget.
  QRectF r = QRectF(rect()).adjusted(borderWidth_ / 2.0, borderWidth_ / 2.0, -borderWidth_ / 2.0,
                                     -borderWidth_ / 2.0);
  const bool square = shape_ == 1 || shape_ == 3 || shape_ == 5;
  if (square) {
    // The odd codes use the largest centred square: 100 by 60 gives a side of 60, from x = 20 to
    // 80.
    const double side = std::min(r.width(), r.height());
    r = QRectF(r.center().x() - side / 2, r.center().y() - side / 2, side, side);
  }
  p.setPen(borderWidth_ > 0 ? QPen(border_, borderWidth_) : Qt::NoPen);
  // An invalid colour means no fill, and the background shows through.
  p.setBrush(fill_.isValid() ? QBrush(fill_) : Qt::NoBrush);
  if (shape_ == 2 || shape_ == 3)
    p.drawEllipse(r);
  else if (shape_ == 4 || shape_ == 5)
    p.drawRoundedRect(r, std::min(r.width(), r.height()) / 6, std::min(r.width(), r.height()) / 6);
  else
    p.drawRect(r);
}

Line::Line(QPointF from, QPointF to, QWidget* parent) : QWidget(parent), from_(from), to_(to) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  place();
}

void Line::setColor(const QColor& color) {
  color_ = color;
  update();
}

void Line::setWidth(int pixels) {
  // At least 1, because place() also uses the width as its margin.
  width_ = std::max(1, pixels);
  place();
}

void Line::place() {
  // A level line has a box without height, so the margin makes room for the pen. From (10,20) to
  // (50,20) with width 2, the widget covers x 8 to 52 and y 18 to 22.
  const int pad = width_;
  const QRect box = QRectF(from_, to_).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad);
  setGeometry(box);
  update();
}

void Line::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(color_, width_, Qt::SolidLine, Qt::FlatCap));
  // The end points are in the parent's coordinates and painting is in the widget's own: with the
  // widget at (8,18), (10,20) becomes (2,2).
  p.drawLine(from_ - QPointF(pos()), to_ - QPointF(pos()));
}

}  // namespace deskset::forms
