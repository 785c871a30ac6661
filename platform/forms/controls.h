#pragma once
// The controls a designed screen is built from, where Qt's own widgets do not
// behave as the screens' handlers expect.
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

class QMenu;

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

// A caption as it reads: without the "&" before its access key ("&&" is one "&").
QString captionText(QString caption);

// A command button with one press path. Every way in (a click, its access
// key, Enter or Space, a screen reader's press action, a call of click())
// first takes the focus, so the lost-focus step of the box that had it runs
// before the button's own step. A step that refuses (it keeps the focus in
// its box, disables or hides the screen, ends the program) stops the press,
// and the button never looks pressed for it. The button's step runs through
// runStep: an error that escapes it is told, and the program goes on.
class CommandButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

  // A press by the program, through the same path as the user's. (Qt's own
  // QAbstractButton::click(), called through a base class, is the bare signal.)
  void click();
  // A press by the accessibility press action: carried out from the event
  // loop, so that the screen reader that asked is not kept waiting on a box.
  void pressLater();

  // Whether a lost-focus step that keeps the focus in its box stops the
  // press (the default). Off, the button's step runs after any such step, as
  // long as the screen is still up and enabled and the button enabled.
  void setRefocusStopsPress(bool on) { refocusStopsPress_ = on; }
  bool refocusStopsPress() const { return refocusStopsPress_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void press(Qt::FocusReason reason);
  // The step, once the focus is taken, unless the focus step refused it.
  void runPressedStep();
  // Takes the focus as a press does; false when a step refused the press.
  bool takeFocusForPress(Qt::FocusReason reason);
  bool pressAllowed() const;

  bool refocusStopsPress_ = true;
};

// An option button of a group (the options with one parent). The arrow keys
// move to the next or previous option of the group and choose it, round from
// the last to the first; the focus alone chooses nothing. The focus mark
// shows on any background.
class Option : public QRadioButton {
  Q_OBJECT
 public:
  explicit Option(const QString& caption, QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<Option*> group() const;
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
// A pressable picture (one that leads on, say) takes the focus in the tab
// order, shows it, and is pressed by Enter or Space and by a screen reader's
// press action as by a click; assistive tools see a button of its name.
// Others are pictures to them, named if they are given a name.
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

  void setPressable(const QString& accessibleName);
  bool isPressable() const { return pressable_; }
  // A press by a key, the program or the accessibility action.
  void press();
  void pressLater();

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
  bool pressable_ = false;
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

// The pop-up menu of a control, by keys: the Menu key and Shift+F10 open it
// at the control while the control has the focus, with its first item
// active. What the mouse does stays the screen's own.
void popUpOnMenuKeys(QWidget* control, QMenu* menu);

}  // namespace deskset::forms
