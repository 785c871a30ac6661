#pragma once
// The controls a designed screen is built from, where Qt's own widgets do not
// behave as the screens' handlers expect.
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

namespace deskset::forms {

// A text box that tells when the user moves the focus out of it (Tab, a click
// elsewhere in the program, an access key), not when another window or a
// message box takes it.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(QWidget* parent = nullptr);

 signals:
  void lostFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

// A command button pressed as the screens expect: a press by the mouse, by its
// access key or by Enter first takes the focus, so the lost-focus step of the
// box that had it runs before the button's own step. A step that refuses (it
// keeps the focus in its box, disables or hides the screen, ends the program)
// stops the press, and the button never looks pressed for it.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  // Whether a lost-focus step that keeps the focus in its box stops the
  // press (the default). Off, the button's step runs after any such step, as
  // long as the screen is still up and enabled and the button enabled.
  void setRefocusStopsPress(bool on) { refocusStopsPress_ = on; }
  bool refocusStopsPress() const { return refocusStopsPress_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // Takes the focus as a press does; false when a step refused the press.
  bool takeFocusForPress(Qt::FocusReason reason);
  bool pressAllowed() const;

  bool refocusStopsPress_ = true;
};

// A label whose caption is always plain text: typed names never read as markup.
class Label : public QLabel {
  Q_OBJECT
 public:
  explicit Label(const QString& caption, QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

// A picture that takes clicks. It is sized to its picture unless stretched
// to its designed place. A picture that cannot be loaded shows a plain
// placeholder of the expected size naming the file, and still takes clicks.
// Given a focus policy, it shows the focus and Enter or Space clicks it.
class Image : public QWidget {
  Q_OBJECT
 public:
  explicit Image(QWidget* parent = nullptr);

  void setPicture(const QPixmap& picture);
  // Loads a picture file; false (and the placeholder) when it cannot be read.
  bool loadPicture(const QString& path, QSize expected = {});
  void clearPicture();
  const QPixmap& picture() const { return picture_; }
  bool hasPicture() const { return !picture_.isNull(); }
  QString missingFile() const { return missing_; }

  // Stretched, the picture fills the control's designed size.
  void setStretch(bool on);
  bool stretch() const { return stretch_; }

  QSize sizeHint() const override;

 signals:
  void clicked();
  void mouseDown(Qt::MouseButton button, QPoint at);
  void mouseMoved(QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void paintFocus(QPainter& painter);

  QPixmap picture_;
  QString missing_;
  bool stretch_ = false;
};

// A drawn shape: rectangle, square, oval, circle, rounded rectangle or
// rounded square, as the shape codes 0 to 5 name them.
class Shape : public QWidget {
  Q_OBJECT
 public:
  explicit Shape(QWidget* parent = nullptr);
  void setShape(int code);
  void setBorderColor(const QColor& color);
  void setBorderWidth(int pixels);
  // An invalid colour leaves the inside transparent.
  void setFillColor(const QColor& color);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int shape_ = 0;
  QColor border_ = Qt::black;
  int borderWidth_ = 1;
  QColor fill_;
};

// A straight line between two points of its parent, drawn over what lies
// under it; it takes no mouse input.
class Line : public QWidget {
  Q_OBJECT
 public:
  Line(QPointF from, QPointF to, QWidget* parent = nullptr);  // in pixels of the parent
  void setColor(const QColor& color);
  void setWidth(int pixels);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void place();
  QPointF from_, to_;
  QColor color_ = Qt::black;
  int width_ = 1;
};

}  // namespace deskset::forms
