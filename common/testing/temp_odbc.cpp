/*
 * Sets up one ODBC data source for the test process and swaps the database behind it by moving a
 * link.
 */
#include "temp_odbc.h"

#include "temp_database.h"

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

namespace deskset::testing {

QString pointTestOdbcSource(const QString& databaseFile) {
  static const QString name = QStringLiteral("desksettest");
  static QTemporaryDir folder;
  static bool written = false;
  const QString link = folder.path() + QStringLiteral("/source.db");
  // Both ini files and ODBCSYSINI must be in place before the first ODBC connection.
  if (!written) {
    writeTestFile(folder.path() + "/odbcinst.ini", "[SQLite3]\nDriver=libsqlite3odbc.so\n");
    writeTestFile(folder.path() + "/odbc.ini",
              QStringLiteral("[%1]\nDriver=SQLite3\nDatabase=%2\nTimeout=1000\nNoCreat=1\n").arg(name, link).toUtf8());
    qputenv("ODBCSYSINI", folder.path().toUtf8());
    written = true;
  }
  // QFile::link() does not overwrite; this removes the old link, not its database.
  QFile::remove(link);
  if (!QFile::link(databaseFile, link)) throw std::runtime_error("cannot link the test data source");
  return name;
}

}  // namespace deskset::testing
