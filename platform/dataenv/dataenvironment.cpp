#include "dataenvironment.h"

#include <QAtomicInt>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstring>

namespace deskset::dataenv {

namespace {

QAtomicInt counter;

enum Cell : char { Null = 0, Text = 1, Real = 2, Whole = 3 };

QString queryError(const QSqlQuery& q) {
  const QSqlError e = q.lastError();
  QString t = e.driverText();
  if (!e.databaseText().isEmpty()) t += QStringLiteral(": ") + e.databaseText();
  return t;
}

template <typename T>
void put(QByteArray& out, T value) {
  out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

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
    const qsizetype eq = part.indexOf(u'=');
    if (eq < 0) continue;
    if (part.left(eq).trimmed().compare(QStringLiteral("Data Source"), Qt::CaseInsensitive) == 0)
      source = part.mid(eq + 1).trimmed();
  }
  if (source.isEmpty())
    throw DataError(QStringLiteral("The connection string \"%1\" names no data source.").arg(connectionString_));
  // A data source name carries no ODBC attributes of its own.
  static const QRegularExpression plainName(QStringLiteral(R"(^[^\[\]{}(),;?*=!@]+$)"));
  if (!plainName.match(source).hasMatch())
    throw DataError(QStringLiteral("\"%1\" is not a data source name.").arg(source));
  return source;
}

void Connection::open() {
  if (isOpen()) return;
  const QString source = dataSource();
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
  return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

void Connection::close() {
  if (!QSqlDatabase::contains(name_)) return;
  { QSqlDatabase::database(name_, false).close(); }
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

void Recordset::read() {
  connection_.open();
  const qint64 version = dataVersion();
  QSqlQuery q(QSqlDatabase::database(connection_.sqlConnection(), false));
  q.setForwardOnly(true);
  QString quoted = table_;
  quoted.replace(u'"', QStringLiteral("\"\""));
  if (!q.exec(QStringLiteral("select * from \"%1\"").arg(quoted)))
    throw DataError(QStringLiteral("Cannot read table %1: %2").arg(table_, queryError(q)));
  const QSqlRecord record = q.record();
  QStringList columns;
  for (int i = 0; i < record.count(); ++i) columns << record.fieldName(i);
  QByteArray cells;
  QVector<qsizetype> starts;
  const int n = static_cast<int>(columns.size());
  while (q.next()) {
    starts.append(cells.size());
    for (int c = 0; c < n; ++c) {
      const QVariant v = q.value(c);
      if (v.isNull()) {
        cells.append(char(Null));
        continue;
      }
      switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
          cells.append(char(Real));
          put(cells, v.toDouble());
          break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
          cells.append(char(Whole));
          put(cells, v.toLongLong());
          break;
        default: {
          const QByteArray text = v.toString().toUtf8();
          cells.append(char(Text));
          put(cells, static_cast<quint32>(text.size()));
          cells.append(text);
        }
      }
    }
  }
  if (q.lastError().isValid()) throw DataError(QStringLiteral("Cannot read table %1: %2").arg(table_, queryError(q)));
  cells.squeeze();
  starts.squeeze();
  columns_ = columns;
  cells_ = std::move(cells);
  rowStart_ = std::move(starts);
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
    pos_ = rowStart_.isEmpty() ? -1 : 0;
    return;
  }
  read();
}

void Recordset::close() {
  open_ = false;
  cells_ = QByteArray();
  rowStart_ = {};
  pos_ = -1;
  readAtVersion_ = -1;
}

bool Recordset::eof() const { return rowStart_.isEmpty() || pos_ >= rowStart_.size(); }
bool Recordset::bof() const { return rowStart_.isEmpty() || pos_ < 0; }

int Recordset::recordCount() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  return static_cast<int>(rowStart_.size());
}

int Recordset::absolutePosition() const {
  if (!open_) throw DataError(QStringLiteral("The record set is closed."));
  if (bof()) return kBeforeFirst;
  if (eof()) return kAfterLast;
  return pos_ + 1;
}

void Recordset::moveFirst() {
  if (recordCount() == 0) throw DataError(QStringLiteral("No current record."));
  pos_ = 0;
}

void Recordset::moveLast() {
  if (recordCount() == 0) throw DataError(QStringLiteral("No current record."));
  pos_ = static_cast<int>(rowStart_.size()) - 1;
}

void Recordset::moveNext() {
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

QVariant Recordset::field(int i) const {
  requireCurrent();
  if (i < 0 || i >= columns_.size()) throw DataError(QStringLiteral("Item not found in this collection."));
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
