#include "datacontrol.h"

#include <QApplication>
#include <QAtomicInt>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <limits>

#include "datasql.h"
#include "groupcommit.h"
#include "sqlitestatement.h"

namespace deskset {

using datasql::execOrThrow;
using datasql::failureOf;
using datasql::prepareOrThrow;
using datasql::quoted;

namespace {

// Rowids read with a refresh, so that a first screen shows at once.
constexpr int kFirstBlock = 256;
// Up to this many rows, a table's rowids running without a gap are known
// from its count; past it, counting would read too many of its pages before
// the first screen.
constexpr int kWholeRangeRows = 16384;

// Gives each DataControl a connection name of its own, since Qt keeps connections in one table by
// name.
QAtomicInt connectionCounter;

// Set while this thread runs a write step: a second one on the same thread
// (from events processed during the wait) is refused.
thread_local bool stepOnThisThread = false;

bool onUserInterfaceThread() {
  // The cast fails in a program that runs on a plain QCoreApplication, so such a program has no
  // user-interface thread here, not even its main thread.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

void dropConnection(const QString& name) {
  { QSqlDatabase::database(name, false).close(); }
  QSqlDatabase::removeDatabase(name);
}

}  // namespace

DataControl::DataControl(QObject* parent)
    : QObject(parent), connection_(QStringLiteral("deskset-data-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

DataControl::~DataControl() {
  recordset_.close();
  db_ = QSqlDatabase();
  if (QSqlDatabase::contains(connection_)) dropConnection(connection_);
}

// Takes effect when the database is next opened by refresh or writeStep.
void DataControl::setDatabase(const DatabaseLocation& location) { location_ = location; }

void DataControl::setRecordSource(const QString& source, const QVariant& value) {
  source_ = source;
  value_ = value;
}

DataControl::Source DataControl::parsedSource() const {
  static const QRegularExpression tableOnly(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*$)"));
  static const QRegularExpression selectAll(QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_]\w*)\s*$)"),
                                            QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression selectWhere(
      QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_]\w*)\s+where\s+\[?([A-Za-z_][\w/]*)\]?\s*=\s*\?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  if (auto m = tableOnly.match(source_); m.hasMatch()) return {m.captured(1), {}};
  if (auto m = selectAll.match(source_); m.hasMatch()) return {m.captured(1), {}};
  if (auto m = selectWhere.match(source_); m.hasMatch()) return {m.captured(1), m.captured(2)};
  throw DataError(QStringLiteral("The record source '%1' is not supported.").arg(source_));
}

QSqlDatabase DataControl::db() const {
  if (writer_)
    if (const QSqlDatabase* step = GroupCommit::stepConnection(writer_->key())) return *step;
  return db_;
}

void DataControl::openDatabase(const QString& table) {
  if (db_.isValid()) {
    if (openedLocation_ == location_ && db_.isOpen()) return;
    recordset_.close();
    db_ = QSqlDatabase();
    dropConnection(connection_);
    writer_.reset();
  }
  switch (location_.kind) {
    case DatabaseLocation::None:
      throw DataError(QStringLiteral("No database is set."));
    case DatabaseLocation::SqliteFile: {
      // Checked read-only first, so that a file that is not the program's
      // database is left as it is.
      const auto columns = databasefile::openSqlite(connection_, location_.name, table, wanted_);
      tables_.clear();
      if (columns) tables_.insert(table, *columns);
      break;
    }
    case DatabaseLocation::OdbcSource: {
      tables_.clear();
      databasefile::checkOdbcSource(location_.name);
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connection_);
      db.setDatabaseName(location_.name);
      if (!db.open()) {
        const DataError e = failureOf(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw DataError(QStringLiteral("Cannot open the ODBC data source '%1': %2").arg(location_.name, e.message()),
                        e.kind() == DataError::Failed ? DataError::Missing : e.kind());
      }
      // A writer waits as long here as on a file of our own (the data source
      // names its own wait); a source that is not SQLite ignores this.
      QSqlQuery(db).exec(QStringLiteral("pragma busy_timeout = %1").arg(datasql::lockWaitMs()));
      break;
    }
  }
  // Held rather than looked up by name at each use: the lookup takes a lock
  // that every connection of the program shares.
  db_ = QSqlDatabase::database(connection_, false);
  openedLocation_ = location_;
  writer_ = GroupCommit::of(location_);
}

void DataControl::refresh() {
  recordset_.requireNotWaiting();
  const Source source = parsedSource();
  openDatabase(source.table);
  QSqlDatabase db = this->db();
  const QString where = location_.described();

  // Column names and kinds, in table order.
  auto known = tables_.constFind(source.table);
  if (known == tables_.constEnd()) {
    const QString noTable = location_.kind == DatabaseLocation::OdbcSource
                                ? QStringLiteral("The data source %1 has no table %2.")
                                : QStringLiteral("The database %1 has no table %2.");
    if (datasql::sqliteHandle(db)) {
      const auto read = databasefile::sqliteTableColumns(db, source.table);
      if (!read) throw DataError(noTable.arg(location_.name, source.table), DataError::NoTable);
      known = tables_.insert(source.table, *read);
    } else {
      databasefile::TableColumns read;
      try {
        read = databasefile::columnsOf(db, source.table);
      } catch (const DataError& e) {
        if (e.kind() != DataError::NoTable) throw;
        throw DataError(noTable.arg(location_.name, source.table), DataError::NoTable);
      }
      known = tables_.insert(source.table, read);
    }
  }
  const QStringList& columns = known->names;
  databasefile::requireColumns(source.table, where, columns, wanted_);

  QString condition;
  if (!source.column.isEmpty()) {
    const auto match = std::find_if(columns.begin(), columns.end(), [&](const QString& c) {
      return c.compare(source.column, Qt::CaseInsensitive) == 0;
    });
    if (match == columns.end())
      throw DataError(QStringLiteral("The table %1 in %2 has no column %3.").arg(source.table, where, source.column),
                      DataError::NoColumn);
    condition = QStringLiteral(" and %1 = ?").arg(quoted(*match));
  }

  // Only the rows there when it opened belong to the set, read in rowid order.
  qint64 last = 0;
  RecordSet::MoreRows more;
  if (sqlite3* native = datasql::sqliteHandle(db)) {
    // Read in one go, so that the three agree. A whole table whose rowids run
    // without a gap (no row deleted) has them known without reading them.
    // The engine counts rows by reading every page of the table, so only a
    // small span is counted: a count of a large one would cost more than the
    // first screen.
    const bool whole = source.column.isEmpty() && !known->view;
    datasql::SqliteStatement top(
        native, whole ? QStringLiteral("with r(hi, lo) as (select (select max(rowid) from %1), (select min(rowid) from %1)) "
                                       "select hi, lo, case when hi - lo < %2 then (select count(*) from %1) end from r")
                            .arg(quoted(source.table))
                            .arg(kWholeRangeRows)
                      : QStringLiteral("select max(rowid) from %1").arg(quoted(source.table)));
    if (top.next() && !top.value(0).isNull()) {
      last = top.int64(0);
      if (whole && !top.value(2).isNull()) {
        const qint64 first = top.int64(1);
        const quint64 span = quint64(last) - quint64(first);
        if (span < quint64(kWholeRangeRows) && quint64(top.int64(2)) == span + 1) {
          more.wholeRange = true;
          more.first = first;
          more.last = last;
        }
      }
    }
  } else {
    QSqlQuery top(db);
    top.setForwardOnly(true);
    prepareOrThrow(top, QStringLiteral("select max(rowid) from %1").arg(quoted(source.table)));
    execOrThrow(top);
    last = top.next() && !top.value(0).isNull() ? top.value(0).toLongLong() : 0;
    top.finish();
  }
  const QString rows = QStringLiteral("select rowid from %1 where rowid >= ? and rowid <= %2%3 order by rowid limit ?")
                           .arg(quoted(source.table))
                           .arg(last)
                           .arg(condition);
  more.asList = location_.kind == DatabaseLocation::OdbcSource;
  more.sql = more.asList ? QStringLiteral("select group_concat(rowid) from (%1)").arg(rows) : rows;
  more.value = value_;
  more.bound = !source.column.isEmpty();

  RecordSet::Source filled;
  filled.connection = connection_;
  filled.own = db_;
  filled.databaseKey = writer_->key();
  filled.where = where;
  filled.table = source.table;
  filled.columns = columns;
  filled.numeric = known->numeric;
  filled.wanted = wanted_;
  filled.staticSnapshot = static_;
  recordset_.refill(std::move(filled), std::move(more), kFirstBlock);
  emit recordsetChanged();
}

void DataControl::setLockWait(int milliseconds) { datasql::setLockWaitMs(milliseconds); }

int DataControl::lockWait() { return datasql::lockWaitMs(); }

void DataControl::beginImmediate(QSqlDatabase& db) {
  QSqlQuery q(db);
  const QString begin = QStringLiteral("begin immediate");
  if (location_.kind != DatabaseLocation::SqliteFile || !onUserInterfaceThread()) {
    if (!q.exec(begin)) throw failureOf(q.lastError());
    return;
  }
  // On the user-interface thread the wait is cut into short tries, with the
  // windows painted in between and a busy cursor over them. Meanwhile the
  // record set refuses whatever those events would have it do.
  const auto setTimeout = [&](int ms) { q.exec(QStringLiteral("pragma busy_timeout = %1").arg(ms)); };
  setTimeout(25);
  QElapsedTimer waited;
  waited.start();
  bool cursorShown = false;
  QSqlError error;
  bool begun = false;
  for (;;) {
    if (q.exec(begin)) {
      begun = true;
      break;
    }
    error = q.lastError();
    if (!datasql::isBusy(error) || waited.elapsed() >= datasql::lockWaitMs()) break;
    if (!cursorShown) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorShown = true;
    }
    recordset_.waiting_ = true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    recordset_.waiting_ = false;
  }
  if (cursorShown) QApplication::restoreOverrideCursor();
  setTimeout(datasql::lockWaitMs());
  if (!begun) throw failureOf(error);
}

bool DataControl::writeStep(const std::function<bool()>& check, const std::function<bool()>& write) {
  if (stepOnThisThread)
    throw DataError(QStringLiteral("Another step is still writing the database, so nothing was written."),
                    DataError::Busy);
  stepOnThisThread = true;
  struct Leave {
    ~Leave() { stepOnThisThread = false; }
  } leave;
  Source source;
  try {
    if (!source_.isEmpty()) source = parsedSource();
  } catch (const DataError&) {
    // Opened without its table; the step's own refresh reports the source.
  }
  openDatabase(source.table);
  const std::shared_ptr<GroupCommit> writer = writer_;
  const auto forget = [&] {
    // The set may hold values that were never stored; a snapshot keeps the
    // values it read, which its writes are checked against.
    if (!recordset_.static_) recordset_.cache_.clear();
  };
  try {
    const bool stored = writer->run(
        [&] {
          forget();  // the check reads what is stored now
          if (check && !check()) return false;
          if (betweenCheckAndWrite_) betweenCheckAndWrite_();
          return write();
        },
        [&](QSqlDatabase& db) { beginImmediate(db); });
    if (!stored) forget();
    return stored;
  } catch (...) {
    forget();
    throw;
  }
}

}  // namespace deskset
