#pragma once
// Where a data control's database is, and the checks that come before a
// database file is opened: only a regular file that already holds an SQLite
// database with its table is ever opened for writing, so that nothing the
// programs open is created, changed or waited on by mistake.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace deskset {

struct DatabaseLocation {
  enum Kind { None, SqliteFile, OdbcSource } kind = None;
  QString name;  // a file path (already resolved) or a data source name

  static DatabaseLocation sqliteFile(const QString& path) { return {SqliteFile, path}; }
  static DatabaseLocation odbc(const QString& dataSource) { return {OdbcSource, dataSource}; }
  bool operator==(const DatabaseLocation&) const = default;
  // "/…/loan.mdb" or "the data source discovery", for messages.
  QString described() const;
};

namespace databasefile {

// A table's columns: their names in the order a select of all of them gives,
// and whether each holds numbers.
struct TableColumns {
  QString name;  // the table's name as stored
  QStringList names;
  QVector<bool> numeric;
  bool view = false;
};

// Throws DataError unless path is a regular file that starts as an SQLite
// database and is as long as its header says: a missing file, a folder, a
// pipe, device or socket, an empty file, any other file, and one cut short
// each have their own message naming the file. Never waits on the file. A
// file found sound is not read again while it stays the same file, untouched
// since (its size and times as they were).
void checkFile(const QString& path);

// Opens connection on the file for writing, in the write-ahead journal with
// commits that wait for the disk, after checking it read-only: the file (as
// checkFile), the table when one is named, and columns of that table.
// Throws DataError with nothing written to the file. Gives the table's
// columns when a table is named.
std::optional<TableColumns> openSqlite(const QString& connection, const QString& path, const QString& table,
                                       const QStringList& columns);

// The columns of table as a select of all of them finds, through Qt's
// driver, any driver; throws the select's failure.
TableColumns columnsOf(const QSqlDatabase& db, const QString& table);

// The columns of table (or view) on an open SQLite connection; none when the
// database has no such table. Reading them reads the schema, so a file that
// only starts like a database fails here. The columns of each form a table
// takes are read once per program: the engine is asked only for its
// definition. Throws DataError when the database cannot be read.
std::optional<TableColumns> sqliteTableColumns(const QSqlDatabase& db, const QString& table);

// Throws DataError (NoColumn) naming the first of wanted that have lacks,
// compared without case. where is a location's described().
void requireColumns(const QString& table, const QString& where, const QStringList& have,
                    const QStringList& wanted);

// The database file an ODBC data source of the SQLite driver names; empty
// when the data source names none (or is not set up).
QString odbcDatabaseFile(const QString& dataSource);

// Before an ODBC data source is opened: its database file, where it names
// one, passes checkFile; a missing one is said to be missing under the data
// source's name.
void checkOdbcSource(const QString& dataSource);

}  // namespace databasefile
}  // namespace deskset
