/*
 * Reads a whole table over ODBC into one packed byte buffer and serves a cursor over it. Opening a
 * record set opens its connection on demand, takes the raw ODBC handle from Qt's driver and runs
 * the select, first in blocks and, where a value does not fit, again cell by cell. Both readers
 * write the same cell layout, which field() decodes, so the three must change together. Moves
 * touch only the position; the database is asked again on a re-query, and even then the rows are
 * kept if its change counter stands still.
 */
#include "dataenvironment.h"

#include <QAtomicInt>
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
  // Comes first, so that a bad connection string throws before Qt's registry is touched.
  const QString source = dataSource();
  // Removes an entry that is registered but no longer open, so that the name is free for
  // addDatabase().
  close();
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name_);
  db.setDatabaseName(source);
  if (!db.open()) {
    const QString why = db.lastError().text();
    // removeDatabase() wants no copy of the connection alive, so db is emptied first, and the
    // error text is taken before that.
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


// What one read of the table found.
struct Rows {
  QStringList columns;
  QByteArray cells;
  // The offset in cells where each row begins. Cells have no index of their own, so a column is
  // found by walking from here.
  QVector<qsizetype> starts;
};

using Failure = std::function<DataError(const QString&)>;

// Runs the query on a fresh statement; gives the columns' names and kinds.
QVector<Cell> execute(const Statement& st, const QByteArray& sql, QStringList& columns, const Failure& fail) {
  if (st.get() == SQL_NULL_HSTMT) throw fail(QStringLiteral("no statement could be made"));
  // ODBC declares the text as non-const. SQL_NTS has it read up to the terminating zero, which
  // QByteArray supplies.
  if (!SQL_SUCCEEDED(SQLExecDirect(st.get(), reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql.constData())), SQL_NTS)))
    throw fail(st.error());
  SQLSMALLINT n = 0;
  SQLNumResultCols(st.get(), &n);
  QVector<Cell> kinds;
  // ODBC numbers columns from 1, while kinds counts from 0.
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

// Rows fetched a block at a time into bound buffers, the quick way. No value
// when a text is longer than its buffer: then the caller reads cell by cell.
std::optional<Rows> readInBlocks(SQLHDBC dbc, const QByteArray& sql, const Failure& fail) {
  constexpr SQLULEN kBlock = 256;
  // Includes the terminating zero, so the longest text a block can hold is 1023 bytes.
  constexpr SQLLEN kWidth = 1024;
  const Statement st(dbc);
  Rows rows;
  SQLULEN fetched = 0;
  if (st.get() != SQL_NULL_HSTMT) {
    // Set before the query runs: columns are bound as separate arrays, and each SQLFetch fills up
    // to kBlock rows and writes their number to fetched.
    SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQL_BIND_BY_COLUMN), 0);
    SQLSetStmtAttr(st.get(), SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(kBlock), 0);
    SQLSetStmtAttr(st.get(), SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
  }
  const QVector<Cell> kinds = execute(st, sql, rows.columns, fail);
  const int n = static_cast<int>(kinds.size());
  // Every column gets room in all the arrays, whatever its kind, which keeps the index sums
  // simple. Ten columns take 10 * 256 * 1024 bytes, or 2.5 MiB, of text. The arrays must not be
  // resized once bound, because the driver keeps pointers into them.
  std::vector<char> text(size_t(n) * kBlock * kWidth);
  std::vector<double> reals(size_t(n) * kBlock);
  std::vector<qint64> wholes(size_t(n) * kBlock);
  std::vector<SQLLEN> indicators(size_t(n) * kBlock);
  for (int c = 0; c < n; ++c) {
    // One column's entries lie together: row 3 of column 2 is at 2 * 256 + 3 = 515.
    SQLLEN* indicator = &indicators[size_t(c) * kBlock];
    const SQLRETURN bound =
        kinds[c] == Real    ? SQLBindCol(st.get(), SQLUSMALLINT(c + 1), SQL_C_DOUBLE, &reals[size_t(c) * kBlock], 0, indicator)
        : kinds[c] == Whole ? SQLBindCol(st.get(), SQLUSMALLINT(c + 1), SQL_C_SBIGINT, &wholes[size_t(c) * kBlock], 0, indicator)
                            : SQLBindCol(st.get(), SQLUSMALLINT(c + 1), SQL_C_CHAR, &text[size_t(c) * kBlock * kWidth], kWidth, indicator);
    // A binding the driver refuses is no error yet, as the cell by cell way needs none.
    if (!SQL_SUCCEEDED(bound)) return std::nullopt;
  }
  SQLRETURN r;
  while (SQL_SUCCEEDED(r = SQLFetch(st.get()))) {
    // The last block is usually short: 600 rows come as 256, 256 and 88. Entries past fetched are
    // left over from earlier.
    for (SQLULEN row = 0; row < fetched; ++row) {
      rows.starts.append(rows.cells.size());
      for (int c = 0; c < n; ++c) {
        const SQLLEN indicator = indicators[size_t(c) * kBlock + row];
        if (indicator == SQL_NULL_DATA) {
          rows.cells.append(char(Null));
        } else if (kinds[c] == Real) {
          rows.cells.append(char(Real));
          put(rows.cells, reals[size_t(c) * kBlock + row]);
        } else if (kinds[c] == Whole) {
          rows.cells.append(char(Whole));
          put(rows.cells, wholes[size_t(c) * kBlock + row]);
        } else {
          // The indicator gives the full length even when the text was cut: 1023 fits, 1024 does
          // not. One such text discards all rows gathered so far, and the caller runs the query
          // again.
          if (indicator == SQL_NO_TOTAL || indicator >= kWidth || indicator < 0) return std::nullopt;
          rows.cells.append(char(Text));
          put(rows.cells, quint32(indicator));
          rows.cells.append(&text[(size_t(c) * kBlock + row) * kWidth], indicator);
        }
      }
    }
  }
  // The loop also ends on an error, and only SQL_NO_DATA means that all rows were read.
  if (r != SQL_NO_DATA) throw fail(st.error());
  return rows;
}

// Rows one cell at a time, texts of any length in as many pieces as they take.
Rows readCellByCell(SQLHDBC dbc, const QByteArray& sql, const Failure& fail) {
  const Statement st(dbc);
  Rows rows;
  const QVector<Cell> kinds = execute(st, sql, rows.columns, fail);
  const auto n = SQLUSMALLINT(kinds.size());
  QByteArray& cells = rows.cells;
  char buffer[4096];
  SQLRETURN r;
  while (SQL_SUCCEEDED(r = SQLFetch(st.get()))) {
    rows.starts.append(cells.size());
    // Ascending order matters, since many drivers let SQLGetData only go forward through a row.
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
      // Holds the place of the length, which is known only after the last piece.
      put(cells, quint32(0));
      quint32 length = 0;
      for (;;) {
        const SQLRETURN got = SQLGetData(st.get(), c, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
        // An earlier call has already delivered everything.
        if (got == SQL_NO_DATA) break;
        if (!SQL_SUCCEEDED(got)) throw fail(st.error());
        if (indicator == SQL_NULL_DATA) {
          // Takes back the kind byte and the length written above, because a Null cell has no more
          // than its kind.
          cells.truncate(at);
          cells.append(char(Null));
          break;
        }
        // The indicator counts what was left before this call. A text of 5000 bytes reports 5000
        // first and gives 4095, then reports 905 and gives those.
        const bool whole = indicator != SQL_NO_TOTAL && indicator < SQLLEN(sizeof buffer);
        const qsizetype piece = whole ? indicator : qsizetype(sizeof buffer) - 1;
        cells.append(buffer, piece);
        length += quint32(piece);
        // A cut piece returns SQL_SUCCESS_WITH_INFO instead, and the loop fetches the next one.
        if (got == SQL_SUCCESS) break;
      }
      // Fills in the byte count behind the kind byte, unless the cell turned out to be Null.
      if (cells.size() > at && cells[at] == char(Text)) std::memcpy(cells.data() + at + 1, &length, sizeof length);
    }
  }
  if (r != SQL_NO_DATA) throw fail(st.error());
  return rows;
}

}  // namespace

// Reads through the driver's own interface into the store: the rows of a
// large table arrive many times faster than through QVariants.
void Recordset::read() {
  connection_.open();
  // Taken before the rows: a commit that lands between the two leaves an older number here, so the
  // next re-query reads again instead of missing it.
  const qint64 version = dataVersion();
  const QSqlDatabase db = QSqlDatabase::database(connection_.sqlConnection(), false);
  // The ODBC driver hands out its connection handle as a pointer.
  const QVariant handle = db.driver()->handle();
  // The cast below holds only for a handle of this driver and type, so anything else is refused
  // first.
  if (db.driverName() != QStringLiteral("QODBC") || !handle.isValid() ||
      handle.metaType() != QMetaType::fromType<void*>())
    throw DataError(QStringLiteral("The data source %1 is not an ODBC connection.").arg(connection_.dataSource()));
  // The QVariant holds the handle itself, so its data pointer is a pointer to the handle.
  const auto dbc = static_cast<SQLHDBC>(*static_cast<const SQLHANDLE*>(handle.constData()));
  const Failure fail = [&](const QString& why) {
    return DataError(QStringLiteral("Cannot read table %1: %2").arg(table_, why));
  };
  QString quoted = table_;
  // Doubled quotes stay inside the quoted name: a"b becomes "a""b".
  quoted.replace(u'"', QStringLiteral("\"\""));
  const QByteArray sql = QStringLiteral("select * from \"%1\"").arg(quoted).toUtf8();
  std::optional<Rows> rows = readInBlocks(dbc, sql, fail);
  if (!rows) rows = readCellByCell(dbc, sql, fail);
  // Gives back the spare room left from growing, as the rows are kept for as long as the set is
  // open.
  rows->cells.squeeze();
  rows->starts.squeeze();
  // Members change only from here on, so a read that throws leaves the set as it was, open or
  // closed.
  columns_ = rows->columns;
  cells_ = std::move(rows->cells);
  rowStart_ = std::move(rows->starts);
  readAtVersion_ = version;
  open_ = true;
  pos_ = rowStart_.isEmpty() ? -1 : 0;
}

void Recordset::open() {
  if (open_) throw DataError(QStringLiteral("The record set is already open."));
  read();
}

void Recordset::requery() {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  // Unchanged since it was read: the rows read then are the rows now.
  if (readAtVersion_ >= 0 && connection_.isOpen() && dataVersion() == readAtVersion_) {
    // Even without reading, a re-query puts the cursor back on the first row.
    pos_ = rowStart_.isEmpty() ? -1 : 0;
    return;
  }
  read();
}

// Frees the rows but leaves the connection open, since other record sets may share it.
void Recordset::close() {
  open_ = false;
  cells_ = QByteArray();
  rowStart_ = {};
  pos_ = -1;
  readAtVersion_ = -1;
}

// pos_ runs from -1 to the row count, and both ends are places without a row. With no rows, eof()
// and bof() are both true.
bool Recordset::eof() const { return rowStart_.isEmpty() || pos_ >= rowStart_.size(); }
bool Recordset::bof() const { return rowStart_.isEmpty() || pos_ < 0; }

int Recordset::recordCount() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  return static_cast<int>(rowStart_.size());
}

int Recordset::absolutePosition() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  // Asked first, so an empty set reports kBeforeFirst.
  if (bof()) return kBeforeFirst;
  if (eof()) return kAfterLast;
  return pos_ + 1;
}

void Recordset::moveFirst() {
  // recordCount() throws by itself when the set is closed.
  if (recordCount() == 0) throw DataError(QStringLiteral("No current record."));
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
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
  return columns_[i];
}

void Recordset::requireCurrent() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  if (bof() || eof()) throw DataError(QStringLiteral("No current record."));
}

// Walks the row from its first cell, since cells differ in width, so later columns cost more. With
// i = 2 it decodes cells 0 and 1 only to get past them.
QVariant Recordset::field(int i) const {
  requireCurrent();
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
  const char* p = cells_.constData() + rowStart_[pos_];
  // Needs no end test: i was checked against the columns, and each row holds one cell per column.
  for (int c = 0;; ++c) {
    const char kind = *p++;
    switch (kind) {
      case Null:
        if (c == i) return {};
        break;
      case Real: {
        // Read even when another column is wanted, because take() is what moves p on.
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
        // The length counts bytes, not characters, and the text is copied out of the store.
        if (c == i) return QString::fromUtf8(p, length);
        p += length;
      }
    }
  }
}

}  // namespace deskset::dataenv
