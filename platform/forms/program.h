#pragma once
// A desktop program: its title, its message boxes, its screens (built on first
// use), what a window's close box does, and the end of the program.
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "forms/screen.h"

namespace deskset {
class Dialogs;
}

namespace deskset::forms {

class Program : public QObject {
  Q_OBJECT
 public:
  Program(QString title, deskset::Dialogs& dialogs);
  ~Program() override;

  const QString& title() const { return title_; }
  // The program an object belongs to: a screen's, or the one it was made in;
  // nullptr for an object of no program.
  static Program* of(const QObject* object);
  deskset::Dialogs& dialogs() const { return dialogs_; }

  using Factory = std::function<Screen*(Program&)>;
  void registerScreen(const QString& name, Factory make);
  template <class S>
  void registerScreen(const QString& name) {
    registerScreen(name, [](Program& p) -> Screen* { return new S(p); });
  }

  // Screens built as `new S(owner)`, each under its class's own name
  // without the namespace (Form1, Form2, ...).
  template <class... S, class Owner>
  void registerScreensOf(Owner& owner) {
    (registerScreen(unqualifiedName(S::staticMetaObject.className()),
                    [&owner](Program&) -> Screen* { return new S(owner); }),
     ...);
  }
  static QString unqualifiedName(const char* className);

  // The screen of that name, built (not shown) on first use.
  Screen* screen(const QString& name);
  template <class S>
  S* screenAs(const QString& name) {
    return static_cast<S*>(screen(name));
  }
  // The screen if it is built; nullptr otherwise.
  Screen* existing(const QString& name) const;

  // Runs the load step if due, then displays the screen.
  void show(const QString& name);
  void hide(const QString& name);
  // Destroys the screen: its timers stop at once and the next use builds it
  // afresh. Safe from the screen's own handler.
  void unload(const QString& name);

  // What a window's close box does; by default it ends the program.
  using CloseRule = std::function<void(Screen&)>;
  void setCloseRule(CloseRule rule);
  void closeRequested(Screen& screen);

  // Ends the program at once: every screen disabled, every timer stopped,
  // the event loop left, so nothing queued runs on.
  void end(int status = 0);
  bool ended() const { return ended_; }

 private:
  QString title_;
  deskset::Dialogs& dialogs_;
  QHash<QString, Factory> factories_;
  QHash<QString, QPointer<Screen>> screens_;
  CloseRule closeRule_;
  bool ended_ = false;
};

}  // namespace deskset::forms
