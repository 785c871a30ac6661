/*
 * Turns a Qt SQL error into a DataError and words that error for the screens. prepareOrThrow and
 * execOrThrow run a statement and, when it fails, throw what failureOf makes of its error: the
 * numeric result code decides first, and the error's text only where the code settles nothing. The
 * DataError carries a kind and, for a refused value, a column position and a problem; refusalText,
 * withReason and openFailureText later choose their words by these. The lock wait is one setting
 * for the whole process, and the busy messages quote it too.
 */
#include "dataerror.h"

#include <QDebug>
#include <QRegularExpression>
#include <atomic>

#include "datasql.h"

namespace deskset {

namespace {

// In milliseconds, and atomic because any thread may read or set it. Messages quote the value held
// when they are worded, not the one in force when the wait began.
std::atomic<int> lockWait{5000};

// What the words of a refusal say about its column.
DataError::Problem problemOf(const QString& text) {
  // The first match wins, so the order matters: a text with both "not null" and "length(" counts
  // as Empty. Text that matches nothing, even an empty one, gives OutOfRange.
  const QString t = text.toLower();
  if (t.contains(QStringLiteral("not null"))) return DataError::Empty;
  if (t.contains(QStringLiteral("unique"))) return DataError::Duplicate;
  if (t.contains(QStringLiteral("length(")) || t.contains(QStringLiteral("_size"))) return DataError::TooLong;
  return DataError::OutOfRange;
}

QString problemText(DataError::Problem problem, const QString& label) {
  switch (problem) {
    case DataError::TooLong:
      return QStringLiteral("%1 is longer than the table allows.").arg(label);
    case DataError::Empty:
      return QStringLiteral("%1 must not be empty.").arg(label);
    case DataError::NotNumber:
      return QStringLiteral("%1 is not a number.").arg(label);
    case DataError::Duplicate:
      return QStringLiteral("%1 is already stored.").arg(label);
    case DataError::OutOfRange:
    case DataError::NoProblem:
      break;
  }
  return QStringLiteral("%1 holds a value that the table cannot hold.").arg(label);
}

}  // namespace

namespace datasql {

int lockWaitMs() { return lockWait.load(); }
void setLockWaitMs(int milliseconds) { lockWait.store(milliseconds); }

QString quoted(const QString& identifier) {
  // Doubling each inner quote keeps the name from ending early: a"b becomes "a""b".
  QString s = identifier;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

QString rawText(const QSqlError& e) {
  QString t = e.driverText();
  if (!e.databaseText().isEmpty()) t += QStringLiteral(": ") + e.databaseText();
  return t;
}

int resultCode(const QSqlError& e) {
  bool ok = false;
  // SQLite's extended codes keep the primary code in the low byte: 2067 (a unique constraint) &
  // 0xff is 19. An error code that is not a number gives -1, which matches no case in failureOf.
  const int code = e.nativeErrorCode().toInt(&ok);
  return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& e) {
  const int code = resultCode(e);
  // The text is tried as well, for a driver whose native code is not SQLite's number.
  return code == 5 || code == 6 || e.databaseText().contains(QStringLiteral("database is locked"));
}

QString busyText() {
  // Dividing by 1000.0 keeps the fraction: a wait of 2500 ms reads as 2.5 seconds.
  return QStringLiteral("Another program is writing the database and kept it locked for longer than %1 seconds. "
                        "Nothing was written; try again when it has finished.")
      .arg(lockWaitMs() / 1000.0);
}

DataError failureOf(const QSqlError& e, const QStringList& columns) {
  const QString raw = rawText(e);
  qWarning().noquote() << "database:" << raw;
  const QString db = e.databaseText();
  switch (resultCode(e)) {
    case 5:
    case 6:
      return DataError(busyText(), DataError::Busy);
    case 8:
      return DataError(QStringLiteral("The database cannot be written: it is read-only."), DataError::ReadOnly);
    case 11:
      return DataError(QStringLiteral("The database is damaged: its file is cut short or corrupt."),
                       DataError::NotDatabase);
    case 13:
      return DataError(QStringLiteral("The disk is full, so nothing was written."), DataError::Failed);
    case 26:
      return DataError(QStringLiteral("The file is not a database."), DataError::NotDatabase);
    case 19: {
      // The longest column name the refusal names is the one it is about.
      int column = -1;
      // The pattern wants a whole name, so "no" is not found inside "loan_no", but it also accepts
      // a constraint named after the column, such as "loan_size" for "loan". If "loan_size" is
      // itself a column, both match, and the longer wins. With no columns given, the position
      // stays -1.
      for (int c = 0; c < columns.size(); ++c) {
        const QRegularExpression name(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(columns[c]) +
                                          QStringLiteral("($|[^\\w]|_size|_range|_form)"),
                                      QRegularExpression::CaseInsensitiveOption);
        if (name.match(db).hasMatch() && (column < 0 || columns[c].size() > columns[column].size())) column = c;
      }
      return DataError(QStringLiteral("The table refused a value."), DataError::Refused, column, problemOf(db));
    }
    default:
      break;
  }
  // Reached only by codes without a case above, such as -1, so here the text has to tell.
  if (isBusy(e)) return DataError(busyText(), DataError::Busy);
  if (db.contains(QStringLiteral("no such table"))) return DataError(QStringLiteral("The table is missing."), DataError::NoTable);
  return DataError(QStringLiteral("The database could not do it (%1).").arg(db.isEmpty() ? raw : db));
}

void prepareOrThrow(QSqlQuery& q, const QString& sql, const QStringList& columns) {
  if (!q.prepare(sql)) throw failureOf(q.lastError(), columns);
}

void execOrThrow(QSqlQuery& q, const QStringList& columns) {
  if (!q.exec()) throw failureOf(q.lastError(), columns);
}

void execOrThrow(QSqlQuery& q, const QString& sql) {
  if (!q.exec(sql)) throw failureOf(q.lastError());
}

}  // namespace datasql

DataError::DataError(const QString& message, Kind kind) : std::runtime_error(message.toStdString()), kind_(kind) {}

DataError::DataError(const QString& message, Kind kind, int column, Problem problem)
    : DataError(message, kind) {
  column_ = column;
  problem_ = problem;
}

QString DataError::refusalText(const QStringList& columnLabels) const {
  // The position counts in the column list given to failureOf, so the labels must be in that same
  // order. An unknown column or a shorter label list falls back to the general message.
  if (kind_ != Refused || column_ < 0 || column_ >= columnLabels.size()) return message();
  return problemText(problem_, columnLabels[column_]);
}

QString withReason(const QString& message, const DataError& e) {
  const bool actionable = e.kind() == DataError::Busy || e.kind() == DataError::ReadOnly ||
                          e.kind() == DataError::NotStored || e.kind() == DataError::NoColumn;
  return actionable ? message + QStringLiteral("\n\n") + e.message() : message;
}

QString openFailureText(const DataError& e, const QString& what, const QString& file, const QString& table) {
  switch (e.kind()) {
    case DataError::Missing:
      return QStringLiteral("%1 cannot be opened: the database %2 is missing.\n\nRun ./deskset setup-data to "
                            "create the sample data.")
          .arg(what, file);
    case DataError::Busy:
      return QStringLiteral("%1 cannot be opened now: another program is writing the database %2 and has kept "
                            "it locked for longer than %3 seconds.\n\nTry again when it has finished.")
          .arg(what, file)
          .arg(datasql::lockWaitMs() / 1000.0);
    case DataError::NoTable:
      return QStringLiteral("%1 cannot be opened: the database %2 has no table %3.").arg(what, file, table);
    case DataError::NotAFile:
    case DataError::NotDatabase:
    case DataError::NoColumn:
      // These name the file themselves, and setup-data leaves such a file as it is.
      return QStringLiteral("%1 cannot be opened.\n\n%2").arg(what, e.message());
    // Failed, ReadOnly, Refused and NotStored end here, with the error's own message as the
    // reason.
    default:
      return QStringLiteral("%1 cannot be opened: the database %2 could not be read.\n\n%3")
          .arg(what, file, e.message());
  }
}

}  // namespace deskset
