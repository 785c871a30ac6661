#pragma once
// A screen's link to one table (the data control), over Qt SQL: SQLite files
// through QSQLITE and ODBC data sources through QODBC. Its record set holds
// the rows of its latest refresh.
//
// A step that checks the table and then writes runs both through writeStep,
// in one transaction, so no other writer can come between them.
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "databasefile.h"
#include "dataerror.h"
#include "recordset.h"

namespace deskset {

class GroupCommit;

class DataControl : public QObject {
  Q_OBJECT
 public:
  explicit DataControl(QObject* parent = nullptr);
  ~DataControl() override;

  void setDatabase(const DatabaseLocation& location);
  const DatabaseLocation& database() const { return location_; }

  // A table name, "select * from T", or "select * from T where C = ?" with the
  // value bound as the parameter (a QString for text columns, a double for
  // number columns). The value never becomes part of the SQL text.
  void setRecordSource(const QString& source, const QVariant& value = {});
  QString recordSource() const { return source_; }

  // The columns the screen reads and writes, by position: a refresh of a
  // table that lacks one of them fails, naming the table and the column, and
  // so does a reach past the table's columns.
  void setColumns(const QStringList& names) { wanted_ = names; }

  // Re-runs the record source and stands on its first row. Throws DataError
  // when the database or the table cannot be read.
  void refresh();

  // From the next refresh, the set is a static snapshot: its rows are those
  // the refresh found, each row's values are read once (at the latest when
  // the row becomes current) and then held, and an
  // update of an edit or a delete goes through only while the row still holds
  // what was read (RowChangedError otherwise). This stands in for a lock,
  // which SQLite cannot hold on one row.
  void setStaticSnapshot(bool on) { static_ = on; }
  bool staticSnapshot() const { return static_; }

  // The one record set of this control, which each refresh refills; closed
  // and empty before the first.
  RecordSet& recordset() { return recordset_; }

  // One step that checks and then writes, in a transaction. check re-reads
  // whatever the write relies on and returns false to refuse; write may also
  // return false to refuse. A refusal rolls the step back and writeStep
  // returns false. On any failure, also a lock that outlasts the wait, it
  // rolls back and throws DataError: nothing of the step was written. True
  // means all of it is stored, on the disk. Steps of other screens of this
  // program on the same database may share the transaction (see
  // GroupCommit); each is rolled back alone. While it waits for another
  // program's lock on the user-interface thread, a busy cursor shows and
  // windows stay painted; meanwhile this control's record set refuses other
  // callers, and so does a second step on the same thread.
  // The steps must not show boxes: they run while the lock is held.
  bool writeStep(const std::function<bool()>& check, const std::function<bool()>& write);
  bool writeStep(const std::function<bool()>& write) { return writeStep({}, write); }

  // For tests: runs between a step's passed check and its write.
  void setBetweenCheckAndWrite(std::function<void()> hook) { betweenCheckAndWrite_ = std::move(hook); }
  // How long a step waits for another program's lock (5 s unless a test
  // shortens it). Applies to databases opened afterwards.
  static void setLockWait(int milliseconds);
  static int lockWait();

 signals:
  // A refresh refilled the record set.
  void recordsetChanged();

 private:
  // The table a record source reads, and the column of its condition.
  struct Source {
    QString table;
    QString column;
  };
  Source parsedSource() const;
  void openDatabase(const QString& table);
  // This thread's connection for the database: the writer's during a step.
  QSqlDatabase db() const;
  void beginImmediate(QSqlDatabase& db);

  QString connection_;
  QSqlDatabase db_;  // the connection of connection_ while it is open
  DatabaseLocation location_;
  DatabaseLocation openedLocation_;
  std::shared_ptr<GroupCommit> writer_;
  // Column names and kinds of each table read so far; the tables are never
  // altered while a program runs, so a refresh (one per keystroke on some
  // screens) need not ask again.
  QHash<QString, databasefile::TableColumns> tables_;
  QString source_;
  QVariant value_;
  QStringList wanted_;
  bool static_ = false;
  RecordSet recordset_;
  std::function<void()> betweenCheckAndWrite_;
};

}  // namespace deskset
