// controlhost FORM.ui                 shows the form and its controls
// controlhost --set-password FORM.ui  asks for the controls' new password twice
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>
#include <termios.h>
#include <unistd.h>

#include "controlhost.h"
#include "startahead.h"
#include "password.h"

namespace {

// One line from the terminal with echo off (or from a pipe as it comes).
QString readSecretLine(const char* prompt) {
  std::fputs(prompt, stderr);
  std::fflush(stderr);
  termios saved{};
  // For a pipe or a file this is false, and the terminal settings are neither changed nor
  // restored.
  const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &saved) == 0;
  if (terminal) {
    termios quiet = saved;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    // TCSAFLUSH also drops input typed but not yet read, so keys struck before echo went off do
    // not become part of the entry.
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  }
  QByteArray line;
  // An int, so that EOF stays distinct from every byte value. End of input ends the line as a
  // newline does, and may leave it empty.
  int c;
  while ((c = std::fgetc(stdin)) != EOF && c != '\n') line.append(static_cast<char>(c));
  if (terminal) {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    // The user's Enter was not echoed, so the line break is written here.
    std::fputc('\n', stderr);
  }
  QString text = QString::fromUtf8(line);
  // Only the raw bytes are wiped here; wiping the returned text is left to the caller.
  deskset::wipe(line);
  return text;
}

// Each outcome sets status instead of returning early, so both entries reach the wipes at the end.
// The result is the program's exit code.
int setPassword(const QString& program) {
  QString first = readSecretLine("New password: ");
  QString second = readSecretLine("The same again: ");
  int status = 0;
  // Tested before the comparison, because two empty entries are equal and would otherwise pass as
  // a match.
  if (first.isEmpty()) {
    std::fputs("An empty password cannot be set; nothing changed.\n", stderr);
    status = 1;
  } else if (first != second) {
    std::fputs("The two entries differ; nothing changed.\n", stderr);
    status = 1;
  } else {
    const QString hash = deskset::hashPassword(first);
    if (hash.isEmpty()) {
      std::fputs("The password could not be hashed; nothing changed.\n", stderr);
      status = 1;
    } else {
      deskset::setPasswordHash(program, hash);
      std::fprintf(stderr, "The password of the form %s is set.\n", qPrintable(program));
    }
  }
  deskset::wipe(first);
  deskset::wipe(second);
  return status;
}

// Setting a password needs no display.
bool onlySettingPassword(int argc, char** argv) {
  // Scans argv directly because the answer decides which application object is made, and the
  // parser runs only after that.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--set-password") == 0) return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool settingPassword = onlySettingPassword(argc, argv);
  if (!settingPassword) deskset::readFontConfigurationAhead();
  std::unique_ptr<QCoreApplication> app(settingPassword ? new QCoreApplication(argc, argv)
                                                        : new QApplication(argc, argv));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Shows a form of controls from their libraries."));
  parser.addHelpOption();
  const QCommandLineOption setPasswordOption(
      QStringLiteral("set-password"), QStringLiteral("Ask for the password of the form's controls and store its hash."));
  parser.addOption(setPasswordOption);
  parser.addPositionalArgument(QStringLiteral("form"), QStringLiteral("The .ui form to show."));
  parser.process(*app);
  const QStringList forms = parser.positionalArguments();
  // showHelp ends the process with status 2, so exactly one form is left for first() below.
  if (forms.size() != 1) parser.showHelp(2);
  const QString form = forms.first();

  if (parser.isSet(setPasswordOption)) {
    // The password belongs to that form: one that is not there has none to set.
    const QFileInfo file(form);
    // A folder fails isFile, as a missing path does. The check comes before setPassword, so a
    // refused form never leads to a prompt.
    if (!file.isFile() || !file.isReadable()) {
      std::fprintf(stderr, "There is no form file %s to set a password for; nothing changed.\n", qPrintable(form));
      return 1;
    }
    // The same function names the form in loadForm, so the hash is stored under the name the
    // form's controls find: "Sample" for forms/Sample.ui.
    return setPassword(deskset::container::settingsNameOf(form));
  }

  deskset::connectSessionBusAhead();
  QString error;
  std::unique_ptr<QWidget> window = deskset::container::loadForm(form, &error);
  if (!window) {
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
  }
  window->show();
  const int status = app->exec();
  // The widgets must be destroyed while the application object still exists.
  window.reset();
  return status;
}
