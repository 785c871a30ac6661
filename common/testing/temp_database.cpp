/*
 * Builds throwaway SQLite databases from schema files, and sets up the conditions tests meet them
 * in: a lock held elsewhere, a shorter lock wait, an ordinary user's file rights. TempDatabase
 * opens a named Qt connection, feeds the schema's statements through exec(), and keeps the
 * connection until destruction; its methods find it again by that name. HeldLock has a separate
 * connection, so its transaction blocks others as another program's would. The guards undo their
 * change in the destructor, so their scope decides how long it lasts.
 */
#include "temp_database.h"

#include "datacontrol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>
#include <sys/fsuid.h>
#include <unistd.h>

#ifndef DESKSET_DATA_DIR
#error DESKSET_DATA_DIR must name the data folder of the source tree
#endif

namespace deskset::testing {

namespace {
// Shared by TempDatabase and HeldLock to number their connections, as adding a name already in use
// would replace the earlier connection.
int counter = 0;

// Splits a schema file into statements (one ";" at a line's end ends one).
QStringList statements(const QString& text) {
  QStringList out;
  QString current;
  for (const QString& line : text.split(u'\n')) {
    const QString t = line.trimmed();
    // Comment lines and the sqlite3 shell's dot commands are dropped, even between the lines of a
    // statement.
    if (t.startsWith(QStringLiteral("--")) || t.startsWith(u'.')) continue;
    current += line + u'\n';
    // Only the end of a line counts. A trigger body with ";" at a line's end would be split, and
    // "a; b;" on one line stays one piece, so schemas need one statement to a line's end.
    if (t.endsWith(u';')) {
      out << current.trimmed();
      current.clear();
    }
  }
  // A last statement without its ";" still counts.
  if (!current.trimmed().isEmpty()) out << current.trimmed();
  return out;
}
}  // namespace

void writeTestFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

bool appendRow(DataControl& data, const QString& table, const QString& first) {
  data.setRecordSource(QStringLiteral("select * from ") + table);
  data.refresh();
  RecordSet& rs = data.recordset();
  rs.addNew();
  rs.setField(0, first);
  rs.update();
  return true;
}

QString schemaPath(const QString& name) { return QStringLiteral(DESKSET_DATA_DIR) + u'/' + name; }

TempDatabase::TempDatabase(const QString& schema, const QString& fileName, bool withRows)
    : path_(dir_.path() + u'/' + fileName),
      connection_(QStringLiteral("deskset-test-db-%1").arg(++counter)) {
  QFile f(schemaPath(schema));
  if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("missing schema " + schema.toStdString());
  const QString text = QString::fromUtf8(f.readAll());
  {
    // Only this handle goes at the end of the block; the open connection stays in Qt's registry
    // under its name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    if (!db.open()) throw std::runtime_error("cannot create test database");
  }
  for (const QString& st : statements(text)) {
    // Only statements that begin with insert are left out; whatever else the schema holds still
    // runs.
    if (!withRows && st.startsWith(QStringLiteral("insert"), Qt::CaseInsensitive)) continue;
    exec(st);
  }
}

// The temporary handle closes the connection and is gone before removeDatabase(); false keeps Qt
// from opening it anew. The folder is deleted after this body, with the file already closed.
TempDatabase::~TempDatabase() {
  { QSqlDatabase::database(connection_, false).close(); }
  QSqlDatabase::removeDatabase(connection_);
}

// Values bind by position, the first to the first "?".
void TempDatabase::exec(const QString& sql, const QVariantList& values) const {
  QSqlQuery q(QSqlDatabase::database(connection_));
  if (!q.prepare(sql)) throw std::runtime_error(q.lastError().text().toStdString() + " in " + sql.toStdString());
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString() + " in " + sql.toStdString());
}

// Rows are copied out whole, so the query ends with the call and leaves no read lock in the way of
// the code under test.
QVector<QVariantList> TempDatabase::rows(const QString& sql, const QVariantList& values) const {
  QSqlQuery q(QSqlDatabase::database(connection_));
  if (!q.prepare(sql)) throw std::runtime_error(q.lastError().text().toStdString());
  for (const QVariant& v : values) q.addBindValue(v);
  if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
  QVector<QVariantList> out;
  while (q.next()) {
    QVariantList row;
    for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
    out << row;
  }
  return out;
}

int TempDatabase::count(const QString& table) const {
  return rows(QStringLiteral("select count(*) from \"%1\"").arg(table)).value(0).value(0).toInt();
}

HeldLock::HeldLock(const QString& path, const QString& begin)
    : connection_(QStringLiteral("deskset-test-lock-%1").arg(++counter)) {
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
  db.setDatabaseName(path);
  if (!db.open()) throw std::runtime_error("cannot open the database to lock");
  QSqlQuery q(db);
  // Run as plain SQL rather than through transaction(), so that the caller chooses the kind of
  // lock.
  if (!q.exec(begin)) throw std::runtime_error("cannot lock: " + q.lastError().text().toStdString());
  // A write makes the hold real for the exclusive form as well.
  if (!q.exec(QStringLiteral("create table if not exists lock_holder (x)")))
    throw std::runtime_error("cannot write under the lock: " + q.lastError().text().toStdString());
  held_ = true;
}

HeldLock::~HeldLock() {
  release();
  QSqlDatabase::removeDatabase(connection_);
}

void HeldLock::release() {
  // A test may release early; the destructor's call then does nothing.
  if (!held_) return;
  held_ = false;
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  // Rolling back also undoes the lock_holder table, so the hold leaves no trace in the schema.
  QSqlQuery(db).exec(QStringLiteral("rollback"));
  db.close();
}

// The wait is static in DataControl, not kept per object, so nested guards must end in reverse
// order, as scopes do.
ShortLockWait::ShortLockWait(int milliseconds) : saved_(DataControl::lockWait()) {
  DataControl::setLockWait(milliseconds);
}

ShortLockWait::~ShortLockWait() { DataControl::setLockWait(saved_); }

AsOrdinaryUser::AsOrdinaryUser() : root_(::geteuid() == 0) {
  // setfsuid() changes the file checks of the calling thread alone. The effective user stays root,
  // which is what allows the way back.
  if (root_) ::setfsuid(65534);
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (root_) ::setfsuid(0);
}

void makeReadOnlyForOthers(const QString& top, const QString& file) {
  const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  const auto searchable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
  // Climbs from the file's folder up to top. With top /tmp/a and file /tmp/a/b/x.db it opens
  // /tmp/a/b, then /tmp/a, and stops at /tmp. QTemporaryDir makes folders for their owner alone,
  // so another user could not otherwise reach the file.
  for (QDir d = QFileInfo(file).absoluteDir(); d.absolutePath().startsWith(top); d.cdUp())
    QFile::setPermissions(d.absolutePath(), searchable | QFileDevice::WriteOwner);
  QFile::setPermissions(file, readable);
}

}  // namespace deskset::testing
