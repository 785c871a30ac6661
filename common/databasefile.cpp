#include "databasefile.h"

#include <QDebug>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <odbcinst.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

#include "dataerror.h"
#include "datasql.h"

namespace deskset {

using datasql::failureOf;

QString DatabaseLocation::described() const {
  return kind == OdbcSource ? QStringLiteral("the data source %1").arg(name) : name;
}

namespace databasefile {

namespace {

// The engine keeps memory statistics behind one lock for the whole
// program, which every statement of every thread takes: with many pages at
// once they queue there. Set before the engine starts, that is, before any
// connection opens.
const bool memoryStatisticsOff = [] {
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  return true;
}();

QString kindOfSpecialFile(mode_t mode) {
  if (S_ISFIFO(mode)) return QStringLiteral("a pipe");
  if (S_ISSOCK(mode)) return QStringLiteral("a socket");
  if (S_ISCHR(mode) || S_ISBLK(mode)) return QStringLiteral("a device");
  return QStringLiteral("not a regular file");
}

quint32 bigEndian(const unsigned char* p, int bytes) {
  quint32 v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

QString uri(const QString& path, const char* mode) {
  return QStringLiteral("file:") + QString::fromUtf8(QUrl::toPercentEncoding(path, "/")) +
         QStringLiteral("?mode=") + QLatin1String(mode);
}

// Reads the header through the engine's own file layer. A descriptor of our
// own would not do: closing it would drop every lock this program's
// connections hold on the file (locks belong to the process), and another
// program could then take the journal away from under them; the engine keeps
// such a descriptor open until those locks are let go. Only a regular file
// gets here, so the open cannot wait. True when the file is in the
// write-ahead journal.
bool checkHeader(const QString& path) {
  // A connection reads nothing until asked: its file is only opened, and
  // read here through the engine.
  sqlite3* db = nullptr;
  const QByteArray native = QFile::encodeName(path);
  const auto close = qScopeGuard([&] { sqlite3_close(db); });
  sqlite3_file* file = nullptr;
  if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    throw DataError(QStringLiteral("The database file %1 cannot be read.").arg(path));
  unsigned char header[100] = {};
  sqlite3_int64 size = 0;
  const bool sized = file->pMethods->xFileSize(file, &size) == SQLITE_OK;
  const int read = file->pMethods->xRead(file, header, sizeof header, 0);
  if (!sized || (read != SQLITE_OK && read != SQLITE_IOERR_SHORT_READ))
    throw DataError(QStringLiteral("The database file %1 cannot be read.").arg(path));
  if (size == 0)
    throw DataError(QStringLiteral("The file %1 is empty: it holds no database.").arg(path), DataError::NotDatabase);
  static const char kMagic[] = "SQLite format 3";
  if (read != SQLITE_OK || std::memcmp(header, kMagic, sizeof kMagic) != 0)
    throw DataError(QStringLiteral("The file %1 is not a database.").arg(path), DataError::NotDatabase);
  quint32 pageSize = bigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const quint32 pages = bigEndian(header + 28, 4);
  // The page count is trusted only while the header says it is current.
  const bool countValid = pages > 0 && bigEndian(header + 24, 4) == bigEndian(header + 92, 4);
  if (pageSize < 512 || (countValid && size < static_cast<qint64>(pageSize) * pages))
    throw DataError(QStringLiteral("The database %1 is damaged: its file is cut short.").arg(path),
                    DataError::NotDatabase);
  return header[18] == 2;  // the version that reads it: 2 for write-ahead
}

void dropConnection(const QString& name) {
  { QSqlDatabase::database(name, false).close(); }
  QSqlDatabase::removeDatabase(name);
}

// A damaged file's failure, said with its name.
DataError withFile(const DataError& e, const QString& path) {
  if (e.kind() == DataError::NotDatabase)
    return DataError(QStringLiteral("The database %1 is damaged: its file is cut short or corrupt.").arg(path),
                     DataError::NotDatabase);
  return e;
}

}  // namespace

bool checkAndTellJournal(const QString& path);

void checkFile(const QString& path) { checkAndTellJournal(path); }

bool checkAndTellJournal(const QString& path) {
  const QByteArray native = path.toLocal8Bit();
  struct stat st {};
  if (::stat(native.constData(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      throw DataError(QStringLiteral("The database file %1 is missing.").arg(path), DataError::Missing);
    throw DataError(QStringLiteral("The database file %1 cannot be read: %2.")
                        .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  }
  if (S_ISDIR(st.st_mode))
    throw DataError(QStringLiteral("%1 is a folder, not a database file.").arg(path), DataError::NotAFile);
  if (!S_ISREG(st.st_mode))
    throw DataError(QStringLiteral("%1 is %2, not a database file.").arg(path, kindOfSpecialFile(st.st_mode)),
                    DataError::NotAFile);
  return checkHeader(path);
}

void requireColumns(const QString& table, const QString& where, const QStringList& have,
                    const QStringList& wanted) {
  for (const QString& w : wanted)
    if (!have.contains(w, Qt::CaseInsensitive))
      throw DataError(QStringLiteral("The table %1 in %2 has no column %3.").arg(table, where, w),
                      DataError::NoColumn);
}

namespace {

// Throws unless db holds table with columns; reads only.
void checkTable(QSqlDatabase& db, const QString& path, const QString& table, const QStringList& columns) {
  QSqlQuery q(db);
  q.setForwardOnly(true);
  // Reading the schema reads the first page: a file that only starts like a
  // database fails here.
  datasql::prepareOrThrow(q, QStringLiteral("select name from sqlite_master where type in ('table', 'view') "
                                            "and name = ? collate nocase"));
  q.addBindValue(table);
  try {
    datasql::execOrThrow(q);
  } catch (const DataError& e) {
    throw withFile(e, path);
  }
  if (table.isEmpty()) return;
  if (!q.next())
    throw DataError(QStringLiteral("The database %1 has no table %2.").arg(path, table), DataError::NoTable);
  const QString stored = q.value(0).toString();
  q.finish();
  QStringList have;
  datasql::execOrThrow(q, QStringLiteral("pragma table_info(%1)").arg(datasql::quoted(stored)));
  while (q.next()) have << q.value(1).toString();
  requireColumns(stored, path, have, columns);
}

// Opens name on the file; on failure the connection is gone again.
QSqlDatabase openConnection(const QString& name, const QString& path, const char* mode, const QString& options) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
  db.setDatabaseName(uri(path, mode));
  db.setConnectOptions(options);
  if (!db.open()) {
    const DataError e = withFile(failureOf(db.lastError()), path);
    db = QSqlDatabase();
    dropConnection(name);
    throw e;
  }
  return db;
}

}  // namespace

void openSqlite(const QString& connection, const QString& path, const QString& table, const QStringList& columns) {
  const bool writeAhead = checkAndTellJournal(path);
  const QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(datasql::lockWaitMs());
  // A file in the older journal is first looked at read-only: the table and
  // its columns are there before anything would switch its journal. One in
  // the write-ahead journal needs no switch, and is not looked at read-only:
  // a read-only connection would share its read-only view of the journal's
  // index with every connection of this program opened meanwhile, and
  // their writes would fail.
  if (!writeAhead) {
    const QString look = connection + QStringLiteral("-look");
    {
      QSqlDatabase db = openConnection(look, path, "ro", options + QStringLiteral(";QSQLITE_OPEN_READONLY"));
      try {
        checkTable(db, path, table, columns);
      } catch (const DataError&) {
        db = QSqlDatabase();
        dropConnection(look);
        throw;
      }
    }
    dropConnection(look);
  }
  // mode=rw: never create a database that is not there.
  QSqlDatabase db = openConnection(connection, path, "rw", options);
  try {
    if (writeAhead) checkTable(db, path, table, columns);
    QSqlQuery q(db);
    // A step reports a write as stored only once it is on the disk, so not
    // even a power cut takes it back.
    q.exec(QStringLiteral("pragma synchronous = full"));
    if (!q.exec(QStringLiteral("pragma journal_mode"))) throw withFile(failureOf(q.lastError()), path);
    // Readers never block writers in WAL mode; the schemas set it, and a
    // file made before that is switched here. A file that cannot be switched
    // (read-only) still reads.
    if (q.next() && q.value(0).toString().compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
      q.finish();
      if (!q.exec(QStringLiteral("pragma journal_mode = wal")))
        qWarning().noquote() << "database: WAL journal not set on" << path << datasql::rawText(q.lastError());
    }
  } catch (const DataError&) {
    db = QSqlDatabase();
    dropConnection(connection);
    throw;
  }
}

QString odbcDatabaseFile(const QString& dataSource) {
  char value[4096] = {};
  const QByteArray dsn = dataSource.toUtf8();
  SQLSetConfigMode(ODBC_BOTH_DSN);
  const int n = SQLGetPrivateProfileString(dsn.constData(), "Database", "", value, sizeof value, "odbc.ini");
  return n > 0 ? QString::fromUtf8(value) : QString();
}

void checkOdbcSource(const QString& dataSource) {
  const QString file = odbcDatabaseFile(dataSource);
  if (file.isEmpty()) return;  // another driver, or a source the driver manager reports itself
  try {
    checkFile(file);
  } catch (const DataError& e) {
    if (e.kind() != DataError::Missing) throw;
    throw DataError(QStringLiteral("The ODBC data source %1 names the database file %2, which is missing.")
                        .arg(dataSource, file),
                    DataError::Missing);
  }
}

}  // namespace databasefile
}  // namespace deskset
