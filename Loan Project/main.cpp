// dwellfund: the housing-loan desk. It starts on the loan register.
#include <QApplication>

#include "dialogs.h"
#include "startahead.h"
#include "loandesk.h"
#include "paths.h"
#include "screen.h"
#include "forms/programstyle.h"

int main(int argc, char** argv) {
  deskset::readFontConfigurationAhead();
  QApplication app(argc, argv);
  deskset::connectSessionBusAhead();
  // QApplication takes ownership of the style, so nothing here deletes it.
  QApplication::setStyle(new deskset::forms::ProgramStyle);
  QApplication::setOrganizationName(QStringLiteral("deskset"));
  QApplication::setApplicationName(QStringLiteral("dwellfund"));
  QApplication::setFont(dwellfund::sansFont(8.25, false));
  // Declared before the desk, which works through it, and so destroyed after it.
  deskset::QtDialogs dialogs(QStringLiteral("Housing Loan"));
  const QString file = deskset::setting(QStringLiteral("dwellfund"), dwellfund::kDatabaseSetting).toString();
  dwellfund::LoanDesk desk(dialogs, deskset::resolvePath(file));
  // An unreadable loan table makes start() return false, and the process exits with 1 before any
  // event loop runs.
  if (!desk.start()) return 1;
  return QApplication::exec();
}
