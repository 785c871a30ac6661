#include "forms/step.h"

#include <QPointer>
#include <QtGlobal>
#include <exception>

#include "datacontrol.h"
#include "dialogs.h"
#include "forms/program.h"

namespace deskset::forms {

namespace {

// A step that fails again while its box is up (a timer's, say) adds a line to
// the log, not a second box.
bool reporting = false;

void report(Program* program, const QString& told, const char* logged) {
  const QString title = program ? program->title() : QString();
  qWarning("%s: a step was stopped by an error: %s", qUtf8Printable(title), logged);
  if (!program || program->ended() || reporting) return;
  reporting = true;
  program->dialogs().messageBox(
      QStringLiteral("%1\n\nThis step was stopped; nothing more of it was done.").arg(told),
      deskset::StyleOkExclamation, title);
  reporting = false;
}

}  // namespace

bool runStep(const QObject* context, const std::function<void()>& step) {
  // Found before the step, which may delete the control that ran it.
  const QPointer<Program> program = Program::of(context);
  try {
    step();
    return true;
  } catch (const deskset::DataError& e) {
    // The database's own text went to standard error as the error was made.
    report(program, e.message(), e.what());
  } catch (const std::exception& e) {
    report(program,
           QStringLiteral("Something went wrong inside the program (%1).").arg(QString::fromLocal8Bit(e.what())),
           e.what());
  }
  return false;
}

}  // namespace deskset::forms
