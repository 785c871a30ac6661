#pragma once
// A screen's link to one table (the data control) and the rows its latest
// refresh found (the record set), over Qt SQL: SQLite files through QSQLITE and
// ODBC data sources through QODBC.
//
// The tables carry no reliable key, so a record set holds the rowids of its rows
// and reads their values on demand; writes touch exactly the row with that
// rowid. Every failure is a DataError, which the calling step must catch.
//
// A step that checks the table and then writes runs both through writeStep,
// in one immediate transaction, so no other writer can come between them.
#include <QHash>
#include <QObject>
#include <QTimer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlDatabase;

namespace deskset {

class DataError : public std::runtime_error {
 public:
  enum Kind {
    Failed,       // anything else
    Busy,         // another program held the database locked past the wait
    Missing,      // the database file is not there
    NotDatabase,  // the file is not a database
    NoTable,      // the database lacks the table
    ReadOnly,     // the database cannot be written
    Refused,      // the table refused a value (column() names it when known)
  };
  // What refused a value, for Refused.
  enum Problem { NoProblem, TooLong, OutOfRange, Empty, NotNumber, Duplicate };

  explicit DataError(const QString& message, Kind kind = Failed);
  DataError(const QString& message, Kind kind, int column, Problem problem);
  // A message in words for the user; the database's own text went to stderr.
  QString message() const { return QString::fromStdString(what()); }
  Kind kind() const { return kind_; }
  int column() const { return column_; }
  Problem problem() const { return problem_; }
  // A refusal said with the screen's name for each column (by position);
  // other failures give message().
  QString refusalText(const QStringList& columnLabels) const;

 private:
  Kind kind_;
  int column_ = -1;
  Problem problem_ = NoProblem;
};

// A step's fixed error message, with the reason added when another program
// held the database locked or the file cannot be written: those the user can
// do something about.
QString withReason(const QString& message, const DataError& e);

// A start-up message for a database that could not be read: missing, busy,
// not a database or without its table, each told apart. what names the
// program's part ("The loan register").
QString openFailureText(const DataError& e, const QString& what, const QString& file, const QString& table);

struct DatabaseLocation {
  enum Kind { None, SqliteFile, OdbcSource } kind = None;
  QString name;  // a file path (already resolved) or a data source name

  static DatabaseLocation sqliteFile(const QString& path) { return {SqliteFile, path}; }
  static DatabaseLocation odbc(const QString& dataSource) { return {OdbcSource, dataSource}; }
  bool operator==(const DatabaseLocation&) const = default;
};

// A write of a static snapshot found the row no longer as the set read it:
// another writer changed it (the set has read it again) or deleted it (the set
// has let it go). Nothing was written, and the edit was dropped.
class RowChangedError : public DataError {
 public:
  RowChangedError(const QString& message, bool gone) : DataError(message), gone_(gone) {}
  bool rowGone() const { return gone_; }

 private:
  bool gone_;
};

class DataControl;

class RecordSet : public QObject {
  Q_OBJECT
 public:
  ~RecordSet() override;

  bool isOpen() const { return open_; }
  // End and start of the set; both hold on an empty set. After deleteCurrent
  // neither holds until the next move.
  bool eof() const;
  bool bof() const;
  // The exact count; a set still being read is read to its end first.
  int recordCount() const;
  // A large SQLite set is read in blocks of rowids: the first with the
  // refresh, so that a first screen shows at once, and the rest between
  // events, or at once where a step needs a row or the count.
  int fetchedCount() const { return static_cast<int>(rowIds_.size()); }
  bool allFetched() const { return complete_; }
  // Position of the current row counted from base (0 or 1); -1 with no current row.
  int absolutePosition(int base = 0) const;

  void moveFirst();
  void moveNext();
  void movePrevious();
  void moveLast();
  // Stand on row index (0-based); used by a grid selection and a data control's arrows.
  void moveTo(int row);

  // Start a new row or an edit of the current one; setField fills it, update
  // stores it, cancelUpdate drops it.
  void addNew();
  void edit();
  void update();
  // Stores an edit only while the stored row still holds expected (all
  // columns, in order), checked and written in one statement; false, with
  // nothing written and the edit dropped, when it does not.
  bool updateIfHolds(const QVariantList& expected);
  void cancelUpdate();
  bool editing() const { return mode_ != Mode::None; }
  // Delete the current row from the table. The set then stands on no row until
  // the next move, which goes on from where the deleted row was.
  void deleteCurrent();
  void close();

  int fieldCount() const { return static_cast<int>(columns_.size()); }
  QString fieldName(int i) const;
  QStringList fieldNames() const { return columns_; }
  bool isNumericField(int i) const;
  // The current row's value (or the pending value during addNew/edit).
  QVariant field(int i) const;
  void setField(int i, const QVariant& value);

  // Row access by index, for grids. setValueAt writes one cell back at once.
  QVariant valueAt(int row, int column) const;
  void setValueAt(int row, int column, const QVariant& value);
  int currentRow() const;     // index of the current row, -1 for none
  qint64 currentRowId() const;  // rowid of the current row, -1 for none
  qint64 rowIdAt(int row) const;
  // Whether the table still holds the row with this rowid (asks the database).
  bool rowStillStored(qint64 rowId) const;
  // The row's values as stored now, read past the cache; empty when the row
  // is gone.
  QVariantList storedValues(qint64 rowId) const;
  // The table and the database this set was read from.
  QString tableName() const { return table_; }
  // A static snapshot holds each row as it first read it (see DataControl).
  bool isStaticSnapshot() const { return static_; }

 signals:
  // Just before a close, while the rows can still be read.
  void aboutToClose();
  void closed();
  void currentChanged();
  void rowRemoved(int row);
  void rowAppended(int row);
  void rowValuesChanged(int row);
  // Rows first to last are about to join the end of the set, and have.
  void rowsAboutToBeFetched(int first, int last);
  void rowsFetched(int first, int last);

 private:
  friend class DataControl;
  enum class Mode { None, Adding, Editing };
  RecordSet(QString connection, QString table, QStringList columns, QVector<bool> numeric,
            QVector<qint64> rowIds, bool staticSnapshot);
  // Where the rest of the rowids come from: sql takes the last rowid read,
  // then the bound value if any, then how many to read.
  struct MoreRows {
    QString sql;
    QVariant value;
    bool bound = false;
  };
  void readLater(MoreRows more);
  // Reads rowids until row is among them or the set is complete.
  void reach(int row) const;
  void fetchBlock(int rows) const;
  RecordSet();  // a closed, empty set

  void holdCurrent();
  void requireOpen() const;
  void requireCurrent() const;
  QVariant columnValue(int column, const QVariant& value) const;
  const QVector<QVariant>& rowValues(int row) const;
  // Writes values into the row; with expected, only while the stored row
  // holds those values. Gives the rows written (0 or 1).
  int writeRow(int row, const QHash<int, QVariant>& values, const QVariantList* expected = nullptr);
  // " and C is ?" for each column, with the values the set holds for the row.
  QString asReadCondition(int row, QVariantList& values) const;
  [[noreturn]] void rowNotAsRead(int row, const QString& step);

  QString connection_;
  QString table_;
  QStringList columns_;
  QVector<bool> numeric_;
  mutable QVector<qint64> rowIds_;
  mutable bool complete_ = true;
  MoreRows more_;
  QTimer* background_ = nullptr;
  int pos_ = -1;  // -1 before the first row, rowIds_.size() after the last
  bool onDeleted_ = false;
  bool open_ = false;
  bool static_ = false;
  Mode mode_ = Mode::None;
  QHash<int, QVariant> pending_;
  mutable QHash<qint64, QVector<QVariant>> cache_;
};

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

  // The set of the latest refresh; a closed empty set before the first. The
  // reference stays valid until the next refresh.
  RecordSet& recordset() { return *recordset_; }

  // One step that checks and then writes, as one immediate transaction.
  // check re-reads whatever the write relies on and returns false to refuse;
  // write may also return false to refuse. A refusal rolls everything back
  // and writeStep returns false. On any failure, also a lock that outlasts
  // the wait, it rolls back and throws DataError: nothing was written. True
  // means all of it is stored. While it waits for the lock on the
  // user-interface thread, a busy cursor shows and windows stay painted.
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
  // A refresh replaced the record set.
  void recordsetChanged();

 private:
  void openDatabase();
  QVector<qint64> rowIdsInChunks(QSqlDatabase& db, const QString& table, const QString& where);
  void beginImmediate();

  QString connection_;
  DatabaseLocation location_;
  DatabaseLocation openedLocation_;
  // Column names and kinds of each table read so far; the tables are never
  // altered while a program runs, so a refresh (one per keystroke on some
  // screens) need not ask again.
  struct TableColumns {
    QStringList names;
    QVector<bool> numeric;
  };
  QHash<QString, TableColumns> tables_;
  QString source_;
  QVariant value_;
  bool static_ = false;
  std::unique_ptr<RecordSet> recordset_;
  std::function<void()> betweenCheckAndWrite_;
};

}  // namespace deskset
