/*
 * Switches the process to a comma-decimal LC_NUMERIC for as long as a guard object lives. The
 * constructor saves the current locale, has localeFolder compile the German one, switches to it
 * and prints a number to prove the comma appears. If a step fails, the guard stays inactive and
 * keeps the reason.
 */
#include "comma_locale.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace deskset::testing {

namespace {

constexpr const char* kName = "de_DE.UTF-8";

// The folder that holds the compiled locale, made on first use and kept for
// the whole run; an empty path with the reason where localedef failed.
const QString& localeFolder(QString* failure) {
  // Static, so the compiled locale outlasts every guard and is removed when the process ends.
  static QTemporaryDir dir;
  static QString folder;
  static QString reason;
  static bool tried = false;
  if (!tried) {
    // Set before the attempt, so a failed build is not repeated and later guards get the same
    // reason.
    tried = true;
    const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
    if (localedef.isEmpty()) {
      reason = QStringLiteral("localedef is not installed (Debian package locales)");
    } else if (!dir.isValid()) {
      reason = QStringLiteral("no temporary folder for the locale");
    } else {
      QProcess p;
      p.start(localedef, {QStringLiteral("-i"), QStringLiteral("de_DE"), QStringLiteral("-f"),
                          QStringLiteral("UTF-8"), dir.filePath(QString::fromLatin1(kName))});
      p.waitForFinished(-1);
      // localedef warns on some sources but still writes the locale.
      if (p.exitStatus() == QProcess::NormalExit && QDir(dir.filePath(QString::fromLatin1(kName))).exists())
        folder = dir.path();
      else
        reason = QStringLiteral("localedef could not build de_DE.UTF-8: ") +
                 QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    }
  }
  if (failure) *failure = reason;
  return folder;
}

}  // namespace

CommaDecimalLocale::CommaDecimalLocale() {
  // Copied at once, since the C library may overwrite the returned string on the next setlocale
  // call.
  previous_ = std::setlocale(LC_NUMERIC, nullptr);
  const QString folder = localeFolder(&why_);
  if (folder.isEmpty()) return;
  // Must come before setlocale, which looks in LOCPATH for the compiled locale.
  qputenv("LOCPATH", folder.toLocal8Bit());
  if (!std::setlocale(LC_NUMERIC, kName)) {
    why_ = QStringLiteral("the C library refused LC_NUMERIC de_DE.UTF-8");
    return;
  }
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 3.5);
  if (QByteArray(probe) != "3,5") {
    why_ = QStringLiteral("de_DE.UTF-8 does not write a comma decimal");
    std::setlocale(LC_NUMERIC, previous_.constData());
    return;
  }
  active_ = true;
}

CommaDecimalLocale::~CommaDecimalLocale() { std::setlocale(LC_NUMERIC, previous_.constData()); }

}  // namespace deskset::testing
