/*
 * Presents a database table as a set of rows with a current position, on a SQLite file or an ODBC
 * source. A set keeps rowids and reads the values behind them in blocks into a cache keyed by
 * rowid. DataControl opens the connection, and each refresh builds a new RecordSet from the record
 * source and swaps it in. A field is changed by edit or addNew, then setField, then update; moving
 * drops pending changes. A static set writes only to rows still stored as it read them. writeStep
 * puts a check and its write into one transaction, and database failures surface as DataError.
 */
#include "datacontrol.h"

#include <QApplication>
#include <QAtomicInt>
#include <QDebug>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QDeadlineTimer>
#include <QWaitCondition>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>

#include "numbers.h"

namespace deskset {

namespace {

constexpr int kBlock = 64;  // rows read from the database at a time
// Rowids read with a refresh, and then per turn of the event loop.
constexpr int kFirstBlock = 256;
// Also the least that reach asks for when a step needs rows that are not there yet.
constexpr int kBackgroundBlock = 4096;
constexpr int kBackgroundDelayMs = 100;

// Gives each DataControl a connection name of its own, since Qt keeps connections in one table by
// name.
QAtomicInt connectionCounter;

// Table and column names cannot be bound as parameters, so they go into the SQL as quoted
// identifiers. An inner quote is doubled: a"b becomes "a""b".
QString quoted(const QString& identifier) {
  QString s = identifier;
  s.replace(u'"', QStringLiteral("\"\""));
  return u'"' + s + u'"';
}

bool isNumericType(QMetaType type) {
  switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
      return true;
    default:
      return false;
  }
}

// Shared by all controls and threads, in milliseconds. A connection takes the value when it opens;
// beginImmediate sets it again when it waits on the user-interface thread.
std::atomic<int> lockWaitMs{5000};

QString rawText(const QSqlError& e) {
  QString t = e.driverText();
  if (!e.databaseText().isEmpty()) t += QStringLiteral(": ") + e.databaseText();
  return t;
}

// The engine's primary result code (SQLite's; an ODBC driver's may differ).
int resultCode(const QSqlError& e) {
  bool ok = false;
  const int code = e.nativeErrorCode().toInt(&ok);
  // SQLite's extended codes carry the primary code in the low byte: 2067 & 0xff is 19. A code that
  // is not a number gives -1, which no case matches.
  return ok ? (code & 0xff) : -1;
}

bool isBusy(const QSqlError& e) {
  const int code = resultCode(e);
  // The text is checked as well, for a driver that reports the engine's message under a code of
  // its own.
  return code == 5 || code == 6 || e.databaseText().contains(QStringLiteral("database is locked"));
}

QString busyText() {
  return QStringLiteral("Another program is writing the database and kept it locked for longer than %1 seconds. "
                        "Nothing was written; try again when it has finished.")
      .arg(lockWaitMs.load() / 1000.0);
}

// What the words of a refusal say about its column.
DataError::Problem problemOf(const QString& text) {
  // The tests below run in order and the first match wins; a refusal that fits none of them counts
  // as out of range. Lower case makes the match independent of how the schema spells its
  // constraints.
  const QString t = text.toLower();
  if (t.contains(QStringLiteral("not null"))) return DataError::Empty;
  if (t.contains(QStringLiteral("unique"))) return DataError::Duplicate;
  if (t.contains(QStringLiteral("length(")) || t.contains(QStringLiteral("_size"))) return DataError::TooLong;
  return DataError::OutOfRange;
}

// The failure of a statement in words, with the database's own text on
// standard error for whoever diagnoses it.
DataError failureOf(const QSqlError& e, const QStringList& columns = {}) {
  const QString raw = rawText(e);
  qWarning().noquote() << "database:" << raw;
  const QString db = e.databaseText();
  switch (resultCode(e)) {
    case 5:
    case 6:
      return DataError(busyText(), DataError::Busy);
    case 8:
      return DataError(QStringLiteral("The database cannot be written: it is read-only."), DataError::ReadOnly);
    case 26:
      return DataError(QStringLiteral("The file is not a database."), DataError::NotDatabase);
    // Only this branch fills in a column and a problem, which refusalText needs to name the field.
    // The column stays -1 if the message names none of those passed in.
    case 19: {
      // The longest column name the refusal names is the one it is about.
      int column = -1;
      for (int c = 0; c < columns.size(); ++c) {
        // The name must stand as a whole word, so NAME is not found inside PASSENGER_NAME. The
        // suffixes let a constraint called NAME_size count for the column NAME.
        const QRegularExpression name(QStringLiteral("(^|[^\\w])") + QRegularExpression::escape(columns[c]) +
                                          QStringLiteral("($|[^\\w]|_size|_range|_form)"),
                                      QRegularExpression::CaseInsensitiveOption);
        // With columns CODE and CODE_FORM, the text "CODE_form" matches both, the first through
        // its suffix, and the longer name wins. Between names of equal length the earlier column
        // stays.
        if (name.match(db).hasMatch() && (column < 0 || columns[c].size() > columns[column].size())) column = c;
      }
      return DataError(QStringLiteral("The table refused a value."), DataError::Refused, column, problemOf(db));
    }
    default:
      break;
  }
  if (isBusy(e)) return DataError(busyText(), DataError::Busy);
  // SQLite reports a missing table under its general error code, so only the text tells it apart.
  if (db.contains(QStringLiteral("no such table"))) return DataError(QStringLiteral("The table is missing."), DataError::NoTable);
  return DataError(QStringLiteral("The database could not do it (%1).").arg(db.isEmpty() ? raw : db));
}

void prepareOrThrow(QSqlQuery& q, const QString& sql, const QStringList& columns = {}) {
  if (!q.prepare(sql)) throw failureOf(q.lastError(), columns);
}

void execOrThrow(QSqlQuery& q, const QStringList& columns = {}) {
  if (!q.exec()) throw failureOf(q.lastError(), columns);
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

// Writers of one database in this program queue here, first come first
// served, rather than polling the engine's lock: many sessions at once are
// served in turn. The thread at the head may enter again (a step run inside
// another step's wait, as tests do); it then meets the engine's own lock.
class WriterQueue {
 public:
  // Returns false if the turn does not come within the given time; the caller then holds nothing
  // and must not unlock. Each successful call needs one unlock.
  bool lock(int milliseconds) {
    QMutexLocker guard(&mutex_);
    const Qt::HANDLE self = QThread::currentThreadId();
    // A thread that already owns the queue would wait for itself, so it only counts one level
    // deeper.
    if (owner_ == self) {
      ++depth_;
      return true;
    }
    // The entry lives on this thread's stack, so it has to leave the deque on every way out of
    // this function.
    Waiter me{self, {}};
    waiting_.push_back(&me);
    QDeadlineTimer deadline(milliseconds);
    // The test is repeated after each wakeup, because a wait can end without its turn having come.
    while (owner_ || waiting_.front() != &me) {
      if (!me.turn.wait(&mutex_, deadline) && deadline.hasExpired()) {
        const bool wasFirst = waiting_.front() == &me;
        waiting_.erase(std::find(waiting_.begin(), waiting_.end(), &me));
        // The wakeup from unlock may have gone to this waiter just as its time ran out. It is
        // handed on, or the next one would sleep until its own deadline with the queue free.
        if (wasFirst && !owner_ && !waiting_.empty()) waiting_.front()->turn.wakeOne();
        return false;
      }
    }
    // This entry leaves the front before the thread becomes owner, so unlock finds the next waiter
    // there.
    waiting_.pop_front();
    owner_ = self;
    depth_ = 1;
    return true;
  }
  void unlock() {
    QMutexLocker guard(&mutex_);
    // Only the outermost unlock frees the queue; an inner one returns to the step that still holds
    // it.
    if (--depth_ > 0) return;
    owner_ = nullptr;
    if (!waiting_.empty()) waiting_.front()->turn.wakeOne();
  }

 private:
  // Each waiter has its own condition, so unlock can wake exactly the one at the front and keep
  // the order of arrival.
  struct Waiter {
    Qt::HANDLE thread;
    QWaitCondition turn;
  };
  QMutex mutex_;
  std::deque<Waiter*> waiting_;
  Qt::HANDLE owner_ = nullptr;
  int depth_ = 0;
};

WriterQueue& writerQueue(const QString& database) {
  static QMutex guard;
  // Queues are made on first use and never deleted, so the reference returned stays valid after
  // the guard is released. The map holds pointers, so its growth does not move a queue.
  static QHash<QString, WriterQueue*> queues;
  QMutexLocker lock(&guard);
  WriterQueue*& q = queues[database];
  if (!q) q = new WriterQueue;
  return *q;
}

bool onUserInterfaceThread() {
  // The cast fails in a program that runs on a plain QCoreApplication, so such a program has no
  // user-interface thread here, not even its main thread.
  return qobject_cast<QApplication*>(QCoreApplication::instance()) &&
         QThread::currentThread() == QCoreApplication::instance()->thread();
}

}  // namespace

DataError::DataError(const QString& message, Kind kind) : std::runtime_error(message.toStdString()), kind_(kind) {}

DataError::DataError(const QString& message, Kind kind, int column, Problem problem)
    : DataError(message, kind) {
  column_ = column;
  problem_ = problem;
}

QString DataError::refusalText(const QStringList& columnLabels) const {
  // The labels must be in the order of the table's columns. Without a known column, or with too
  // few labels, the general message is used.
  if (kind_ != Refused || column_ < 0 || column_ >= columnLabels.size()) return message();
  return problemText(problem_, columnLabels[column_]);
}

QString withReason(const QString& message, const DataError& e) {
  // Only these two kinds add their reason to the message; for the others the caller's message
  // stands alone.
  const bool actionable = e.kind() == DataError::Busy || e.kind() == DataError::ReadOnly;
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
          .arg(lockWaitMs.load() / 1000.0);
    case DataError::NotDatabase:
      return QStringLiteral("%1 cannot be opened: the file %2 is not a database.").arg(what, file);
    case DataError::NoTable:
      return QStringLiteral("%1 cannot be opened: the database %2 has no table %3.").arg(what, file, table);
    default:
      return QStringLiteral("%1 cannot be opened: the database %2 could not be read.\n\n%3")
          .arg(what, file, e.message());
  }
}

// ---- RecordSet ----

RecordSet::RecordSet() = default;

RecordSet::RecordSet(QString connection, QString table, QStringList columns, QVector<bool> numeric,
                     QVector<qint64> rowIds, bool staticSnapshot)
    : connection_(std::move(connection)),
      table_(std::move(table)),
      columns_(std::move(columns)),
      numeric_(std::move(numeric)),
      rowIds_(std::move(rowIds)),
      pos_(rowIds_.isEmpty() ? -1 : 0),
      open_(true),
      static_(staticSnapshot) {}

RecordSet::~RecordSet() = default;

// The rows up to the position are read first, because the end of those held may not be the end of
// the set. A just deleted row is neither at the end nor at the beginning.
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
  // Asks for every remaining row, so the count can take a full read of the set. One less than the
  // maximum is used because reach adds 1 to it, which would overflow.
  reach(std::numeric_limits<int>::max() - 1);
  return static_cast<int>(rowIds_.size());
}

int RecordSet::absolutePosition(int base) const {
  requireOpen();
  const int row = currentRow();
  return row < 0 ? -1 : row + base;
}

// Gives -1 when closed, on a deleted row, before the first row or after the last. It reads no
// further rows itself.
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

void RecordSet::readLater(MoreRows more) {
  more_ = std::move(more);
  complete_ = false;
  // The first block waits for the screen to show what it has; then one block
  // per turn of the event loop, small enough to keep the screen responsive.
  background_ = new QTimer(this);
  background_->setInterval(kBackgroundDelayMs);
  connect(background_, &QTimer::timeout, this, [this] {
    // After the first delay the timer fires as soon as the event loop has nothing else waiting.
    background_->setInterval(0);
    try {
      if (open_ && !complete_) fetchBlock(kBackgroundBlock);
    } catch (const DataError&) {
      // Left for a step that needs the rows, which then reports it.
    }
    if (complete_ || !open_) background_->stop();
  });
  background_->start();
}

// Makes sure that the given row is held, if the set has it. With 256 rows held, reach(10000) asks
// for 9745, while reach(300) asks for a whole background block of 4096. A negative row reads
// nothing.
void RecordSet::reach(int row) const {
  while (!complete_ && open_ && row >= rowIds_.size())
    fetchBlock(std::max(kBackgroundBlock, row + 1 - static_cast<int>(rowIds_.size())));
}

void RecordSet::fetchBlock(int rows) const {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  prepareOrThrow(q, more_.sql);
  // Reading resumes after the last rowid held, so no offset has to be counted through and a row
  // deleted meanwhile shifts nothing. The values are bound in the order of the marks that refresh
  // wrote: start, optional filter value, limit.
  q.addBindValue(rowIds_.isEmpty() ? std::numeric_limits<qint64>::min() : rowIds_.last());
  if (more_.bound) q.addBindValue(more_.value);
  q.addBindValue(rows);
  execOrThrow(q);
  QVector<qint64> ids;
  // The reservation is capped because moveLast and recordCount ask for about two billion rows.
  ids.reserve(std::min(rows, kBackgroundBlock));
  while (q.next()) ids.append(q.value(0).toLongLong());
  // A short block means the end. If the last block happens to be full, one more query finds
  // nothing and sets this.
  if (ids.size() < rows) complete_ = true;
  if (ids.isEmpty()) return;
  auto* self = const_cast<RecordSet*>(this);
  const int first = static_cast<int>(rowIds_.size());
  const int last = first + static_cast<int>(ids.size()) - 1;
  // Listeners hear of the rows before and after they are added, with both ends of the range
  // included, so a model can bracket its own insertion.
  emit self->rowsAboutToBeFetched(first, last);
  rowIds_ += ids;
  emit self->rowsFetched(first, last);
}

void RecordSet::requireOpen() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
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
  // Pending changes are dropped only after the checks have passed, so a move that fails leaves
  // them in place.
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
  // The last row is known only once all rowids are read, so this move can take as long as
  // recordCount.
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
    // One step past the last row is allowed and makes eof true: in a set of 3, moving on from row
    // 2 gives position 3, and the next call throws.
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
    // After row 2 is deleted, position 2 names the old row 3, so one step down gives row 1, the
    // row before the deleted one.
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
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
  return columns_[i];
}

bool RecordSet::isNumericField(int i) const { return i >= 0 && i < numeric_.size() && numeric_[i]; }

// The reference points into the cache, so it must not be kept across another read or write of the
// set. row must be a valid index into rowIds_; the callers check that.
const QVector<QVariant>& RecordSet::rowValues(int row) const {
  const qint64 id = rowIds_[row];
  auto it = cache_.constFind(id);
  if (it != cache_.constEnd()) return *it;

  // A snapshot keeps what it read: its writes compare the stored row with it.
  if (!static_ && cache_.size() > 16 * kBlock) cache_.clear();
  // Read the block of rows around this one in one query.
  const int first = row - row % kBlock;
  // Row 130 reads rows 128 to 191, or fewer at the end of the set.
  const int last = std::min<int>(first + kBlock, rowIds_.size());
  QStringList marks;
  for (int r = first; r < last; ++r) marks << QStringLiteral("?");
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  prepareOrThrow(q, QStringLiteral("select rowid, * from %1 where rowid in (%2)")
                        .arg(quoted(table_), marks.join(u',')));
  for (int r = first; r < last; ++r) q.addBindValue(rowIds_[r]);
  q.setForwardOnly(true);
  execOrThrow(q);
  const int n = fieldCount();
  // The database may return the rows in any order and leave out deleted ones, so each is filed
  // under its own rowid, which comes before the table's columns.
  while (q.next()) {
    QVector<QVariant> values(n);
    for (int c = 0; c < n; ++c) values[c] = q.value(c + 1);
    cache_.insert(q.value(0).toLongLong(), values);
  }
  it = cache_.constFind(id);
  // A row that is gone gets null in each column, so callers can index it like any other and it is
  // not queried again while cached.
  if (it == cache_.constEnd()) {
    // The row went away underneath us (another program deleted it).
    cache_.insert(id, QVector<QVariant>(n));
    return cache_[id];
  }
  return *it;
}

QVariant RecordSet::field(int i) const {
  requireOpen();
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
  // A pending value hides the stored one. While a row is being added, fields not yet set read as
  // null and the current row is not consulted.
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

// Brings a value into the form the column stores. Columns that are not numeric take it unchanged;
// in a numeric one the text "12" becomes the double 12, blank text becomes null, and other text
// throws with its column.
QVariant RecordSet::columnValue(int column, const QVariant& value) const {
  const auto notNumber = [this](int c) { return deskset::notNumber(columns_[c], c); };
  if (!numeric_[column] || value.isNull()) return value;
  if (value.typeId() == QMetaType::QString) {
    const QString text = value.toString();
    if (text.trimmed().isEmpty()) return QVariant(QMetaType::fromType<double>());
    const auto v = strictNumber(text);
    if (!v) throw notNumber(column);
    return *v;
  }
  bool ok = false;
  const double d = value.toDouble(&ok);
  // Infinities and NaN are refused along with values that do not convert.
  if (!ok || !std::isfinite(d)) throw notNumber(column);
  return d;
}

void RecordSet::setField(int i, const QVariant& value) {
  requireOpen();
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
  if (mode_ == Mode::None) throw DataError(QStringLiteral("Update without AddNew or Edit."));
  // The value is converted here, so a bad one fails at the field that holds it and leaves the
  // earlier pending values as they were.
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

// Builds the part of a where clause that holds only if each column is still as this set read it,
// and appends the values in the order of its marks. A set that is not static adds no condition.
QString RecordSet::asReadCondition(int row, QVariantList& values) const {
  if (!static_) return {};
  const QVector<QVariant>& read = rowValues(row);
  QString condition;
  for (int c = 0; c < columns_.size(); ++c) {
    // "is" also matches null with null, where "=" would never hold and a row with an empty column
    // could not be written.
    condition += QStringLiteral(" and %1 is ?").arg(quoted(columns_[c]));
    values << read[c];
  }
  return condition;
}

// Called when a static set's write or delete met no matching row. It brings the set in line with
// the database, tells listeners and then throws, with a flag that says whether the row was
// deleted.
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
  // If the current row went, the position now names its successor. If an earlier one went, the
  // position moves down with its record: at 5, removing row 2 gives 4.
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

// With expected, the row is compared with those values and the count written is returned, even 0.
// Without it, a write that finds no matching row throws. No values at all means no statement.
int RecordSet::writeRow(int row, const QHash<int, QVariant>& values, const QVariantList* expected) {
  if (values.isEmpty()) return 0;
  const qint64 rowId = rowIds_[row];
  QStringList sets;
  // Keeps the columns in the order of their marks, since the hash has no fixed order of its own.
  // The rowid and then the compared values are bound after them.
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
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  prepareOrThrow(q, QStringLiteral("update %1 set %2 where rowid = ?%3")
                        .arg(quoted(table_), sets.join(u','), condition));
  for (int c : order) q.addBindValue(values.value(c));
  q.addBindValue(rowId);
  for (const QVariant& v : asRead) q.addBindValue(v);
  execOrThrow(q, columns_);
  const int written = q.numRowsAffected();
  // Dropped even if nothing was written, so the next read takes the row as it is stored now.
  cache_.remove(rowId);
  if (expected) return written;
  // One statement checks and writes, so no other writer can come between.
  if (static_ && written != 1) rowNotAsRead(row, QStringLiteral("written"));
  // A row deleted by another program in the meantime takes no write.
  if (written == 0) throw goneRow();
  return written;
}

// expected needs one value per column in table order. False means that nothing was written, for
// instance because the row differs or is gone. The pending changes are dropped either way and no
// exception tells of the difference.
bool RecordSet::updateIfHolds(const QVariantList& expected) {
  requireOpen();
  if (mode_ != Mode::Editing) throw DataError(QStringLiteral("Update without Edit."));
  requireCurrent();
  if (expected.size() != columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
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
    // Columns that were not set stay out of the insert, so the table fills them with its own
    // defaults.
    if (!pending_.contains(c)) continue;
    names << quoted(columns_[c]);
    marks << QStringLiteral("?");
    order << c;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // An insert with an empty column list is not valid SQL, so a row without any set field needs
  // this form.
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
    QSqlQuery last(QSqlDatabase::database(connection_, false));
    if (last.exec(QStringLiteral("select last_insert_rowid()")) && last.next()) id = last.value(0);
  }
  cancelUpdate();
  if (id.isValid()) {
    // Like a dynaset, the new row joins the end of the set; the current row stays.
    reach(std::numeric_limits<int>::max() - 1);
    // A position past the end must stay past it: in a set of 3 at position 3 it moves to 4.
    // Otherwise the new row would silently become the current one.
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
  // The condition is built while the row is still in the set, because it needs the values that
  // were read.
  const QString condition = asReadCondition(row, asRead);
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  prepareOrThrow(q, QStringLiteral("delete from %1 where rowid = ?%2").arg(quoted(table_), condition));
  q.addBindValue(id);
  for (const QVariant& v : asRead) q.addBindValue(v);
  execOrThrow(q, columns_);
  // A row another writer deleted already is gone as asked; one they changed stays.
  if (static_ && q.numRowsAffected() != 1 && rowStillStored(id)) rowNotAsRead(row, QStringLiteral("deleted"));
  // The set changes only after the statement has succeeded, so a failed delete leaves the row and
  // the position as they were.
  cache_.remove(id);
  rowIds_.remove(row);
  onDeleted_ = true;  // pos_ now names the row after the deleted one
  emit rowRemoved(row);
}

void RecordSet::close() {
  if (!open_) return;
  cancelUpdate();
  // Sent while the set is still open, so listeners can take a last look at its values. A second
  // close does nothing.
  emit aboutToClose();
  open_ = false;
  cache_.clear();
  if (background_) background_->stop();
  emit closed();
}

// Gives an invalid value outside the set or after closing, where field would throw. A row not yet
// read is fetched first.
QVariant RecordSet::valueAt(int row, int column) const {
  if (open_) reach(row);
  if (!open_ || row < 0 || row >= rowIds_.size() || column < 0 || column >= columns_.size()) return {};
  return rowValues(row)[column];
}

// Writes one cell at once, without edit and update; when it succeeds, the position and pending
// changes stay as they are.
void RecordSet::setValueAt(int row, int column, const QVariant& value) {
  requireOpen();
  reach(row);
  if (row < 0 || row >= rowIds_.size() || column < 0 || column >= columns_.size())
    throw DataError(QStringLiteral("No current record."));
  writeRow(row, {{column, columnValue(column, value)}});
  emit rowValuesChanged(row);
}

bool RecordSet::rowStillStored(qint64 rowId) const {
  if (!open_ && connection_.isEmpty()) return false;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  prepareOrThrow(q, QStringLiteral("select count(*) from %1 where rowid = ?").arg(quoted(table_)));
  q.addBindValue(rowId);
  execOrThrow(q);
  return q.next() && q.value(0).toLongLong() > 0;
}

// Reads past the cache, so it shows the row as the database has it now. The list is empty if the
// row is gone.
QVariantList RecordSet::storedValues(qint64 rowId) const {
  if (connection_.isEmpty()) return {};
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  prepareOrThrow(q, QStringLiteral("select * from %1 where rowid = ?").arg(quoted(table_)));
  q.addBindValue(rowId);
  execOrThrow(q);
  QVariantList values;
  if (q.next())
    for (int c = 0; c < fieldCount(); ++c) values << q.value(c);
  return values;
}

// ---- DataControl ----

DataControl::DataControl(QObject* parent)
    : QObject(parent),
      connection_(QStringLiteral("deskset-data-%1").arg(connectionCounter.fetchAndAddRelaxed(1))),
      recordset_(new RecordSet()) {}

DataControl::~DataControl() {
  // The set uses the connection by name, so it goes first. The handle in the inner braces is a
  // temporary, so none is left when the connection is removed.
  recordset_.reset();
  if (QSqlDatabase::contains(connection_)) {
    { QSqlDatabase::database(connection_, false).close(); }
    QSqlDatabase::removeDatabase(connection_);
  }
}

// Takes effect when the database is next opened by refresh or writeStep.
void DataControl::setDatabase(const DatabaseLocation& location) { location_ = location; }

void DataControl::setRecordSource(const QString& source, const QVariant& value) {
  source_ = source;
  value_ = value;
}

// Keeps the connection if it is open on the same location. Otherwise the current set is replaced
// with an empty one first, since its rowids mean nothing in another database.
void DataControl::openDatabase() {
  if (QSqlDatabase::contains(connection_)) {
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (openedLocation_ == location_ && db.isOpen()) return;
    recordset_.reset(new RecordSet());
    db.close();
    // Lets go of this handle before the connection is removed, which must not be in use then.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connection_);
  }
  switch (location_.kind) {
    case DatabaseLocation::None:
      throw DataError(QStringLiteral("No database is set."));
    case DatabaseLocation::SqliteFile: {
      // Checked first so that a missing file gets a kind of its own, which openFailureText turns
      // into advice.
      if (!QFileInfo(location_.name).isFile())
        throw DataError(QStringLiteral("The database file '%1' is missing.").arg(location_.name), DataError::Missing);
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
      // mode=rw: never create a database that is not there.
      db.setDatabaseName(QStringLiteral("file:") +
                         QString::fromUtf8(QUrl::toPercentEncoding(location_.name, "/")) +
                         QStringLiteral("?mode=rw"));
      db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(lockWaitMs.load()));
      try {
        if (!db.open()) throw failureOf(db.lastError());
        // Readers never block writers in WAL mode; the schemas set it, and a
        // file made before that is switched here. A file that cannot be
        // switched (read-only) still reads.
        QSqlQuery q(db);
        // A step reports a write as stored only once it is on the disk, so
        // not even a power cut takes it back.
        q.exec(QStringLiteral("pragma synchronous = full"));
        if (!q.exec(QStringLiteral("pragma journal_mode"))) throw failureOf(q.lastError());
        if (q.next() && q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
          // The select has to be finished before the journal mode can change on the same
          // connection.
          q.finish();
          if (!q.exec(QStringLiteral("pragma journal_mode = wal")))
            qWarning().noquote() << "database: WAL journal not set on" << location_.name << rawText(q.lastError());
        }
      } catch (const DataError&) {
        // A half-opened connection must not stay registered, or the next call would find it under
        // this name.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        throw;
      }
      break;
    }
    case DatabaseLocation::OdbcSource: {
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
      QSqlQuery(db).exec(QStringLiteral("pragma busy_timeout = %1").arg(lockWaitMs.load()));
      break;
    }
  }
  // Recorded only after a successful open. The column lists belong to the old database and are
  // read again on demand.
  openedLocation_ = location_;
  tables_.clear();
}

QVector<qint64> DataControl::rowIdsInChunks(QSqlDatabase& db, const QString& table, const QString& where) {
  // Through ODBC each fetched row costs far more than SQLite's own work, so
  // the rowids come as lists of 1024 ("1,2,3"), in rowid order.
  constexpr int kChunk = 1024;
  const QString filter = where.isEmpty() ? QStringLiteral(" where rowid > ?") : where + QStringLiteral(" and rowid > ?");
  QSqlQuery q(db);
  q.setForwardOnly(true);
  prepareOrThrow(q, QStringLiteral("select group_concat(rowid), max(rowid), count(*) from "
                                   "(select rowid from %1%2 order by rowid limit %3)")
                        .arg(quoted(table), filter)
                        .arg(kChunk));
  QVector<qint64> ids;
  // Starting at the smallest value lets negative rowids in too; each round then continues after
  // the highest rowid of its list.
  qint64 after = std::numeric_limits<qint64>::min();
  for (;;) {
    // Bound again for each round, the filter value first because its mark comes first in the
    // clause.
    if (!where.isEmpty()) q.addBindValue(value_);
    q.addBindValue(after);
    execOrThrow(q);
    if (!q.next()) throw failureOf(q.lastError());
    const int count = q.value(2).toInt();
    if (count == 0) break;
    const QString list = q.value(0).toString();
    for (QStringView id : QStringView(list).split(u',')) ids.append(id.toLongLong());
    after = q.value(1).toLongLong();
    q.finish();
    // 2500 rows come as 1024, 1024 and 452, and the short list ends the loop. With exactly 2048 a
    // third query returns a count of 0.
    if (count < kChunk) break;
  }
  return ids;
}

// Accepts a bare table name, "select * from T" and the same with one "where column = ?", whose
// value comes from setRecordSource. The new set is complete before it is swapped in, so a failed
// query on the same database leaves the old one in use.
void DataControl::refresh() {
  static const QRegularExpression tableOnly(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*$)"));
  static const QRegularExpression selectAll(
      QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_]\w*)\s*$)"),
      QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression selectWhere(
      QStringLiteral(R"(^\s*select\s+\*\s+from\s+([A-Za-z_]\w*)\s+where\s+\[?([A-Za-z_][\w/]*)\]?\s*=\s*\?\s*$)"),
      QRegularExpression::CaseInsensitiveOption);

  QString table, column;
  if (auto m = tableOnly.match(source_); m.hasMatch()) {
    table = m.captured(1);
  } else if (auto m2 = selectAll.match(source_); m2.hasMatch()) {
    table = m2.captured(1);
  } else if (auto m3 = selectWhere.match(source_); m3.hasMatch()) {
    table = m3.captured(1);
    column = m3.captured(2);
  } else {
    throw DataError(QStringLiteral("The record source '%1' is not supported.").arg(source_));
  }

  openDatabase();
  QSqlDatabase db = QSqlDatabase::database(connection_, false);

  // Column names and kinds, in table order.
  auto known = tables_.constFind(table);
  if (known == tables_.constEnd()) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The condition never holds, so this gives the column names without reading a row.
    if (!q.exec(QStringLiteral("select * from %1 where 0 = 1").arg(quoted(table)))) {
      const DataError e = failureOf(q.lastError());
      if (e.kind() != DataError::NoTable) throw e;
      throw DataError(QStringLiteral("The database has no table '%1'.").arg(table), DataError::NoTable);
    }
    const QSqlRecord byQuery = q.record();
    const QSqlRecord byTable = db.record(table);
    TableColumns read;
    for (int i = 0; i < byQuery.count(); ++i) {
      read.names << byQuery.fieldName(i);
      // The type declared by the table is preferred, because an empty result may not tell one; the
      // query's own type is used where the table lists no such column.
      const int t = byTable.indexOf(byQuery.fieldName(i));
      read.numeric << isNumericType(t >= 0 ? byTable.field(t).metaType() : byQuery.field(i).metaType());
    }
    known = tables_.insert(table, read);
  }
  const QStringList& columns = known->names;
  const QVector<bool>& numeric = known->numeric;

  QString where;
  if (!column.isEmpty()) {
    // The column is matched without regard to case, and the table's own spelling goes into the
    // query.
    const auto match = std::find_if(columns.begin(), columns.end(), [&](const QString& c) {
      return c.compare(column, Qt::CaseInsensitive) == 0;
    });
    if (match == columns.end())
      throw DataError(QStringLiteral("Table '%1' has no column '%2'.").arg(table, column));
    where = QStringLiteral(" where %1 = ?").arg(quoted(*match));
  }

  QVector<qint64> ids;
  if (location_.kind == DatabaseLocation::OdbcSource) {
    ids = rowIdsInChunks(db, table, where);
  }

  auto fresh = std::unique_ptr<RecordSet>(new RecordSet(connection_, table, columns, numeric, ids, static_));
  if (location_.kind != DatabaseLocation::OdbcSource) {
    // Only the rows there when it opened belong to the set, read in rowid order.
    QSqlQuery top(db);
    top.setForwardOnly(true);
    prepareOrThrow(top, QStringLiteral("select max(rowid) from %1").arg(quoted(table)));
    execOrThrow(top);
    // An empty table has no highest rowid and gives 0.
    const qint64 last = top.next() && !top.value(0).isNull() ? top.value(0).toLongLong() : 0;
    RecordSet::MoreRows more;
    // mid(7) cuts the leading " where ", so a filter on X gives: where rowid > ? and rowid <= 900
    // and "X" = ?, if 900 was the highest rowid.
    more.sql = QStringLiteral("select rowid from %1 where rowid > ? and rowid <= %2%3 order by rowid limit ?")
                   .arg(quoted(table))
                   .arg(last)
                   .arg(column.isEmpty() ? QString() : QStringLiteral(" and ") + where.mid(7));
    more.value = value_;
    more.bound = !column.isEmpty();
    fresh->more_ = more;
    fresh->complete_ = false;
    // The first 256 rowids are read before anyone sees the set; the rest follow from the timer or
    // on demand.
    fresh->fetchBlock(kFirstBlock);
    // The set was built without rowids and so started at -1; now that it has some, the first row
    // becomes current.
    fresh->pos_ = fresh->rowIds_.isEmpty() ? -1 : 0;
    if (!fresh->complete_) fresh->readLater(more);
  }
  fresh->holdCurrent();
  // Swapped before the signal, so listeners who ask for the set get the new one.
  recordset_.swap(fresh);
  fresh.reset();  // the old set goes without a closed() signal: it was replaced
  emit recordsetChanged();
}

void DataControl::setLockWait(int milliseconds) { lockWaitMs.store(milliseconds); }

int DataControl::lockWait() { return lockWaitMs.load(); }

// Takes the write lock at the start of the transaction, so no other writer can come between the
// check and the write. Away from the user-interface thread the engine does the waiting itself.
void DataControl::beginImmediate() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  const QString begin = QStringLiteral("begin immediate");
  if (location_.kind != DatabaseLocation::SqliteFile || !onUserInterfaceThread()) {
    if (!q.exec(begin)) throw failureOf(q.lastError());
    return;
  }
  // On the user-interface thread the wait is cut into short tries, with
  // the windows painted in between and a busy cursor over them.
  const auto setTimeout = [&](int ms) { q.exec(QStringLiteral("pragma busy_timeout = %1").arg(ms)); };
  // Each try blocks for 25 ms at most, short enough for the windows to be repainted in between.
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
    // Copied now, because setting the timeout afterwards reuses this query and replaces its last
    // error.
    error = q.lastError();
    if (!isBusy(error) || waited.elapsed() >= lockWaitMs.load()) break;
    if (!cursorShown) {
      QApplication::setOverrideCursor(Qt::WaitCursor);
      cursorShown = true;
    }
    // User input is held back, so no click can start another step in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
  }
  if (cursorShown) QApplication::restoreOverrideCursor();
  setTimeout(lockWaitMs.load());
  if (!begun) throw failureOf(error);
}

// True means that the transaction was committed. If check or write returns false, everything is
// rolled back and the result is false; an exception is rolled back and passed on.
bool DataControl::writeStep(const std::function<bool()>& check, const std::function<bool()>& write) {
  openDatabase();
  WriterQueue& queue = writerQueue(QString::number(location_.kind) + location_.name);
  if (!queue.lock(lockWaitMs.load())) throw DataError(busyText(), DataError::Busy);
  // Declared before the transaction starts, so the queue is freed after the commit or rollback and
  // also when beginImmediate throws.
  const auto unlock = qScopeGuard([&] { queue.unlock(); });
  beginImmediate();
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  const auto rollBack = [&] {
    QSqlQuery(db).exec(QStringLiteral("rollback"));
    // The set may hold values that were never stored; a snapshot keeps the
    // values it read, which its writes are checked against.
    if (!recordset_->static_) recordset_->cache_.clear();
  };
  try {
    if (!recordset_->static_) recordset_->cache_.clear();  // the check reads what is stored now
    if (check && !check()) {
      rollBack();
      return false;
    }
    // Runs, if set, while this step holds the write lock.
    if (betweenCheckAndWrite_) betweenCheckAndWrite_();
    if (!write()) {
      rollBack();
      return false;
    }
    QSqlQuery commit(db);
    // A commit that fails is thrown inside the try block, so it is rolled back like any other
    // failure.
    if (!commit.exec(QStringLiteral("commit"))) throw failureOf(commit.lastError());
  } catch (...) {
    rollBack();
    throw;
  }
  return true;
}

}  // namespace deskset
