#pragma once
// A statement run through the engine's own interface on a connection that
// Qt's SQLite driver opened; for the data layer's many-row reads and its
// checks on opening. Qt's driver copies each value of each row into its own
// cache and rewrites every statement's placeholders, which costs many times
// what the engine does. Values come back as that driver would give them, so
// that a row reads the same either way.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace deskset::datasql {

// The engine's handle of db while db is an open connection of the SQLite
// driver; null for any other.
sqlite3* sqliteHandle(const QSqlDatabase& db);

class SqliteStatement {
 public:
  SqliteStatement() = default;
  // Throws DataError in words when sql cannot be prepared (columns name a
  // refusal's column, as failureOf's do).
  SqliteStatement(sqlite3* db, const QString& sql, const QStringList& columns = {});
  ~SqliteStatement();
  SqliteStatement(SqliteStatement&& other) noexcept;
  SqliteStatement& operator=(SqliteStatement&& other) noexcept;
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool isValid() const { return stmt_ != nullptr; }
  sqlite3* connection() const { return db_; }

  // Parameters count from 0. A value binds as Qt's driver binds it: text,
  // a number, a blob or Null.
  void bind(int index, qint64 value);
  void bind(int index, const QVariant& value);
  // Steps to the next row; false once there is none. Throws DataError when
  // the step fails, with the statement reset.
  bool next();
  // Runs the statement to its end and resets it.
  void run();
  int columnCount() const;
  QString columnName(int column) const;
  qint64 int64(int column) const;
  QVariant value(int column) const;
  // Ends the read, so that the statement holds no snapshot of the database;
  // it may run again with the same or new values.
  void reset();

 private:
  [[noreturn]] void fail(int code, const QString& doing) const;

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  QStringList columns_;
};

}  // namespace deskset::datasql
