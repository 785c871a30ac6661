#pragma once
// The screens' timers and where their time comes from. A screen's timer ticks
// on the user-interface thread; tests put a hand-driven tick source in place of
// real time so that no test waits for a countdown or an animation.
#include <QObject>
#include <QTimer>

namespace deskset::forms {

class Timer;

class TickSource {
 public:
  virtual ~TickSource() = default;
  // Arms the timer for its interval from now, or disarms it.
  virtual void arm(Timer& timer) = 0;
  virtual void disarm(Timer& timer) = 0;

  // The source timers arm with; real time unless a test installed another.
  static TickSource& current();
  // nullptr puts real time back. Timers already armed keep their source.
  static void install(TickSource* source);
};

class Timer : public QObject {
  Q_OBJECT
 public:
  explicit Timer(QObject* parent = nullptr, int intervalMs = 0, bool enabled = true);
  ~Timer() override;

  int interval() const { return interval_; }
  bool isEnabled() const { return enabled_; }
  // Changing either starts the interval again; a zero interval never ticks.
  void setInterval(int ms);
  void setEnabled(bool on);

  // Called by the tick source when the interval has run out.
  void fire();

  // The interval between two painted frames of the primary screen, in ms.
  static int frameInterval();

 signals:
  void tick();

 private:
  friend class RealTicks;
  void rearm();

  int interval_ = 0;
  bool enabled_ = false;
  TickSource* source_ = nullptr;
  QTimer* real_ = nullptr;
};

// Time that moves only when a test says so.
class ManualTicks : public TickSource {
 public:
  ManualTicks();
  ~ManualTicks() override;
  void arm(Timer& timer) override;
  void disarm(Timer& timer) override;

  // Moves time on by ms, firing every tick that falls due on the way, in
  // order. A handler may advance time itself (a tick while a box is up).
  void advance(int ms);
  // Fires the timer's next tick at once, wherever it stands.
  void fireNext(Timer& timer);
  bool isArmed(const Timer& timer) const;
  qint64 now() const { return now_; }

 private:
  struct Due {
    Timer* timer;
    qint64 at;
  };
  std::vector<Due> due_;
  qint64 now_ = 0;
};

}  // namespace deskset::forms
