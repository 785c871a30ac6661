/*
 * Makes the things that may stand in place of a usable database, and describes a path's state so
 * that two moments can be compared. Simple edges are written straight to the path; the cut-short
 * database and the one lacking a column start from a TempDatabase built from the schema, whose
 * table is copied over a second connection. EdgeFile joins both halves: it makes the edge in its
 * own folder, records fileState() at once, and now() asks the same function again, so a changed
 * byte or a journal left behind shows as a difference.
 */
#include "database_edges.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>
#include <sys/stat.h>

#include "temp_database.h"

namespace deskset::testing {

namespace {

// A database at path through a connection of its own, in the rollback
// journal, so that a switch to the write-ahead journal would show.
void withDatabase(const QString& path, const std::function<void(QSqlQuery&)>& fill) {
  // Qt replaces a connection when its name is added again, so each call takes a new number.
  static int counter = 0;
  const QString name = QStringLiteral("deskset-edge-%1").arg(++counter);
  {
    // The block ends the query and the handle before removeDatabase(), which Qt wants called only
    // when nothing uses the connection any more.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    if (!db.open()) throw std::runtime_error("cannot make " + path.toStdString());
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma journal_mode = delete"));
    fill(q);
    db.close();
  }
  QSqlDatabase::removeDatabase(name);
}

void exec(QSqlQuery& q, const QString& sql) {
  if (!q.exec(sql)) throw std::runtime_error("cannot run " + sql.toStdString());
}

}  // namespace

std::vector<DatabaseEdge> databaseEdges(const QString& table, const QString& column) {
  // The returned entries hold bare pointers, so the texts they point into must outlive the call.
  // The next call replaces both texts: use one list before asking for another. For table loan the
  // first reads "has no table loan".
  static std::vector<QByteArray> words;
  words = {QStringLiteral("has no table %1").arg(table).toUtf8(), QStringLiteral("has no column %1").arg(column).toUtf8()};
  return {
      {DatabaseEdge::Empty, "an empty file", "is empty"},
      {DatabaseEdge::Text, "a text file", "is not a database"},
      {DatabaseEdge::Truncated, "a database cut short", "cut short"},
      {DatabaseEdge::NoTable, "a database without the table", words[0].constData()},
      {DatabaseEdge::MissingColumn, "a table without a column", words[1].constData()},
      {DatabaseEdge::Folder, "a folder", "is a folder"},
      {DatabaseEdge::Fifo, "a pipe", "is a pipe"},
  };
}

void makeDatabaseEdge(DatabaseEdge::Kind edge, const QString& path, const QString& schema, const QString& table,
                      const QString& column) {
  // mkfifo() fails on a name already taken, and SQLite would add to a database already there.
  QFile::remove(path);
  switch (edge) {
    case DatabaseEdge::Empty:
      writeTestFile(path, {});
      return;
    case DatabaseEdge::Text:
      writeTestFile(path, "Name,Age,Loan_no\nAsha,30,1\n");
      return;
    case DatabaseEdge::Folder:
      if (!QDir().mkpath(path)) throw std::runtime_error("cannot make a folder");
      return;
    case DatabaseEdge::Fifo:
      if (::mkfifo(path.toLocal8Bit().constData(), 0600) != 0) throw std::runtime_error("cannot make a pipe");
      return;
    // A sound database with an unrelated table, so that the missing table is all there is to
    // complain of.
    case DatabaseEdge::NoTable:
      withDatabase(path, [](QSqlQuery& q) { exec(q, QStringLiteral("create table other (x text)")); });
      return;
    case DatabaseEdge::Truncated:
    case DatabaseEdge::MissingColumn:
      break;
  }
  // The table as the schema makes it, then copied with or without the column.
  const TempDatabase full(schema, QFileInfo(path).fileName());
  // Quoted names in the schema's order. Columns Name, Age and Loan_no without Age give
  // "Name","Loan_no". The comparison minds case, so column must be spelled as in the schema.
  QStringList kept;
  for (const QVariantList& row : full.rows(QStringLiteral("select name from pragma_table_info('%1')").arg(table)))
    if (edge == DatabaseEdge::Truncated || row[0].toString() != column)
      kept << u'"' + row[0].toString() + u'"';
  withDatabase(path, [&](QSqlQuery& q) {
    exec(q, QStringLiteral("attach '%1' as full").arg(full.path()));
    // Creating from a select copies names and rows but no keys, constraints or indexes. For the
    // cut-short file six doublings follow: 10 rows become 640, while an empty table stays empty.
    exec(q, QStringLiteral("create table %1 as select %2 from full.%1").arg(table, kept.join(u',')));
    // Rows enough for several pages, so that cutting the file loses some.
    for (int i = 0; i < 6 && edge == DatabaseEdge::Truncated; ++i)
      exec(q, QStringLiteral("insert into %1 select * from %1").arg(table));
    exec(q, QStringLiteral("detach full"));
  });
  // Cut only after withDatabase() has closed its connection, when the pages are all in the file.
  // The front half keeps SQLite's header, so the file still looks like a database.
  if (edge == DatabaseEdge::Truncated) {
    QFile f(path);
    if (!f.resize(f.size() / 2)) throw std::runtime_error("cannot cut the file");
  }
}

QByteArray fileState(const QString& path) {
  struct stat st {};
  // The kind is found before anything is opened, since opening a pipe to read waits for a writer.
  if (::lstat(path.toLocal8Bit().constData(), &st) != 0) return "missing";
  if (S_ISFIFO(st.st_mode)) return "pipe";
  if (S_ISDIR(st.st_mode)) return "folder: " + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',').toUtf8();
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "unreadable";
  QByteArray state = "file: " + f.readAll();
  // Journal files beside it would mean it was written to.
  for (const char* beside : {"-wal", "-journal"})
    if (QFileInfo::exists(path + QLatin1String(beside))) state += QByteArray(" and ") + beside;
  return state;
}

EdgeFile::EdgeFile(const DatabaseEdge& edge, const QString& fileName, const QString& schema, const QString& table,
                   const QString& column)
    : path_(dir_.path() + u'/' + fileName) {
  // dir_ is declared before path_, so the folder exists by now; the state is taken last, once the
  // edge is complete.
  makeDatabaseEdge(edge.kind, path_, schema, table, column);
  before_ = fileState(path_);
}

}  // namespace deskset::testing
