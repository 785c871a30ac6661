#include "databasefile.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <odbcinst.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <vector>

#include "dataerror.h"
#include "datasql.h"
#include "sqlitestatement.h"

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

namespace {

// A file whose header was found sound, as it stood then. Any write to it, or
// another file put in its place, changes one of these; a file written within
// the clock's last tick or so of its check is read again each time, since a
// write in the same tick could leave its times as they were.
struct SoundFile {
  dev_t device;
  ino_t inode;
  off_t size;
  timespec modified, changed;
  bool writeAhead;
};

constexpr qint64 kSettledNs = 100'000'000;
constexpr qsizetype kMaxSoundFiles = 256;

std::mutex soundFilesMutex;
QHash<QString, SoundFile>& soundFiles() {
  static QHash<QString, SoundFile> files;
  return files;
}

bool sameTime(const timespec& a, const timespec& b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

bool sameFile(const SoundFile& f, const struct stat& st) {
  return f.device == st.st_dev && f.inode == st.st_ino && f.size == st.st_size && sameTime(f.modified, st.st_mtim) &&
         sameTime(f.changed, st.st_ctim);
}

qint64 nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool settled(const struct stat& st) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const qint64 latest = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
  return nanoseconds(now) - latest > kSettledNs;
}

}  // namespace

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
  {
    std::lock_guard lock(soundFilesMutex);
    const auto it = soundFiles().constFind(path);
    if (it != soundFiles().constEnd() && sameFile(*it, st)) return it->writeAhead;
  }
  bool writeAhead = false;
  try {
    writeAhead = checkHeader(path);
  } catch (const DataError&) {
    std::lock_guard lock(soundFilesMutex);
    soundFiles().remove(path);
    throw;
  }
  std::lock_guard lock(soundFilesMutex);
  if (settled(st)) {
    if (soundFiles().size() >= kMaxSoundFiles) soundFiles().clear();
    soundFiles().insert(path, {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, writeAhead});
  } else {
    soundFiles().remove(path);
  }
  return writeAhead;
}

void requireColumns(const QString& table, const QString& where, const QStringList& have,
                    const QStringList& wanted) {
  for (const QString& w : wanted)
    if (!have.contains(w, Qt::CaseInsensitive))
      throw DataError(QStringLiteral("The table %1 in %2 has no column %3.").arg(table, where, w),
                      DataError::NoColumn);
}

namespace {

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

// The columns of each table definition met so far: they follow from the
// definition alone, so a second connection, or a file put in the first one's
// place, with the same definition has the same columns.
constexpr qsizetype kMaxDefinitions = 256;
std::mutex definitionsMutex;
QHash<QString, TableColumns>& definitions() {
  static QHash<QString, TableColumns> columns;
  return columns;
}

// Throws unless db holds table with columns; reads only.
std::optional<TableColumns> checkTable(QSqlDatabase& db, const QString& path, const QString& table,
                                       const QStringList& columns) {
  std::optional<TableColumns> read;
  try {
    read = sqliteTableColumns(db, table);
  } catch (const DataError& e) {
    throw withFile(e, path);
  }
  if (table.isEmpty()) return std::nullopt;
  if (!read) throw DataError(QStringLiteral("The database %1 has no table %2.").arg(path, table), DataError::NoTable);
  requireColumns(read->name, path, read->names, columns);
  return read;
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

TableColumns columnsOf(const QSqlDatabase& db, const QString& table) {
  QSqlQuery all(db);
  all.setForwardOnly(true);
  datasql::execOrThrow(all, QStringLiteral("select * from %1 where 0 = 1").arg(datasql::quoted(table)));
  const QSqlRecord byQuery = all.record();
  all.finish();
  const QSqlRecord byTable = db.record(table);
  TableColumns read;
  read.name = table;
  for (int i = 0; i < byQuery.count(); ++i) {
    read.names << byQuery.fieldName(i);
    const int t = byTable.indexOf(byQuery.fieldName(i));
    read.numeric << isNumericType(t >= 0 ? byTable.field(t).metaType() : byQuery.field(i).metaType());
  }
  return read;
}

std::optional<TableColumns> sqliteTableColumns(const QSqlDatabase& db, const QString& table) {
  datasql::SqliteStatement q(datasql::sqliteHandle(db),
                             QStringLiteral("select type, name, sql from sqlite_master where type in ('table', 'view') "
                                            "and name = ? collate nocase"));
  q.bind(0, table);
  if (!q.next()) return std::nullopt;
  const bool isTable = q.value(0).toString() != QStringLiteral("view");
  const QString stored = q.value(1).toString();
  const QString definition = q.value(2).toString();
  q.reset();
  // A view's columns follow from other tables too: read each time.
  const bool lasting = isTable && !definition.isEmpty();
  if (lasting) {
    std::lock_guard lock(definitionsMutex);
    const auto it = definitions().constFind(definition);
    if (it != definitions().constEnd()) return *it;
  }
  TableColumns read = columnsOf(db, stored);
  read.view = !isTable;
  if (lasting) {
    std::lock_guard lock(definitionsMutex);
    if (definitions().size() >= kMaxDefinitions) definitions().clear();
    definitions().insert(definition, read);
  }
  return read;
}

std::optional<TableColumns> openSqlite(const QString& connection, const QString& path, const QString& table,
                                       const QStringList& columns) {
  const bool writeAhead = checkAndTellJournal(path);
  const QString options = QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(datasql::lockWaitMs());
  // A file in the older journal is first looked at read-only: the table and
  // its columns are there before anything would switch its journal. One in
  // the write-ahead journal needs no switch, and is not looked at read-only:
  // a read-only connection would share its read-only view of the journal's
  // index with every connection of this program opened meanwhile, and
  // their writes would fail.
  std::optional<TableColumns> found;
  if (!writeAhead) {
    const QString look = connection + QStringLiteral("-look");
    {
      QSqlDatabase db = openConnection(look, path, "ro", options + QStringLiteral(";QSQLITE_OPEN_READONLY"));
      try {
        found = checkTable(db, path, table, columns);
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
    if (writeAhead) found = checkTable(db, path, table, columns);
    sqlite3* native = datasql::sqliteHandle(db);
    // A step reports a write as stored only once it is on the disk, so not
    // even a power cut takes it back.
    sqlite3_exec(native, "pragma synchronous = full", nullptr, nullptr, nullptr);
    // Readers never block writers in WAL mode; the schemas set it, and a
    // file made before that is switched here. A file that cannot be switched
    // (read-only) still reads. One whose header says write-ahead opens so.
    QString mode = QStringLiteral("wal");
    if (!writeAhead) {
      try {
        datasql::SqliteStatement journal(native, QStringLiteral("pragma journal_mode"));
        mode = journal.next() ? journal.value(0).toString() : QString();
      } catch (const DataError& e) {
        throw withFile(e, path);
      }
    }
    if (!mode.isEmpty() && mode.compare(QStringLiteral("wal"), Qt::CaseInsensitive) != 0) {
      char* error = nullptr;
      if (sqlite3_exec(native, "pragma journal_mode = wal", nullptr, nullptr, &error) != SQLITE_OK)
        qWarning().noquote() << "database: WAL journal not set on" << path << (error ? error : "");
      sqlite3_free(error);
    }
    return found;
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
