#include "forms/controls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

#include "forms/accessible.h"
#include "forms/look.h"
#include "forms/step.h"
#include "safefile.h"

namespace deskset::forms {

namespace {
// Where the focus was going when a box's lost-focus step took it back: that
// move, and a press that came with it, was refused.
QPointer<QWidget> refusedMove;
// Where it was going when the step was stopped by an error.
QPointer<QWidget> stoppedMove;

bool isPlainPressKey(const QKeyEvent* event, std::initializer_list<int> keys) {
  if (event->isAutoRepeat() || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  return std::find(keys.begin(), keys.end(), event->key()) != keys.end();
}
}  // namespace

QString captionText(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return caption;
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {}

void TextBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason r = event->reason();
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  // Where the focus went in this window; the application's focus may lie in
  // another, active one.
  const QPointer<QWidget> going = window()->focusWidget();
  const QPointer<TextBox> self(this);
  const bool ran = runStep(this, [this] { emit lostFocus(); });
  // A step stopped by an error keeps the focus in its box, and the move
  // that started it, a press too, goes no further.
  if (!ran && self && going != self) setFocus(Qt::OtherFocusReason);
  // The window's own focus widget: a box the step showed may still hold
  // the application's focus.
  refusedMove = self && going != self && window()->focusWidget() == self ? going : nullptr;
  stoppedMove = ran ? nullptr : going;
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
  installAccessibility();
}

void CommandButton::click() { press(Qt::OtherFocusReason); }

void CommandButton::pressLater() {
  QMetaObject::invokeMethod(this, [this] { press(Qt::OtherFocusReason); }, Qt::QueuedConnection);
}

void CommandButton::press(Qt::FocusReason reason) {
  if (!isEnabled() || !isVisible() || !window()->isEnabled()) return;
  if (takeFocusForPress(reason)) runPressedStep();
}

void CommandButton::runPressedStep() {
  if (!pressAllowed()) return;
  if (isCheckable()) {
    runStep(this, [this] { QAbstractButton::click(); });
    return;
  }
  // What QAbstractButton::click() does for a button that is not checkable,
  // here, where an error from a handler unwinds through no frame of Qt's
  // widgets.
  const QPointer<CommandButton> self(this);
  runStep(this, [&] {
    emit pressed();
    if (self) emit released();
    if (self) emit clicked(false);
  });
}

bool CommandButton::takeFocusForPress(Qt::FocusReason reason) {
  const QPointer<CommandButton> self(this);
  if (focusPolicy() != Qt::NoFocus && window()->focusWidget() != this) {
    const QPointer<QWidget> leaving = window()->focusWidget();
    const bool active = window()->isActiveWindow();
    setFocus(reason);
    // In a window that is not active (an assistive tool may press there) Qt
    // moves the focus without telling the box it leaves; tell it, so that
    // its lost-focus step runs before the press as it does anywhere else.
    if (!active && self && leaving && leaving != this && window()->focusWidget() == this) {
      QFocusEvent out(QEvent::FocusOut, reason);
      QCoreApplication::sendEvent(leaving, &out);
    }
  }
  return self && pressAllowed();
}

bool CommandButton::pressAllowed() const {
  // A lost-focus step that refuses puts the focus back into its box, or
  // leaves nothing enabled to press. A step that sends the focus on to
  // another box lets the press go on; one stopped by an error does not.
  if (!isEnabled() || !isVisible() || !window()->isEnabled()) return false;
  const bool kept = window()->focusWidget() != this;
  if (stoppedMove == this && kept) return false;
  const bool refused = refusedMove == this && kept;
  return !refocusStopsPress_ || !refused;
}

bool CommandButton::event(QEvent* event) {
  if (event->type() == QEvent::Shortcut) {
    // The access key presses at once, as a click would, after the focus step.
    press(Qt::ShortcutFocusReason);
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
    event->accept();
    return;
  }
  if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
    event->accept();
    runPressedStep();
    return;
  }
  QPushButton::mousePressEvent(event);
}

void CommandButton::mouseReleaseEvent(QMouseEvent* event) {
  const bool clicked = event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint());
  // Up before Qt's own handling, which then clicks nothing: the press path does.
  if (clicked) setDown(false);
  QPushButton::mouseReleaseEvent(event);
  if (!clicked) return;
  event->accept();
  // The press took the focus as the button went down.
  runPressedStep();
}

void CommandButton::keyPressEvent(QKeyEvent* event) {
  if (isPlainPressKey(event, {Qt::Key_Return, Qt::Key_Enter})) {
    event->accept();
    press(Qt::OtherFocusReason);
    return;
  }
  QPushButton::keyPressEvent(event);
}

void CommandButton::keyReleaseEvent(QKeyEvent* event) {
  // Space pressed the button down; its release is the press.
  if (isPlainPressKey(event, {Qt::Key_Space, Qt::Key_Select}) && isDown()) {
    setDown(false);
    event->accept();
    press(Qt::OtherFocusReason);
    return;
  }
  QPushButton::keyReleaseEvent(event);
}

Option::Option(const QString& caption, QWidget* parent) : QRadioButton(caption, parent) {}

QList<Option*> Option::group() const {
  QList<Option*> options;
  if (!parentWidget()) return options;
  for (QObject* child : parentWidget()->children())
    if (auto* option = qobject_cast<Option*>(child); option && option->autoExclusive()) options << option;
  return options;
}

void Option::keyPressEvent(QKeyEvent* event) {
  int step = 0;
  if (isPlainPressKey(event, {Qt::Key_Down, Qt::Key_Right})) step = 1;
  if (isPlainPressKey(event, {Qt::Key_Up, Qt::Key_Left})) step = -1;
  if (step == 0) {
    QRadioButton::keyPressEvent(event);
    return;
  }
  event->accept();
  const QList<Option*> options = group();
  const qsizetype n = options.size();
  const qsizetype at = options.indexOf(const_cast<Option*>(this));
  for (qsizetype i = 1; i < n; ++i) {
    Option* next = options[((at + step * i) % n + n) % n];
    if (!next->isEnabled() || !next->isVisible()) continue;
    next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    next->click();
    return;
  }
  // Alone in its group, the option stays and is chosen.
  if (!isChecked()) click();
}

void Option::paintEvent(QPaintEvent* event) {
  QRadioButton::paintEvent(event);
  if (!hasFocus()) return;
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect text = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
  QPainter painter(this);
  paintFocusRing(painter, text.adjusted(-3, -2, 3, 2).intersected(rect()));
}

Label::Label(const QString& caption, QWidget* parent) : QLabel(parent) {
  // Set before the text, so that markup in a caption is shown as written.
  setTextFormat(Qt::PlainText);
  setText(caption);
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    runStep(this, [this] { emit clicked(); });
}

Image::Image(QWidget* parent) : QWidget(parent) { installAccessibility(); }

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
  // A pipe or a device in a picture's place would hold the screen for ever.
  if (notARegularFile(path).isEmpty() && p.load(path)) {
    setPicture(p);
    return true;
  }
  picture_ = QPixmap();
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

void Image::setPressable(const QString& accessibleName) {
  pressable_ = true;
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(accessibleName);
}

void Image::press() {
  if (!isEnabled() || !isVisible() || !window()->isEnabled()) return;
  const QPointer<Image> self(this);
  if (pressable_ && !hasFocus()) setFocus(Qt::OtherFocusReason);
  if (!self || !isEnabled() || !isVisible() || !window()->isEnabled()) return;
  runStep(this, [this] { emit clicked(); });
}

void Image::pressLater() {
  QMetaObject::invokeMethod(this, [this] { press(); }, Qt::QueuedConnection);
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
  // A ring only: the style's focus frame would tint the picture.
  if (hasFocus()) paintFocusRing(painter, rect());
}

void Image::mousePressEvent(QMouseEvent* event) {
  const Qt::MouseButton button = event->button();
  const QPoint at = event->position().toPoint();
  event->accept();
  runStep(this, [&] { emit mouseDown(button, at); });
}

void Image::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  event->accept();
  runStep(this, [&] { emit mouseMoved(at); });
}

void Image::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  event->accept();
  if (click) press();
}

void Image::keyPressEvent(QKeyEvent* event) {
  if (!isPlainPressKey(event, {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  press();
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

namespace {

// Opens a control's pop-up menu on the keys that ask for one.
class MenuKeys : public QObject {
 public:
  MenuKeys(QWidget* control, QMenu* menu) : QObject(control), menu_(menu) { control->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    bool asked = false;
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
      asked = (key->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
              (key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    } else if (event->type() == QEvent::ContextMenu) {
      // The window system's own request for the Menu key; the mouse's is
      // the screen's to answer.
      asked = static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard;
    }
    if (!asked) return false;
    event->accept();
    auto* control = static_cast<QWidget*>(watched);
    if (menu_ && !menu_->isVisible() && control->isEnabled()) {
      menu_->popup(control->mapToGlobal(control->rect().center()));
      // Opened by keys, the menu starts on its first item, as arrows expect.
      for (QAction* action : menu_->actions()) {
        if (action->isSeparator() || !action->isVisible() || !action->isEnabled()) continue;
        menu_->setActiveAction(action);
        break;
      }
    }
    return true;
  }

 private:
  QPointer<QMenu> menu_;
};

}  // namespace

void popUpOnMenuKeys(QWidget* control, QMenu* menu) { new MenuKeys(control, menu); }

}  // namespace deskset::forms
