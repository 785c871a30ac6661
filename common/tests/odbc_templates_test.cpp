// The data sources that setup-data registers reach only a database that is
// there: over a folder whose database has gone, none of them makes one.
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "temp_odbc.h"

// Gives each shipped template a section of its own in the test's odbc.ini, aimed at an empty
// folder, then opens every source in turn and expects the folder to stay empty.
TEST(OdbcTemplates, NoDataSourceCreatesAMissingDatabase) {
  QTemporaryDir scratch;
  deskset::testing::pointTestOdbcSource(scratch.filePath("unused.db"));  // sets up ODBCSYSINI
  const QDir templates(QStringLiteral(DESKSET_DATA_DIR "/odbc"));
  const QStringList files = templates.entryList({QStringLiteral("*.ini")}, QDir::Files);
  // With no templates found, the loops below would pass without testing anything.
  ASSERT_FALSE(files.isEmpty());
  QTemporaryDir data;
  QFile sources(qEnvironmentVariable("ODBCSYSINI") + QStringLiteral("/odbc.ini"));
  ASSERT_TRUE(sources.open(QIODevice::Append));
  for (int i = 0; i < files.size(); ++i) {
    QFile t(templates.filePath(files[i]));
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    QByteArray entry = t.readAll();
    const qsizetype end = entry.indexOf(']');
    // Swaps everything up to the first closing bracket for a section name the test knows, so the
    // first template becomes [desksettemplate0].
    entry.replace(0, end + 1, QStringLiteral("[desksettemplate%1]").arg(i).toUtf8());
    entry.replace("@DATA@", data.path().toUtf8());
    sources.write("\n" + entry + "\n");
  }
  // Closing writes out buffered entries before a connection needs them.
  sources.close();
  for (int i = 0; i < files.size(); ++i) {
    const QString connection = QStringLiteral("template%1").arg(i);
    {
      // The handle lives in its own block because removeDatabase wants no QSqlDatabase object
      // still using the connection.
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection);
      db.setDatabaseName(QStringLiteral("desksettemplate%1").arg(i));
      // The result is not looked at: the open may fail, and what counts is which files it leaves
      // behind.
      db.open();
      db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    QDir folder(data.path());
    EXPECT_TRUE(folder.entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty()) << files[i].toStdString();
  }
}
