#pragma once
// What may stand where a program expects its database: each edge made at a
// path, and the file's state to compare before and after a program met it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace deskset::testing {

struct DatabaseEdge {
  enum Kind { Empty, Text, Truncated, NoTable, MissingColumn, Folder, Fifo } kind;
  const char* name;
  const char* says;  // what the message must say of it
};

// Every edge, with the words its message must hold for table and column.
std::vector<DatabaseEdge> databaseEdges(const QString& table, const QString& column);

// Makes edge at path: a truncated database and one without the column come
// from data/<schema> (columns of table as the schema has them, less column);
// the others need neither.
void makeDatabaseEdge(DatabaseEdge::Kind edge, const QString& path, const QString& schema, const QString& table,
                      const QString& column);

// The file's kind and, for a regular file, its bytes; a folder lists its
// entries. Never opens a pipe.
QByteArray fileState(const QString& path);

// One edge made as fileName in a folder of its own, with its state then.
class EdgeFile {
 public:
  EdgeFile(const DatabaseEdge& edge, const QString& fileName, const QString& schema, const QString& table,
           const QString& column);
  QString path() const { return path_; }
  QByteArray before() const { return before_; }
  QByteArray now() const { return fileState(path_); }

 private:
  QTemporaryDir dir_;
  QString path_;
  QByteArray before_;
};

}  // namespace deskset::testing
