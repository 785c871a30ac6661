#include "recordset.h"

#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>
#include <limits>

#include "datasql.h"
#include "groupcommit.h"
#include "numbers.h"

namespace deskset {

using datasql::execOrThrow;
using datasql::prepareOrThrow;
using datasql::quoted;

namespace {

constexpr int kBlock = 64;  // rows read from the database at a time
constexpr int kFirstRows = 16;  // on a first look at a set
// Rowids read per turn of the event loop after the first block.
constexpr int kBackgroundBlock = 4096;
constexpr int kBackgroundDelayMs = 100;

}  // namespace

// ---- RecordSet ----

RecordSet::RecordSet() {
  // The first block waits for the screen to show what it has; then one block
  // per turn of the event loop, small enough to keep the screen responsive.
  background_.setInterval(kBackgroundDelayMs);
  connect(&background_, &QTimer::timeout, this, [this] {
    background_.setInterval(0);
    if (waiting_) return;  // a step of this control waits for the lock
    try {
      if (open_ && !complete_) fetchBlock(kBackgroundBlock);
    } catch (const DataError&) {
      // Left for a step that needs the rows, which then reports it.
    }
    if (complete_ || !open_) background_.stop();
  });
}

RecordSet::~RecordSet() = default;

void RecordSet::refill(Source source, MoreRows more, int firstBlock) {
  background_.stop();
  source_ = std::move(source);
  static_ = source_.staticSnapshot;
  more_ = std::move(more);
  rangeTaken_ = 0;
  rowIds_.clear();
  cache_.clear();
  pending_.clear();
  mode_ = Mode::None;
  onDeleted_ = false;
  pos_ = -1;
  open_ = true;
  complete_ = false;
  {
    // Whoever shows the set starts afresh with the control's recordsetChanged.
    const QSignalBlocker quiet(this);
    fetchBlock(firstBlock);
  }
  pos_ = rowIds_.isEmpty() ? -1 : 0;
  if (!complete_) readLater();
  holdCurrent();
}

QSqlDatabase RecordSet::db() const {
  if (const QSqlDatabase* step = GroupCommit::stepConnection(source_.databaseKey)) return *step;
  return ownConnection();
}

QSqlDatabase RecordSet::ownConnection() const {
  return source_.own.isValid() ? source_.own : QSqlDatabase::database(source_.connection, false);
}

void RecordSet::requireNotWaiting() const {
  if (waiting_)
    throw DataError(QStringLiteral("These rows are being written; try again when that has finished."),
                    DataError::Busy);
}

bool RecordSet::eof() const {
  if (onDeleted_) return false;
  reach(pos_);
  return rowIds_.isEmpty() || pos_ >= rowIds_.size();
}

bool RecordSet::bof() const {
  if (onDeleted_) return false;
  return rowIds_.isEmpty() || pos_ < 0;
}

int RecordSet::recordCount() const {
  requireOpen();
  reach(std::numeric_limits<int>::max() - 1);
  return static_cast<int>(rowIds_.size());
}

bool RecordSet::isEmpty() const {
  requireOpen();
  reach(0);
  return rowIds_.isEmpty();
}

int RecordSet::absolutePosition(int base) const {
  requireOpen();
  const int row = currentRow();
  return row < 0 ? -1 : row + base;
}

int RecordSet::currentRow() const {
  if (!open_ || onDeleted_ || pos_ < 0 || pos_ >= rowIds_.size()) return -1;
  return pos_;
}

qint64 RecordSet::currentRowId() const {
  const int row = currentRow();
  return row < 0 ? -1 : rowIds_[row];
}

qint64 RecordSet::rowIdAt(int row) const {
  reach(row);
  return row >= 0 && row < rowIds_.size() ? rowIds_[row] : -1;
}

void RecordSet::readLater() { background_.start(); }

void RecordSet::reach(int row) const {
  if (complete_ || !open_ || row < rowIds_.size()) return;
  requireNotWaiting();
  while (!complete_ && open_ && row >= rowIds_.size())
    fetchBlock(std::max(kBackgroundBlock, row + 1 - static_cast<int>(rowIds_.size())));
}

namespace {

// The statement of sql on the engine's connection db: the one kept while it
// is of the same connection and text, else a fresh one kept from now on. A
// step's connection, which is not the set's own, gets one of its own in once.
datasql::SqliteStatement& nativeStatement(sqlite3* db, const QString& sql, bool step, datasql::SqliteStatement& once,
                                          datasql::SqliteStatement& kept, QString& keptSql) {
  if (step) return once = datasql::SqliteStatement(db, sql);
  if (!kept.isValid() || kept.connection() != db || keptSql != sql) {
    kept = datasql::SqliteStatement();
    keptSql.clear();
    kept = datasql::SqliteStatement(db, sql);
    keptSql = sql;
  }
  return kept;
}

// Resets a statement however its read ends, so that it holds no snapshot.
struct ResetOnExit {
  datasql::SqliteStatement& q;
  ~ResetOnExit() { q.reset(); }
};

}  // namespace

void RecordSet::fetchBlock(int rows) const {
  // A step reads through the writer's connection, with a statement of its own.
  const QSqlDatabase* step = GroupCommit::stepConnection(source_.databaseKey);
  const QSqlDatabase db = step ? *step : ownConnection();
  // From the smallest rowid there may be, or from the one after the last read.
  if (!rowIds_.isEmpty() && rowIds_.last() == std::numeric_limits<qint64>::max()) {
    complete_ = true;
    return;
  }
  const qint64 from = rowIds_.isEmpty() ? std::numeric_limits<qint64>::min() : rowIds_.last() + 1;
  QVector<qint64> ids;
  ids.reserve(std::min(rows, kBackgroundBlock));
  if (more_.wholeRange) {
    // Known without asking: the rowids after those handed out, up to the last.
    const quint64 left = quint64(more_.last) - quint64(more_.first) + 1 - rangeTaken_;
    const quint64 count = std::min<quint64>(quint64(rows), left);
    for (quint64 i = 0; i < count; ++i) ids.append(qint64(quint64(more_.first) + rangeTaken_ + i));
    rangeTaken_ += count;
  } else if (sqlite3* native = datasql::sqliteHandle(db); native && !more_.asList) {
    datasql::SqliteStatement once;
    datasql::SqliteStatement& q = nativeStatement(native, more_.sql, step, once, nativeBlocks_, nativeBlocksSql_);
    const ResetOnExit reset{q};
    int at = 0;
    q.bind(at++, from);
    if (more_.bound) q.bind(at++, more_.value);
    q.bind(at, qint64(rows));
    while (q.next()) ids.append(q.int64(0));
  } else {
    std::unique_ptr<QSqlQuery> once;
    if (step || !blocks_ || blocksSql_ != more_.sql) {
      auto prepared = std::make_unique<QSqlQuery>(db);
      prepared->setForwardOnly(true);
      prepareOrThrow(*prepared, more_.sql);
      if (step) {
        once = std::move(prepared);
      } else {
        blocks_ = std::move(prepared);
        blocksSql_ = more_.sql;
      }
    }
    QSqlQuery& q = once ? *once : *blocks_;
    int at = 0;
    q.bindValue(at++, from);
    if (more_.bound) q.bindValue(at++, more_.value);
    q.bindValue(at, rows);
    execOrThrow(q);
    if (more_.asList) {
      if (q.next()) {
        const QString list = q.value(0).toString();
        if (!list.isEmpty())
          for (QStringView id : QStringView(list).split(u',')) ids.append(id.toLongLong());
      }
    } else {
      while (q.next()) ids.append(q.value(0).toLongLong());
    }
    q.finish();  // a statement left open would hold its snapshot
  }
  if (ids.size() < rows) complete_ = true;
  if (ids.isEmpty()) return;
  auto* self = const_cast<RecordSet*>(this);
  const int first = static_cast<int>(rowIds_.size());
  const int last = first + static_cast<int>(ids.size()) - 1;
  emit self->rowsAboutToBeFetched(first, last);
  rowIds_ += ids;
  emit self->rowsFetched(first, last);
}

void RecordSet::noSuchColumn(int i) const {
  const QString name = i >= 0 && i < source_.wanted.size() ? source_.wanted[i] : QStringLiteral("number %1").arg(i + 1);
  throw DataError(QStringLiteral("The table %1 in %2 has no column %3.").arg(table_, source_.where, name),
                  DataError::NoColumn);
}

void RecordSet::requireOpen() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  requireNotWaiting();
}

void RecordSet::requireCurrent() const {
  requireOpen();
  if (onDeleted_) throw DataError(QStringLiteral("The current row has been deleted."));
  if (currentRow() < 0) throw DataError(QStringLiteral("No current record."));
}

void RecordSet::holdCurrent() {
  // A snapshot takes a row as it is when the row is first reached.
  if (static_ && currentRow() >= 0) rowValues(pos_);
}

void RecordSet::moveFirst() {
  requireOpen();
  if (rowIds_.isEmpty()) throw DataError(QStringLiteral("No current record."));
  cancelUpdate();
  onDeleted_ = false;
  pos_ = 0;
  holdCurrent();
  emit currentChanged();
}

void RecordSet::moveLast() {
  requireOpen();
  if (rowIds_.isEmpty()) throw DataError(QStringLiteral("No current record."));
  cancelUpdate();
  onDeleted_ = false;
  reach(std::numeric_limits<int>::max() - 1);
  pos_ = static_cast<int>(rowIds_.size()) - 1;
  holdCurrent();
  emit currentChanged();
}

void RecordSet::moveNext() {
  requireOpen();
  if (onDeleted_) {
    onDeleted_ = false;  // pos_ already names the row after the deleted one
  } else {
    if (eof()) throw DataError(QStringLiteral("No current record."));
    ++pos_;
  }
  cancelUpdate();
  reach(pos_);
  if (pos_ > rowIds_.size()) pos_ = static_cast<int>(rowIds_.size());
  holdCurrent();
  emit currentChanged();
}

void RecordSet::movePrevious() {
  requireOpen();
  if (onDeleted_) {
    onDeleted_ = false;
    --pos_;
  } else {
    if (bof()) throw DataError(QStringLiteral("No current record."));
    --pos_;
  }
  cancelUpdate();
  if (pos_ < -1) pos_ = -1;
  holdCurrent();
  emit currentChanged();
}

void RecordSet::moveTo(int row) {
  requireOpen();
  reach(row);
  if (row < 0 || row >= rowIds_.size()) throw DataError(QStringLiteral("No current record."));
  cancelUpdate();
  onDeleted_ = false;
  pos_ = row;
  holdCurrent();
  emit currentChanged();
}

QString RecordSet::fieldName(int i) const {
  if (i < 0 || i >= columns_.size()) noSuchColumn(i);
  return columns_[i];
}

bool RecordSet::isNumericField(int i) const { return i >= 0 && i < source_.numeric.size() && source_.numeric[i]; }

const QVector<QVariant>& RecordSet::rowValues(int row) const {
  const qint64 id = rowIds_[row];
  auto it = cache_.constFind(id);
  if (it != cache_.constEnd()) return *it;
  requireNotWaiting();

  // A snapshot keeps what it read: its writes compare the stored row with it.
  if (!static_ && cache_.size() > 16 * kBlock) cache_.clear();
  // Read the block of rows around this one in one query; a first look at
  // the set reads only the few a first screen shows.
  const bool firstLook = cache_.isEmpty();
  const int first = firstLook ? row : row - row % kBlock;
  const int last = std::min<int>(first + (firstLook ? kFirstRows : kBlock), rowIds_.size());
  const int n = fieldCount();
  const QSqlDatabase* step = GroupCommit::stepConnection(source_.databaseKey);
  const QSqlDatabase db = step ? *step : ownConnection();
  if (sqlite3* native = datasql::sqliteHandle(db)) {
    bool run = true;  // rowids one after another, as in a table no row left
    for (int r = first + 1; r < last && run; ++r) run = quint64(rowIds_[r]) == quint64(rowIds_[r - 1]) + 1;
    // Else one statement for every block: the places a short block leaves
    // are Null, which no rowid is.
    static const QString marks = [] {
      QStringList m;
      for (int r = 0; r < kBlock; ++r) m << QStringLiteral("?");
      return m.join(u',');
    }();
    const QString sql = run ? QStringLiteral("select rowid, * from %1 where rowid between ? and ?").arg(quoted(table_))
                            : QStringLiteral("select rowid, * from %1 where rowid in (%2)").arg(quoted(table_), marks);
    datasql::SqliteStatement once;
    datasql::SqliteStatement& q = run ? nativeStatement(native, sql, step, once, nativeRun_, nativeRunSql_)
                                      : nativeStatement(native, sql, step, once, nativeRows_, nativeRowsSql_);
    const ResetOnExit reset{q};
    if (run) {
      q.bind(0, rowIds_[first]);
      q.bind(1, rowIds_[last - 1]);
    } else {
      for (int r = first; r < first + kBlock; ++r) q.bind(r - first, r < last ? QVariant(rowIds_[r]) : QVariant());
    }
    const int stored = q.columnCount() - 1;
    while (q.next()) {
      QVector<QVariant> values(n);
      for (int c = 0; c < n && c < stored; ++c) values[c] = q.value(c + 1);
      cache_.insert(q.int64(0), values);
    }
  } else {
    QStringList marks;
    for (int r = first; r < last; ++r) marks << QStringLiteral("?");
    QSqlQuery q(db);
    prepareOrThrow(q, QStringLiteral("select rowid, * from %1 where rowid in (%2)")
                          .arg(quoted(table_), marks.join(u',')));
    for (int r = first; r < last; ++r) q.addBindValue(rowIds_[r]);
    q.setForwardOnly(true);
    execOrThrow(q);
    while (q.next()) {
      QVector<QVariant> values(n);
      for (int c = 0; c < n; ++c) values[c] = q.value(c + 1);
      cache_.insert(q.value(0).toLongLong(), values);
    }
  }
  it = cache_.constFind(id);
  if (it == cache_.constEnd()) {
    // The row went away underneath us (another program deleted it).
    cache_.insert(id, QVector<QVariant>(n));
    return cache_[id];
  }
  return *it;
}

QVariant RecordSet::field(int i) const {
  requireOpen();
  if (i < 0 || i >= columns_.size()) noSuchColumn(i);
  if (mode_ != Mode::None && pending_.contains(i)) return pending_.value(i);
  if (mode_ == Mode::Adding) return {};
  requireCurrent();
  return rowValues(pos_)[i];
}

namespace {
DataError notNumber(const QString& column, int i) {
  return DataError(QStringLiteral("%1 is not a number.").arg(column), DataError::Refused, i, DataError::NotNumber);
}
}  // namespace

QVariant RecordSet::columnValue(int column, const QVariant& value) const {
  const auto notNumber = [this](int c) { return deskset::notNumber(columns_[c], c); };
  if (!source_.numeric[column] || value.isNull()) return value;
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) return QVariant(QMetaType::fromType<double>());
    const auto v = strictNumber(text);
    if (!v) throw notNumber(column);
    return *v;
  }
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok || !std::isfinite(d)) throw notNumber(column);
  return d;
}

void RecordSet::setField(int i, const QVariant& value) {
  requireOpen();
  if (i < 0 || i >= columns_.size()) noSuchColumn(i);
  if (mode_ == Mode::None) throw DataError(QStringLiteral("Update without AddNew or Edit."));
  pending_.insert(i, columnValue(i, value));
}

void RecordSet::addNew() {
  requireOpen();
  pending_.clear();
  mode_ = Mode::Adding;
}

void RecordSet::edit() {
  requireCurrent();
  pending_.clear();
  mode_ = Mode::Editing;
}

void RecordSet::cancelUpdate() {
  pending_.clear();
  mode_ = Mode::None;
}

QString RecordSet::asReadCondition(int row, QVariantList& values) const {
  if (!static_) return {};
  const QVector<QVariant>& read = rowValues(row);
  QString condition;
  for (int c = 0; c < columns_.size(); ++c) {
    condition += QStringLiteral(" and %1 is ?").arg(quoted(columns_[c]));
    values << read[c];
  }
  return condition;
}

void RecordSet::rowNotAsRead(int row, const QString& step) {
  const qint64 id = rowIds_[row];
  cache_.remove(id);
  cancelUpdate();
  if (rowStillStored(id)) {
    rowValues(row);  // the set now holds the row as it is stored
    emit rowValuesChanged(row);
    throw RowChangedError(
        QStringLiteral("Another user changed the row after it was read, so it was not %1.").arg(step), false);
  }
  rowIds_.remove(row);
  if (row == pos_) {
    onDeleted_ = true;
  } else if (row < pos_) {
    --pos_;
  }
  emit rowRemoved(row);
  throw RowChangedError(
      QStringLiteral("Another user deleted the row after it was read, so it was not %1.").arg(step), true);
}

namespace {
DataError goneRow() { return DataError(QStringLiteral("The row is no longer stored, so nothing was written.")); }
}  // namespace

int RecordSet::writeRow(int row, const QHash<int, QVariant>& values, const QVariantList* expected) {
  if (values.isEmpty()) return 0;
  const qint64 rowId = rowIds_[row];
  QStringList sets;
  QVector<int> order;
  for (int c = 0; c < columns_.size(); ++c) {
    if (!values.contains(c)) continue;
    sets << quoted(columns_[c]) + QStringLiteral(" = ?");
    order << c;
  }
  QVariantList asRead;
  QString condition;
  if (expected) {
    for (int c = 0; c < columns_.size(); ++c) condition += QStringLiteral(" and %1 is ?").arg(quoted(columns_[c]));
    asRead = *expected;
  } else {
    condition = asReadCondition(row, asRead);
  }
  QSqlQuery q(db());
  prepareOrThrow(q, QStringLiteral("update %1 set %2 where rowid = ?%3")
                        .arg(quoted(table_), sets.join(u','), condition));
  for (int c : order) q.addBindValue(values.value(c));
  q.addBindValue(rowId);
  for (const QVariant& v : asRead) q.addBindValue(v);
  execOrThrow(q, columns_);
  const int written = q.numRowsAffected();
  cache_.remove(rowId);
  if (expected) return written;
  // One statement checks and writes, so no other writer can come between.
  if (static_ && written != 1) rowNotAsRead(row, QStringLiteral("written"));
  // A row deleted by another program in the meantime takes no write.
  if (written == 0) throw goneRow();
  return written;
}

bool RecordSet::updateIfHolds(const QVariantList& expected) {
  requireOpen();
  if (mode_ != Mode::Editing) throw DataError(QStringLiteral("Update without Edit."));
  requireCurrent();
  if (expected.size() != columns_.size()) noSuchColumn(static_cast<int>(std::max(expected.size(), columns_.size())) - 1);
  const bool written = writeRow(pos_, pending_, &expected) == 1;
  cancelUpdate();
  if (written) emit rowValuesChanged(pos_);
  return written;
}

void RecordSet::update() {
  requireOpen();
  if (mode_ == Mode::None) throw DataError(QStringLiteral("Update without AddNew or Edit."));
  if (mode_ == Mode::Editing) {
    requireCurrent();
    writeRow(pos_, pending_);
    cancelUpdate();
    emit rowValuesChanged(pos_);
    return;
  }
  QStringList names, marks;
  QVector<int> order;
  for (int c = 0; c < columns_.size(); ++c) {
    if (!pending_.contains(c)) continue;
    names << quoted(columns_[c]);
    marks << QStringLiteral("?");
    order << c;
  }
  QSqlQuery q(db());
  if (order.isEmpty()) {
    prepareOrThrow(q, QStringLiteral("insert into %1 default values").arg(quoted(table_)));
  } else {
    prepareOrThrow(q, QStringLiteral("insert into %1 (%2) values (%3)")
                          .arg(quoted(table_), names.join(u','), marks.join(u',')));
    for (int c : order) q.addBindValue(pending_.value(c));
  }
  execOrThrow(q, columns_);
  QVariant id = q.lastInsertId();
  if (!id.isValid()) {
    // The ODBC driver gives no insert id; SQLite keeps it per connection.
    QSqlQuery last(db());
    if (last.exec(QStringLiteral("select last_insert_rowid()")) && last.next()) id = last.value(0);
  }
  cancelUpdate();
  if (id.isValid()) {
    // Like a dynaset, the new row joins the end of the set; the current row stays.
    reach(std::numeric_limits<int>::max() - 1);
    const bool wasAfterLast = pos_ >= rowIds_.size() && !onDeleted_;
    rowIds_.append(id.toLongLong());
    if (wasAfterLast) pos_ = static_cast<int>(rowIds_.size());
    emit rowAppended(static_cast<int>(rowIds_.size()) - 1);
  }
}

void RecordSet::deleteCurrent() {
  requireCurrent();
  cancelUpdate();
  const int row = pos_;
  const qint64 id = rowIds_[row];
  QVariantList asRead;
  const QString condition = asReadCondition(row, asRead);
  QSqlQuery q(db());
  prepareOrThrow(q, QStringLiteral("delete from %1 where rowid = ?%2").arg(quoted(table_), condition));
  q.addBindValue(id);
  for (const QVariant& v : asRead) q.addBindValue(v);
  execOrThrow(q, columns_);
  // A row another writer deleted already is gone as asked; one they changed stays.
  if (static_ && q.numRowsAffected() != 1 && rowStillStored(id)) rowNotAsRead(row, QStringLiteral("deleted"));
  cache_.remove(id);
  rowIds_.remove(row);
  onDeleted_ = true;  // pos_ now names the row after the deleted one
  emit rowRemoved(row);
}

void RecordSet::close() {
  const bool wasOpen = open_;
  if (wasOpen) {
    cancelUpdate();
    emit aboutToClose();  // which may still read rows
    open_ = false;
    cache_.clear();
    background_.stop();
  }
  // Before the control's connection goes: a connection with a statement
  // (or another handle) left would not close.
  source_.own = QSqlDatabase();
  blocks_.reset();
  nativeBlocks_ = datasql::SqliteStatement();
  nativeRows_ = datasql::SqliteStatement();
  nativeRun_ = datasql::SqliteStatement();
  if (wasOpen) emit closed();
}

QVariant RecordSet::valueAt(int row, int column) const {
  if (open_) reach(row);
  if (!open_ || row < 0 || row >= rowIds_.size() || column < 0 || column >= columns_.size()) return {};
  return rowValues(row)[column];
}

void RecordSet::setValueAt(int row, int column, const QVariant& value) {
  requireOpen();
  reach(row);
  if (row < 0 || row >= rowIds_.size() || column < 0 || column >= columns_.size())
    throw DataError(QStringLiteral("No current record."));
  writeRow(row, {{column, columnValue(column, value)}});
  emit rowValuesChanged(row);
}

bool RecordSet::rowStillStored(qint64 rowId) const {
  if (!open_ && source_.connection.isEmpty()) return false;
  QSqlQuery q(db());
  prepareOrThrow(q, QStringLiteral("select count(*) from %1 where rowid = ?").arg(quoted(table_)));
  q.addBindValue(rowId);
  execOrThrow(q);
  return q.next() && q.value(0).toLongLong() > 0;
}

QVariantList RecordSet::storedValues(qint64 rowId) const {
  if (source_.connection.isEmpty()) return {};
  QSqlQuery q(db());
  q.setForwardOnly(true);
  prepareOrThrow(q, QStringLiteral("select * from %1 where rowid = ?").arg(quoted(table_)));
  q.addBindValue(rowId);
  execOrThrow(q);
  QVariantList values;
  if (q.next())
    for (int c = 0; c < fieldCount(); ++c) values << q.value(c);
  return values;
}

}  // namespace deskset
