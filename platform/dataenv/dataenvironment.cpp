#include "dataenvironment.h"

#include <QAtomicInt>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlDriver>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>
#include <sql.h>
#include <sqlext.h>

#include "databasefile.h"

namespace deskset::dataenv {

namespace {

// Qt keeps its connections in a registry by name, so each Connection needs a name of its own.
QAtomicInt counter;

// The byte in front of each packed cell. Null has nothing after it, Text a quint32 byte count and
// the bytes, Real a double and Whole a qint64.
enum Cell : char { Null = 0, Text = 1, Real = 2, Whole = 3 };

template <typename T>
void put(QByteArray& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Copies with memcpy because packed values lie at unaligned offsets, then moves p on to the next
// item.
template <typename T>
T take(const char*& p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  p += sizeof value;
  return value;
}

}  // namespace

// ---- Connection ----

Connection::Connection(QString connectionString)
    : connectionString_(std::move(connectionString)),
      name_(QStringLiteral("deskset-dataenv-%1").arg(counter.fetchAndAddRelaxed(1))) {}

Connection::~Connection() { close(); }

QString Connection::dataSource() const {
  QString source;
  for (const QString& part : connectionString_.split(u';', Qt::SkipEmptyParts)) {
    // Only the first = divides a part, and parts without one are skipped. If the key occurs twice,
    // the last one counts.
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0) continue;
    if (part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
      source = part.mid(eq + 1).trimmed();
  }
  if (source.isEmpty())
    throw DataError(QStringLiteral("The connection string \"%1\" names no data source.").arg(connectionString_));
  // A data source name carries no ODBC attributes of its own.
  static const QRegularExpression plainName(QStringLiteral(R"(^[^\[\]{}(),;?*=!@]+$)"));
  // ODBC strings are built of key=value; pairs, so a name holding = or ; could add pairs.
  // "Course}" is turned down as well.
  if (!plainName.match(source).hasMatch())
    throw DataError(QStringLiteral("\"%1\" is not a data source name.").arg(source));
  return source;
}

void Connection::open() {
  if (isOpen()) return;
  const QString source = dataSource();
  // A data source naming a file that is not there, or not a database, is
  // told so before the driver would make one or fail in its own words.
  databasefile::checkOdbcSource(source);
  close();
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
  db.setDatabaseName(source);
  if (!db.open()) {
    const QString why = db.lastError().text();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    throw DataError(QStringLiteral("The data source %1 cannot be opened: %2").arg(source, why));
  }
}

bool Connection::isOpen() const {
  // The false keeps database() from opening the connection just because it was asked about.
  return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Connection::close() {
  if (!QSqlDatabase::contains(name_)) return;
  { QSqlDatabase::database(name_, false).close(); }
  // The copy used for closing has ended with its block, as removeDatabase() requires.
  QSqlDatabase::removeDatabase(name_);
}

// ---- Recordset ----

Recordset::Recordset(Connection& connection, QString table) : connection_(connection), table_(std::move(table)) {}

qint64 Recordset::dataVersion() const {
  // SQLite counts commits by other connections; other databases have no such
  // counter, and then every re-query reads.
  QSqlQuery q(QSqlDatabase::database(connection_.sqlConnection(), false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral("pragma data_version")) || !q.next()) return -1;
  bool ok = false;
  const qint64 v = q.value(0).toLongLong(&ok);
  return ok ? v : -1;
}

namespace {

// The ODBC statement of one read, freed however the read ends.
class Statement {
 public:
  explicit Statement(SQLHDBC dbc) {
    // A failed allocation is not reported here: the handle stays null and execute() throws.
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_))) handle_ = SQL_NULL_HSTMT;
  }
  ~Statement() {
    if (handle_ != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
  }
  SQLHSTMT get() const { return handle_; }
  QString error() const {
    SQLCHAR state[6] = {}, text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Takes the first diagnostic record only, so it must be called before another call on the
    // statement replaces the records. A message longer than 511 bytes is cut.
    if (handle_ == SQL_NULL_HSTMT ||
        !SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, handle_, 1, state, &native, text, sizeof text, &length)))
      return QStringLiteral("the driver gave no reason");
    return QString::fromUtf8(reinterpret_cast<const char*>(text));
  }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
};

// Chooses how a column is stored. NUMERIC and DECIMAL become doubles; types not listed, dates
// among them, are fetched as the driver's text form.
Cell cellKind(SQLSMALLINT type) {
  switch (type) {
    case SQL_DOUBLE:
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_NUMERIC:
    case SQL_DECIMAL:
      return Real;
    case SQL_INTEGER:
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIGINT:
    case SQL_BIT:
      return Whole;
    default:
      return Text;
  }
}


using Failure = std::function<DataError(const QString&)>;

// Runs the query on a fresh statement; gives the columns' names and kinds.
QVector<Cell> execute(const Statement& st, const QByteArray& sql, QStringList& columns, const Failure& fail) {
  if (st.get() == SQL_NULL_HSTMT) throw fail(QStringLiteral("no statement could be made"));
  if (!SQL_SUCCEEDED(SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS)))
    throw fail(st.error());
  SQLSMALLINT n = 0;
  SQLNumResultCols(st.get(), &n);
  QVector<Cell> kinds;
  columns.clear();
  for (SQLUSMALLINT c = 1; c <= n; ++c) {
    SQLCHAR name[256] = {};
    SQLSMALLINT nameLength = 0, type = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(st.get(), c, name, sizeof name, &nameLength, &type, &size, &digits, &nullable);
    columns << QString::fromUtf8(reinterpret_cast<const char*>(name));
    kinds << cellKind(type);
  }
  return kinds;
}

constexpr SQLULEN kBlock = 256;   // rows fetched into bound buffers at a time
constexpr SQLLEN kWidth = 1024;   // bytes a bound text can take
constexpr int kFirstRows = 64;    // read with the open
constexpr int kLaterRows = 4096;  // read per turn of the event loop
constexpr int kFirstDelayMs = 100;

}  // namespace

// One statement whose rows are fetched as they are needed: a block at a
// time into bound buffers, the quick way, or cell by cell, where texts of
// any length arrive in as many pieces as they take.
struct Recordset::Reader {
  Reader(SQLHDBC dbc, const QByteArray& query, bool inBlocks, QStringList& columns, const Failure& fail)
      : st(dbc), sql(query), blocks(inBlocks) {
    if (blocks && st.get() != SQL_NULL_HSTMT) {
      SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
      SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlock), 0);
      SQLSetStmtAttr(st.get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    }
    kinds = execute(st, sql, columns, fail);
    if (blocks) bind();
  }

  void bind() {
    const size_t n = size_t(kinds.size());
    text.resize(n * kBlock * kWidth);
    reals.resize(n * kBlock);
    wholes.resize(n * kBlock);
    indicators.resize(n * kBlock);
    for (size_t c = 0; c < n && blocks; ++c) {
      SQLLEN* indicator = &indicators[c * kBlock];
      const auto column = SQLUSMALLINT(c + 1);
      const SQLRETURN bound =
          kinds[c] == Real    ? SQLBindCol(st.get(), column, SQL_C_DOUBLE, &reals[c * kBlock], 0, indicator)
          : kinds[c] == Whole ? SQLBindCol(st.get(), column, SQL_C_SBIGINT, &wholes[c * kBlock], 0, indicator)
                              : SQLBindCol(st.get(), column, SQL_C_CHAR, &text[c * kBlock * kWidth], kWidth, indicator);
      if (!SQL_SUCCEEDED(bound)) blocks = false;
    }
  }

  // Appends about rows rows. False when a text is longer than its bound
  // buffer: the rows before it are appended, and the caller goes on cell by
  // cell from that row.
  bool fetch(int rows, QByteArray& cells, QVector<qsizetype>& starts, const Failure& fail) {
    return blocks ? fetchBlocks(rows, cells, starts, fail) : fetchCells(rows, cells, starts, fail);
  }

  bool fetchBlocks(int rows, QByteArray& cells, QVector<qsizetype>& starts, const Failure& fail) {
    const int n = static_cast<int>(kinds.size());
    for (int added = 0; added < rows;) {
      const SQLRETURN r = SQLFetch(st.get());
      if (r == SQL_NO_DATA) {
        done = true;
        return true;
      }
      if (!SQL_SUCCEEDED(r)) throw fail(st.error());
      for (SQLULEN row = 0; row < fetched; ++row, ++added) {
        const qsizetype at = cells.size();
        for (int c = 0; c < n; ++c) {
          const SQLLEN indicator = indicators[size_t(c) * kBlock + row];
          if (indicator == SQL_NULL_DATA) {
            cells.append(char(Null));
          } else if (kinds[c] == Real) {
            cells.append(char(Real));
            put(cells, reals[size_t(c) * kBlock + row]);
          } else if (kinds[c] == Whole) {
            cells.append(char(Whole));
            put(cells, wholes[size_t(c) * kBlock + row]);
          } else {
            if (indicator == SQL_NO_TOTAL || indicator >= kWidth || indicator < 0) {
              cells.truncate(at);
              return false;
            }
            cells.append(char(Text));
            put(cells, quint32(indicator));
            cells.append(&text[(size_t(c) * kBlock + row) * kWidth], indicator);
          }
        }
        starts.append(at);
      }
    }
    return true;
  }

  bool fetchCells(int rows, QByteArray& cells, QVector<qsizetype>& starts, const Failure& fail) {
    const auto n = SQLUSMALLINT(kinds.size());
    char buffer[4096];
    for (int added = 0; added < rows; ++added) {
      const SQLRETURN r = SQLFetch(st.get());
      if (r == SQL_NO_DATA) {
        done = true;
        return true;
      }
      if (!SQL_SUCCEEDED(r)) throw fail(st.error());
      starts.append(cells.size());
      for (SQLUSMALLINT c = 1; c <= n; ++c) {
        SQLLEN indicator = 0;
        const Cell kind = kinds[c - 1];
        if (kind == Real || kind == Whole) {
          double d = 0;
          qint64 w = 0;
          const SQLRETURN got = kind == Real ? SQLGetData(st.get(), c, SQL_C_DOUBLE, &d, 0, &indicator)
                                             : SQLGetData(st.get(), c, SQL_C_SBIGINT, &w, 0, &indicator);
          if (!SQL_SUCCEEDED(got)) throw fail(st.error());
          if (indicator == SQL_NULL_DATA) {
            cells.append(char(Null));
          } else {
            cells.append(char(kind));
            kind == Real ? put(cells, d) : put(cells, w);
          }
          continue;
        }
        // Each piece but the last fills the buffer less its terminating zero.
        const qsizetype at = cells.size();
        cells.append(char(Text));
        put(cells, quint32(0));
        quint32 length = 0;
        for (;;) {
          const SQLRETURN got = SQLGetData(st.get(), c, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
          if (got == SQL_NO_DATA) break;
          if (!SQL_SUCCEEDED(got)) throw fail(st.error());
          if (indicator == SQL_NULL_DATA) {
            cells.truncate(at);
            cells.append(char(Null));
            break;
          }
          const bool whole = indicator != SQL_NO_TOTAL && indicator < SQLLEN(sizeof buffer);
          const qsizetype piece = whole ? indicator : qsizetype(sizeof buffer) - 1;
          cells.append(buffer, piece);
          length += quint32(piece);
          if (got == SQL_SUCCESS) break;
        }
        if (cells.size() > at && cells[at] == char(Text)) std::memcpy(cells.data() + at + 1, &length, sizeof length);
      }
    }
    return true;
  }

  Statement st;
  QByteArray sql;
  bool blocks;
  QVector<Cell> kinds;
  std::vector<char> text;
  std::vector<double> reals;
  std::vector<qint64> wholes;
  std::vector<SQLLEN> indicators;
  SQLULEN fetched = 0;
  bool done = false;
};

namespace {

SQLHDBC odbcHandle(const QSqlDatabase& db, const QString& source) {
  // The ODBC driver hands out its connection handle as a pointer.
  const QVariant handle = db.driver()->handle();
  if (db.driverName() != QStringLiteral("QODBC") || !handle.isValid() ||
      handle.metaType() != QMetaType::fromType<void*>())
    throw DataError(QStringLiteral("The data source %1 is not an ODBC connection.").arg(source));
  return static_cast<SQLHDBC>(*static_cast<const SQLHANDLE*>(handle.constData()));
}

// Whether the journal is write-ahead, as pragma (journal_mode, which also
// sets it when given a mode) answers.
bool writeAheadJournal(const QSqlDatabase& db, const QString& pragma = QStringLiteral("pragma journal_mode")) {
  QSqlQuery q(db);
  return q.exec(pragma) && q.next() && q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) == 0;
}

// Whether the database holds table with every one of columns.
bool holdsTable(const QSqlDatabase& db, const QString& table, const QStringList& columns) {
  QSqlQuery q(db);
  q.prepare(QStringLiteral("select name from pragma_table_info(?)"));
  q.addBindValue(table);
  if (!q.exec()) return false;
  QStringList have;
  while (q.next()) have << q.value(0).toString();
  if (have.isEmpty()) return false;
  return std::all_of(columns.begin(), columns.end(), [&](const QString& c) { return have.contains(c, Qt::CaseInsensitive); });
}

}  // namespace

Recordset::~Recordset() { finishReading(); }

// Reads through the driver's own interface into the store: the rows of a
// large table arrive many times faster than through QVariants.
void Recordset::read() {
  finishReading();
  connection_.open();
  const QSqlDatabase db = QSqlDatabase::database(connection_.sqlConnection(), false);
  const SQLHDBC dbc = odbcHandle(db, connection_.dataSource());
  // A file made before the schemas set the write-ahead journal is switched,
  // as every program does, once it is seen to hold the table; one that
  // cannot be switched now is read in one go below.
  bool writeAhead = writeAheadJournal(db);
  if (!writeAhead && holdsTable(db, table_, wanted_))
    writeAhead = writeAheadJournal(db, QStringLiteral("pragma journal_mode = wal"));
  // One read transaction holds the snapshot for every block.
  snapshotHeld_ = QSqlQuery(db).exec(QStringLiteral("begin"));
  const qint64 version = dataVersion();
  const Failure fail = [this](const QString& why) {
    return DataError(QStringLiteral("Cannot read table %1: %2").arg(table_, why));
  };
  QString quoted = table_;
  quoted.replace(u'"', QStringLiteral("\"\""));
  const QByteArray sql = QStringLiteral("select * from \"%1\"").arg(quoted).toUtf8();
  cells_.clear();
  rowStart_.clear();
  failure_.clear();
  try {
    reader_ = std::make_unique<Reader>(dbc, sql, true, columns_, fail);
    databasefile::requireColumns(table_, QStringLiteral("the data source %1").arg(connection_.dataSource()), columns_,
                                 wanted_);
    open_ = true;
    // Only the write-ahead journal lets a writer go on while the snapshot is
    // held; a file in the older journal is read in one go.
    readMore(writeAhead ? kFirstRows : std::numeric_limits<int>::max());
  } catch (const DataError&) {
    open_ = false;
    finishReading();
    cells_.clear();
    rowStart_.clear();
    throw;
  }
  readAtVersion_ = version;
  pos_ = rowStart_.isEmpty() ? -1 : 0;
  if (reader_) {
    if (!background_) {
      background_ = std::make_unique<QTimer>();
      QObject::connect(background_.get(), &QTimer::timeout, background_.get(), [this] {
        background_->setInterval(0);
        try {
          readMore(kLaterRows);
        } catch (const DataError& e) {
          failure_ = e.message();  // told to the step that needs the rows
          finishReading();
        }
        if (!reader_) background_->stop();
      });
    }
    background_->setInterval(kFirstDelayMs);
    background_->start();
  }
}

void Recordset::readMore(int rows) const {
  if (!reader_) return;
  const Failure fail = [this](const QString& why) {
    return DataError(QStringLiteral("Cannot read table %1: %2").arg(table_, why));
  };
  const qsizetype target = rowStart_.size() + rows;
  while (reader_ && rowStart_.size() < target) {
    if (!reader_->fetch(static_cast<int>(target - rowStart_.size()), cells_, rowStart_, fail)) {
      // A text too long for the quick way: the rest cell by cell, from that
      // row on, in the same snapshot.
      const QSqlDatabase db = QSqlDatabase::database(connection_.sqlConnection(), false);
      const QByteArray rest = reader_->sql + " limit -1 offset " + QByteArray::number(rowStart_.size());
      QStringList columns;
      reader_ = std::make_unique<Reader>(odbcHandle(db, connection_.dataSource()), rest, false, columns, fail);
      continue;
    }
    if (reader_->done) finishReading();
  }
  cells_.squeeze();
}

void Recordset::finishReading() const {
  reader_.reset();
  if (background_) background_->stop();
  if (!snapshotHeld_) return;
  snapshotHeld_ = false;
  if (connection_.isOpen()) QSqlQuery(QSqlDatabase::database(connection_.sqlConnection(), false)).exec(QStringLiteral("commit"));
}

void Recordset::reach(int row) const {
  if (row < rowStart_.size()) return;
  if (!reader_ && !failure_.isEmpty()) throw DataError(failure_);
  while (reader_ && row >= rowStart_.size()) readMore(std::max(kLaterRows, row + 1 - static_cast<int>(rowStart_.size())));
}

void Recordset::open() {
  if (open_) throw DataError(QStringLiteral("The record set is already open."));
  read();
}

void Recordset::requery() {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  // Unchanged since it was read: the rows read then are the rows now.
  if (!reader_ && readAtVersion_ >= 0 && connection_.isOpen() && dataVersion() == readAtVersion_) {
    pos_ = rowStart_.isEmpty() ? -1 : 0;
    return;
  }
  read();
}

void Recordset::close() {
  finishReading();
  open_ = false;
  cells_ = QByteArray();
  rowStart_ = {};
  pos_ = -1;
  readAtVersion_ = -1;
}

bool Recordset::eof() const {
  reach(pos_);
  return rowStart_.isEmpty() || pos_ >= rowStart_.size();
}
bool Recordset::bof() const { return rowStart_.isEmpty() || pos_ < 0; }

int Recordset::recordCount() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  reach(std::numeric_limits<int>::max() - 1);
  return static_cast<int>(rowStart_.size());
}

bool Recordset::holdsMoreThan(int rows) const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  reach(rows);
  return rowStart_.size() > rows;
}

int Recordset::absolutePosition() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  // Asked first, so an empty set reports kBeforeFirst.
  if (bof()) return kBeforeFirst;
  if (eof()) return kAfterLast;
  return pos_ + 1;
}

void Recordset::moveFirst() {
  if (!holdsMoreThan(0)) throw DataError(QStringLiteral("No current record."));
  pos_ = 0;
}

void Recordset::moveLast() {
  if (recordCount() == 0) throw DataError(QStringLiteral("No current record."));
  pos_ = static_cast<int>(rowStart_.size()) - 1;
}

void Recordset::moveNext() {
  // Stepping off the last row is allowed and makes eof() true; only the next step throws. A closed
  // set has no rows and so throws here too.
  if (eof()) throw DataError(QStringLiteral("No current record."));
  ++pos_;
}

void Recordset::movePrevious() {
  if (bof()) throw DataError(QStringLiteral("No current record."));
  --pos_;
}

QString Recordset::fieldName(int i) const {
  if (i < 0 || i >= columns_.size()) noSuchColumn(i);
  return columns_[i];
}

void Recordset::noSuchColumn(int i) const {
  const QString name = i >= 0 && i < wanted_.size() ? wanted_[i] : QStringLiteral("number %1").arg(i + 1);
  QString source;
  try {
    source = connection_.dataSource();
  } catch (const DataError&) {
    source = connection_.connectionString();
  }
  throw DataError(QStringLiteral("The table %1 in the data source %2 has no column %3.").arg(table_, source, name),
                  DataError::NoColumn);
}

void Recordset::requireCurrent() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  if (bof() || eof()) throw DataError(QStringLiteral("No current record."));
}

QVariant Recordset::field(int i) const {
  requireCurrent();
  if (i < 0 || i >= columns_.size()) noSuchColumn(i);
  const char* p = cells_.constData() + rowStart_[pos_];
  for (int c = 0;; ++c) {
    const char kind = *p++;
    switch (kind) {
      case Null:
        if (c == i) return {};
        break;
      case Real: {
        const double d = take<double>(p);
        if (c == i) return d;
        break;
      }
      case Whole: {
        const qint64 w = take<qint64>(p);
        if (c == i) return qlonglong(w);
        break;
      }
      default: {
        const quint32 length = take<quint32>(p);
        if (c == i) return QString::fromUtf8(p, length);
        p += length;
      }
    }
  }
}

}  // namespace deskset::dataenv
