#pragma once
// The screen saver's only screen: the sky, and two aircraft that cross it in
// opposite directions, one pass on each tick of Timer1.
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSvgRenderer>
#include <QtGlobal>

#include "forms/screen.h"

namespace deskset::forms {
class Timer;
}

namespace screen {

// A picture on the sky. Its place is kept in twips as exact whole numbers and
// painted at fractional pixels, so the flight never drifts by rounding.
class Picture : public QObject {
  Q_OBJECT
 public:
  Picture(const QString& name, QRect twips, bool visible, QObject* parent);
  int left() const { return left_; }
  int top() const { return top_; }
  bool isVisible() const { return visible_; }
  void setLeft(int twips);
  void setVisible(bool on);
  // Where it stands on the window, in pixels (fractions kept).
  QRectF area() const;

 signals:
  void moved(QRectF from, QRectF to);

 private:
  int left_, top_, width_, height_;
  bool visible_;
};

class Sky;

class Form1 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  explicit Form1(deskset::forms::Program& program);

  Picture* Image1;
  Picture* Image2;
  Picture* Image3;
  deskset::forms::Timer* Timer1;

  qint16 MoveCount = 0;

  bool passRunning() const { return passRunning_; }
  // Steps of the pass under way, or of the last one.
  int passSteps() const { return steps_; }

  // The handlers, one per event.
  void Form_KeyDown();
  void Image1_MouseDown();
  void Image1_MouseMove();
  void Timer1_Timer();

 signals:
  // A step of the pass has been painted.
  void stepPainted();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  friend class Sky;
  void passStep();
  void endPass();

  Sky* sky_;
  deskset::forms::Timer* frames_;
  bool passRunning_ = false;
  bool stepPending_ = false;
  int steps_ = 0;
};

}  // namespace screen
