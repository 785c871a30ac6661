/*
 * Runs SQL straight on the SQLite engine beneath a Qt database connection, with values and errors
 * translated to and from Qt's types. A handle taken from an open connection feeds a statement,
 * which is prepared once, bound, stepped row by row, then reset and bound again for another round.
 * The connection is only borrowed, while the prepared statement is owned and finalized here. Any
 * failing engine call in preparing, binding or stepping ends in one throw, worded like the Qt
 * driver's own errors.
 */
#include "sqlitestatement.h"

#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QTime>
#include <sqlite3.h>

#include <cstring>
#include <utility>

#include "datasql.h"

namespace deskset::datasql {

sqlite3* sqliteHandle(const QSqlDatabase& db) {
  const QSqlDriver* driver = db.driver();
  if (!driver || !driver->isOpen()) return nullptr;
  // The driver hands out its handle as a QVariant of a driver-specific type, so the type name must
  // match before the cast; another database's driver yields nullptr.
  const QVariant handle = driver->handle();
  if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, const QStringList& columns)
    : db_(db), columns_(columns) {
  const QByteArray utf8 = sql.toUtf8();
  // The persistent flag tells SQLite that the statement will be kept and reused. With no tail
  // pointer asked for, only the first statement in sql is compiled.
  const int code = sqlite3_prepare_v3(db_, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                                      nullptr);
  if (code != SQLITE_OK) {
    // A throwing constructor never reaches the destructor, so the cleanup has to happen here.
    sqlite3_finalize(std::exchange(stmt_, nullptr));
    fail(code, QStringLiteral("Unable to execute statement"));
  }
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      stmt_(std::exchange(other.stmt_, nullptr)),
      columns_(std::move(other.columns_)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(stmt_);
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    columns_ = std::move(other.columns_);
  }
  return *this;
}

void SqliteStatement::fail(int code, const QString& doing) const {
  // The error as Qt's driver reports it, so that it is told in the same words.
  const QString text = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString::fromUtf8(sqlite3_errstr(code));
  throw failureOf(QSqlError(doing, text, QSqlError::StatementError, QString::number(code)), columns_);
}

void SqliteStatement::bind(int index, qint64 value) {
  const int code = sqlite3_bind_int64(stmt_, index + 1, value);
  if (code != SQLITE_OK) fail(code, QStringLiteral("Unable to bind parameters"));
}

void SqliteStatement::bind(int index, const QVariant& value) {
  // Callers count parameters from 0, SQLite from 1: index 0 binds the first one.
  const int at = index + 1;
  int code = SQLITE_OK;
  const auto text = [&](const QString& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since the string is gone before the statement
    // is stepped.
    return sqlite3_bind_text16(stmt_, at, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
  };
  const int type = value.typeId();
  // In Qt 6 a QVariant holding a null string or an invalid date is not itself null, so the held
  // value is checked too. An empty but non-null string stays empty text.
  const bool null = value.isNull() ||
                    (type == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull()) ||
                    (type == QMetaType::QByteArray && static_cast<const QByteArray*>(value.constData())->isNull()) ||
                    (type == QMetaType::QDateTime && !value.toDateTime().isValid()) ||
                    (type == QMetaType::QDate && !value.toDate().isValid()) ||
                    (type == QMetaType::QTime && !value.toTime().isValid());
  if (null) {
    code = sqlite3_bind_null(stmt_, at);
  } else {
    switch (type) {
      case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        code = sqlite3_bind_blob(stmt_, at, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
      }
      case QMetaType::Int:
      case QMetaType::Bool:
        code = sqlite3_bind_int(stmt_, at, value.toInt());
        break;
      case QMetaType::Double:
        code = sqlite3_bind_double(stmt_, at, value.toDouble());
        break;
      case QMetaType::UInt:
      case QMetaType::LongLong:
        // An unsigned int can exceed a signed 32-bit integer, so it is bound as 64 bits.
        code = sqlite3_bind_int64(stmt_, at, value.toLongLong());
        break;
      case QMetaType::QDateTime:
        code = text(value.toDateTime().toString(Qt::ISODateWithMs));
        break;
      case QMetaType::QTime:
        // Five past nine is stored as "09:05:00.000".
        code = text(value.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
        break;
      default:
        code = text(value.toString());
        break;
    }
  }
  if (code != SQLITE_OK) fail(code, QStringLiteral("Unable to bind parameters"));
}

bool SqliteStatement::next() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // Resetting ends the failed run, so the statement can be used again after the throw.
  sqlite3_reset(stmt_);
  fail(code, QStringLiteral("Unable to fetch row"));
}

void SqliteStatement::run() {
  while (next()) {}
  reset();
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(stmt_); }

QString SqliteStatement::columnName(int column) const {
  return QString::fromUtf8(sqlite3_column_name(stmt_, column));
}

qint64 SqliteStatement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }

QVariant SqliteStatement::value(int column) const {
  switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_INTEGER:
      return qint64(sqlite3_column_int64(stmt_, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(stmt_, column);
    case SQLITE_NULL:
      return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB:
      return QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, column)),
                        sqlite3_column_bytes(stmt_, column));
    default: {
      const auto* text = static_cast<const QChar*>(sqlite3_column_text16(stmt_, column));
      // The size comes in bytes and is read after the UTF-16 conversion: "abc" gives 6 bytes, so 3
      // characters.
      return QString(text, sqlite3_column_bytes16(stmt_, column) / qsizetype(sizeof(QChar)));
    }
  }
}

void SqliteStatement::reset() {
  // Bound values survive a reset until they are bound anew. The result can be ignored, as it only
  // repeats a step's failure, which next() has already thrown.
  sqlite3_reset(stmt_);
}

}  // namespace deskset::datasql
