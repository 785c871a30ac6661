/*
 * Runs a one-second timer against a limit of 300 ticks; reaching it shows a message and ends the
 * program with code 0, unless stop() comes first.
 */
#include "countdown.h"

#include "dialogs.h"
#include "forms/program.h"
#include "forms/timer.h"

namespace quiz {

Countdown::Countdown(deskset::forms::Program& program)
    : QObject(&program), program_(program), Timer1(new deskset::forms::Timer(this, 1000, false)) {
  Timer1->setObjectName(QStringLiteral("Timer1"));
  connect(Timer1, &deskset::forms::Timer::tick, this, &Countdown::Timer1_Timer);
}

void Countdown::start() {
  // 300 ticks, five minutes; limit and count are both set here, so a restart gets the full time.
  TimeLimit = 60 * 5;
  TickCount = 0;
  Timer1->setInterval(1000);
  Timer1->setEnabled(true);
}

void Countdown::stop() { Timer1->setEnabled(false); }

bool Countdown::isRunning() const { return Timer1->isEnabled(); }

void Countdown::Timer1_Timer() {
  ++TickCount;
  if (TickCount != TimeLimit) return;
  // Ticks go on while the box is up; only this one equals the limit.
  program_.dialogs().messageBox(QStringLiteral("Your time is over"), deskset::StyleOk);
  Timer1->setEnabled(false);
  program_.end(0);
}

}  // namespace quiz
