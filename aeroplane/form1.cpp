/*
 * Runs a full-screen show of two aircraft crossing a sky, closed by a key, a click or enough mouse
 * movement. Form1 keeps three Picture objects holding position and visibility; Sky paints them and
 * reports mouse events back. Timer1 starts a pass, the frame timer moves it step by step, and
 * endPass puts both aircraft back. A moving aircraft reports its old and new place, and that part
 * of the sky is repainted. The pictures must be made before Sky draws the aeroplane, which takes
 * its size from Image2.
 */
#include "form1.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "design.h"
#include "forms/pictures.h"
#include "forms/program.h"
#include "forms/timer.h"

namespace screen {

namespace {
constexpr double kTwips = deskset::kTwipsPerPixel;
constexpr int kStep = 20;
constexpr int kPassEnd = 13000;
}  // namespace

Picture::Picture(const QString& name, QRect twips, bool visible, QObject* parent)
    : QObject(parent),
      left_(twips.x()),
      top_(twips.y()),
      width_(twips.width()),
      height_(twips.height()),
      visible_(visible) {
  setObjectName(name);
}

QRectF Picture::area() const { return {left_ / kTwips, top_ / kTwips, width_ / kTwips, height_ / kTwips}; }

void Picture::setLeft(int twips) {
  // Taken before left_ changes, so the signal covers the place left behind. A hidden picture moves
  // without a signal.
  const QRectF from = area();
  left_ = twips;
  if (visible_) emit moved(from, area());
}

void Picture::setVisible(bool on) {
  if (visible_ == on) return;
  visible_ = on;
  emit moved(area(), area());
}

// Paints the three pictures, and tells the screen where the mouse is.
class Sky : public QWidget {
 public:
  explicit Sky(Form1& form)
      : QWidget(form.client()),
        form_(form),
        sky_(deskset::forms::compiledPicture(QStringLiteral(":/screen/sky.bmp"))),
        airliner_(deskset::forms::compiledPicture(QStringLiteral(":/screen/airliner.png"))),
        aeroplane_(QStringLiteral(":/screen/aeroplane.svg")) {
    setObjectName(QStringLiteral("Sky"));
    // Without a pressed button Qt reports mouse moves only when tracking is on.
    setMouseTracking(true);
    // Qt then leaves the background alone, so paintEvent has to fill every exposed pixel itself,
    // as its gradient does.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

  void renderAeroplane() {
    // The vector picture is drawn once per size, then moved as a bitmap.
    const QRectF at = form_.Image2->area();
    const qreal ratio = devicePixelRatioF();
    // Allocated in device pixels but given the ratio, so at a ratio of 2 the bitmap has twice the
    // width and height and still draws at the size of Image2.
    QPixmap p((at.size() * ratio).toSize());
    p.setDevicePixelRatio(ratio);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    aeroplane_.render(&painter, QRectF(QPointF(0, 0), at.size()));
    aeroplaneBitmap_ = p;
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter p(this);
    p.setClipRegion(event->region());
    // Beyond the sky picture the window shows the same air, without clouds.
    QLinearGradient air(0, 0, 0, form_.Image1->area().height());
    air.setColorAt(0, QColor(0x1f, 0x6f, 0xd1));
    air.setColorAt(0.55, QColor(0x4f, 0x9e, 0xe8));
    air.setColorAt(1, QColor(0xa9, 0xd4, 0xf7));
    p.fillRect(rect(), air);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    draw(p, *form_.Image1, sky_);
    draw(p, *form_.Image3, airliner_);
    draw(p, *form_.Image2, aeroplaneBitmap_);
    if (form_.stepPending_) {
      // Cleared before the signal, so a slot that causes another step can set it again.
      form_.stepPending_ = false;
      emit form_.stepPainted();
    }
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (overSky(event->position())) form_.Image1_MouseDown();
  }

  void mouseMoveEvent(QMouseEvent* event) override {
    if (overSky(event->position())) form_.Image1_MouseMove();
  }

 private:
  static void draw(QPainter& p, const Picture& picture, const QPixmap& bitmap) {
    if (picture.isVisible()) p.drawPixmap(picture.area().topLeft(), bitmap);
  }

  // The whole window is sky, the air beyond the picture too; only the
  // aircraft, which lie above it, take its mouse events.
  bool overSky(QPointF at) const {
    for (const Picture* plane : {form_.Image2, form_.Image3})
      if (plane->isVisible() && plane->area().contains(at)) return false;
    return rect().contains(at.toPoint());
  }

  Form1& form_;
  QPixmap sky_;
  QPixmap airliner_;
  QSvgRenderer aeroplane_;
  QPixmap aeroplaneBitmap_;
};

Form1::Form1(deskset::forms::Program& program) : Screen(program, QStringLiteral("Form1")) {
  setCaption(QString());
  setBorderless(true);
  setControlBox(false);
  setPlacement(Placement::FullScreen);
  setFocusPolicy(Qt::StrongFocus);

  Image1 = new Picture(QStringLiteral("Image1"), {-120, 0, 18060, 13500}, true, this);
  Image2 = new Picture(QStringLiteral("Image2"), {-1680, 8160, 2235, 945}, false, this);
  Image3 = new Picture(QStringLiteral("Image3"), {11880, 960, 1020, 360}, true, this);
  sky_ = new Sky(*this);
  sky_->renderAeroplane();
  auto* fill = new QVBoxLayout(client());  // the sky fills the whole window
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(sky_);
  for (Picture* p : {Image2, Image3})
    connect(p, &Picture::moved, this, [this](QRectF from, QRectF to) {
      sky_->update(from.toAlignedRect().united(to.toAlignedRect()).adjusted(-1, -1, 1, 1));
    });

  Timer1 = addTimer(QStringLiteral("Timer1"), 1000);
  connect(Timer1, &deskset::forms::Timer::tick, this, &Form1::Timer1_Timer);
  // A pass moves one step for each frame the screen paints.
  frames_ = addTimer(QStringLiteral("Frames"), deskset::forms::Timer::frameInterval(), false);
  connect(frames_, &deskset::forms::Timer::tick, this, &Form1::passStep);
}

void Form1::keyPressEvent(QKeyEvent* event) {
  event->accept();
  Form_KeyDown();
}

void Form1::Form_KeyDown() { close(); }

void Form1::Image1_MouseDown() { close(); }

void Form1::Image1_MouseMove() {
  // Counting up from 0, three moves are let through and the fourth closes the window.
  if (MoveCount <= 2)
    MoveCount = static_cast<qint16>(MoveCount + 1);
  else
    close();
}

void Form1::Timer1_Timer() {
  // A tick that comes while a pass is flying is dropped: passes never nest.
  if (passRunning_) return;
  passRunning_ = true;
  steps_ = 0;
  Image2->setVisible(true);
  frames_->setEnabled(true);
}

void Form1::passStep() {
  if (!passRunning_) return;
  Image2->setLeft(Image2->left() + kStep);
  Image3->setLeft(Image3->left() - kStep);
  ++steps_;
  stepPending_ = true;
  // A pass ends on exact equality, so the way to kPassEnd must be a whole number of steps. From
  // -1680 it is 14680 / 20 = 734 steps, from -3000 it is 16000 / 20 = 800.
  if (Image2->left() == kPassEnd) endPass();
}

void Form1::endPass() {
  frames_->setEnabled(false);
  passRunning_ = false;
  // Hidden while it jumps, so each setVisible call repaints one small area. A visible jump from
  // 13000 to -3000 would repaint the whole stretch between.
  Image2->setVisible(false);
  Image2->setLeft(-3000);
  Image2->setVisible(true);
  Image3->setLeft(-3000);
  Image3->setVisible(false);
  // Later passes start from 12000 rather than the 11880 of the first.
  Image3->setLeft(12000);
  Image3->setVisible(true);
}

}  // namespace screen
