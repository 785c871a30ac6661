/*
 * Keeps a program's screens by name and builds each from its registered factory when it is first
 * asked for. The table holds guarded pointers, so a screen deleted elsewhere reads as not built
 * and is made again. Once end has set ended_, nothing is shown, close requests are ignored and a
 * screen built late comes up disabled.
 */
#include "forms/program.h"

#include "dialogs.h"
#include "forms/timer.h"

namespace deskset::forms {

Program::Program(QString title, deskset::Dialogs& dialogs)
    : title_(std::move(title)), dialogs_(dialogs), closeRule_([this](Screen&) { end(0); }) {}

Program::~Program() {
  for (const QPointer<Screen>& s : std::as_const(screens_)) delete s.data();
}

void Program::registerScreen(const QString& name, Factory make) { factories_.insert(name, std::move(make)); }

// Walks up from the object itself through its parents; the nearest screen or program answers.
Program* Program::of(const QObject* object) {
  for (const QObject* o = object; o; o = o->parent()) {
    if (auto* screen = qobject_cast<const Screen*>(o)) return &screen->program();
    if (auto* program = qobject_cast<const Program*>(o)) return const_cast<Program*>(program);
  }
  return nullptr;
}

// "app::Form1" gives "Form1". Without a colon lastIndexOf returns -1, so the whole name is kept.
QString Program::unqualifiedName(const char* className) {
  const QString name = QString::fromLatin1(className);
  return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

Screen* Program::screen(const QString& name) {
  if (Screen* s = existing(name)) return s;
  const auto make = factories_.constFind(name);
  Q_ASSERT_X(make != factories_.constEnd(), "Program::screen", qPrintable(name));
  if (make == factories_.constEnd()) return nullptr;
  Screen* s = (*make)(*this);
  if (ended_) s->setEnabled(false);
  screens_.insert(name, s);
  return s;
}

Screen* Program::existing(const QString& name) const {
  const auto it = screens_.constFind(name);
  return it == screens_.constEnd() ? nullptr : it->data();
}

void Program::show(const QString& name) {
  if (ended_) return;
  // Guarded because the load step can delete the screen. An unloaded one lives on until its
  // deferred deletion, so the table is compared as well.
  const QPointer<Screen> s(screen(name));
  if (!s) return;
  s->ensureLoaded();
  // The load step may have ended the program or unloaded the screen.
  if (!s || ended_ || existing(name) != s) return;
  s->display();
  s->raise();
  s->activateWindow();
}

void Program::hide(const QString& name) {
  if (Screen* s = existing(name)) s->hide();
}

void Program::unload(const QString& name) {
  Screen* s = existing(name);
  if (!s) return;
  // Out of the table first, so the name can be built afresh while the old screen still waits for
  // deleteLater, which lets a running handler of that screen return.
  screens_.remove(name);
  for (Timer* t : s->findChildren<Timer*>()) t->setEnabled(false);
  s->hide();
  s->setEnabled(false);
  s->deleteLater();
}

void Program::setCloseRule(CloseRule rule) { closeRule_ = std::move(rule); }

void Program::closeRequested(Screen& screen) {
  if (!ended_ && closeRule_) closeRule_(screen);
}

void Program::end(int status) {
  if (ended_) return;
  // Set before the rest, so a call of end from anything below returns at once and the first status
  // stands.
  ended_ = true;
  for (const QPointer<Screen>& s : std::as_const(screens_)) {
    if (!s) continue;
    s->setEnabled(false);
    for (Timer* t : s->findChildren<Timer*>()) t->setEnabled(false);
  }
  // Timers parented to the program rather than to a screen.
  for (Timer* t : findChildren<Timer*>()) t->setEnabled(false);
  dialogs_.endProgram(status);
}

}  // namespace deskset::forms
