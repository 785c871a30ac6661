/*
 * Gives Timer objects their periodic ticks through the TickSource that was current when each was
 * constructed. Construction and both setters end in rearm(), which arms or disarms with that
 * source; the source later calls fire(), which emits tick() inside runStep. RealTicks drives this
 * with a QTimer per timer, ManualTicks with a list of due times moved by hand.
 */
#include "forms/timer.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "forms/step.h"

namespace deskset::forms {

class RealTicks : public TickSource {
 public:
  void arm(Timer& timer) override {
    if (!timer.real_) {
      timer.real_ = new QTimer(&timer);
      timer.real_->setTimerType(Qt::PreciseTimer);
      QObject::connect(timer.real_, &QTimer::timeout, &timer, &Timer::fire);
    }
    timer.real_->start(timer.interval());
  }
  void disarm(Timer& timer) override {
    if (timer.real_) timer.real_->stop();
  }
};

namespace {
RealTicks& realTicks() {
  static RealTicks real;
  return real;
}
TickSource* installed = nullptr;
}  // namespace

TickSource& TickSource::current() { return installed ? *installed : realTicks(); }
void TickSource::install(TickSource* source) { installed = source; }

Timer::Timer(QObject* parent, int intervalMs, bool enabled)
    : QObject(parent), interval_(intervalMs), enabled_(enabled), source_(&TickSource::current()) {
  rearm();
}

Timer::~Timer() { source_->disarm(*this); }

void Timer::setInterval(int ms) {
  interval_ = std::max(0, ms);
  rearm();
}

void Timer::setEnabled(bool on) {
  enabled_ = on;
  rearm();
}

void Timer::rearm() {
  if (enabled_ && interval_ > 0)
    source_->arm(*this);
  else
    source_->disarm(*this);
}

void Timer::fire() {
  if (enabled_ && interval_ > 0) runStep(this, [this] { emit tick(); });
}

int Timer::frameInterval() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double rate = screen ? screen->refreshRate() : 0.0;
  // Having no screen gives 0 and lands here too. Otherwise 60 Hz gives 16.67, rounded to 17, and
  // 144 Hz gives 7.
  if (rate < 20.0 || rate > 500.0) return 16;
  return std::max(1, static_cast<int>(std::lround(1000.0 / rate)));
}

ManualTicks::ManualTicks() = default;
ManualTicks::~ManualTicks() {
  if (&TickSource::current() == this) TickSource::install(nullptr);
}

void ManualTicks::arm(Timer& timer) {
  // Keeps one entry per timer, so arming again replaces the old due time.
  disarm(timer);
  due_.push_back({&timer, now_ + timer.interval()});
}

void ManualTicks::disarm(Timer& timer) {
  std::erase_if(due_, [&](const Due& d) { return d.timer == &timer; });
}

bool ManualTicks::isArmed(const Timer& timer) const {
  return std::any_of(due_.begin(), due_.end(), [&](const Due& d) { return d.timer == &timer; });
}

void ManualTicks::advance(int ms) {
  const qint64 target = now_ + ms;
  for (;;) {
    auto next = std::min_element(due_.begin(), due_.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    if (next == due_.end() || next->at > target) break;
    Timer* timer = next->timer;
    now_ = std::max(now_, next->at);
    next->at += timer->interval();  // the next tick is due one interval on, as a periodic timer's is
    // Must end the pass: a handler may arm, disarm or advance, which changes due_ and can
    // invalidate next. With an interval of 100 armed at 0, advance(250) fires at 100 and 200 and
    // leaves 300 due.
    timer->fire();
  }
  now_ = std::max(now_, target);
}

void ManualTicks::fireNext(Timer& timer) {
  for (Due& d : due_) {
    if (d.timer != &timer) continue;
    now_ = std::max(now_, d.at);
    d.at = now_ + timer.interval();
    timer.fire();
    // The handler may have changed due_, so the loop must not go on.
    return;
  }
}

}  // namespace deskset::forms
