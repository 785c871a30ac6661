#pragma once
// The level-one countdown. It belongs to the level, not to a screen: it runs
// from the first question's load until the level-one result stops it, across
// the unloads of the question screens, and its last tick ends the program on
// whatever screen is showing.
#include <QObject>

namespace deskset::forms {
class Program;
class Timer;
}  // namespace deskset::forms

namespace quiz {

class Countdown : public QObject {
  Q_OBJECT
 public:
  // Lives as a child of the program, which stops it when the program ends.
  explicit Countdown(deskset::forms::Program& program);

  void start();
  void stop();
  bool isRunning() const;

  int timeLimit() const { return TimeLimit; }
  qint64 tickCount() const { return TickCount; }
  deskset::forms::Timer* timer() const { return Timer1; }

 private:
  void Timer1_Timer();

  deskset::forms::Program& program_;
  deskset::forms::Timer* Timer1;
  int TimeLimit = 0;
  qint64 TickCount = 0;  // widens rather than overflowing
};

}  // namespace quiz
