#pragma once
// The rows a data control's latest refresh found. The tables carry no
// reliable key, so the set holds the rowids of its rows and reads their
// values on demand; writes touch exactly the row with that rowid. Every
// failure is a DataError, which the calling step must catch.
#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QVector>
#include <memory>

#include "dataerror.h"
#include "sqlitestatement.h"

class QSqlQuery;

namespace deskset {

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
  // Whether the set holds no row, read no further than its first row.
  bool isEmpty() const;
  // A large set is read in blocks of rowids: the first with the refresh, so
  // that a first screen shows at once, and the rest between events, or at
  // once where a step needs a row or the count.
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
  // The file, or "the data source NAME", for messages.
  QString databaseName() const { return source_.where; }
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
  // Where the rest of the rowids come from: sql takes the rowid to read
  // from, then the bound value if any, then how many to read. Through ODBC each
  // fetched row costs far more than the engine's own work, so there the
  // rowids of a block come as one list ("1,2,3").
  struct MoreRows {
    QString sql;
    QVariant value;
    bool bound = false;
    bool asList = false;
    // Set when the rows are known to be every rowid from first to last: the
    // blocks come without asking the database.
    bool wholeRange = false;
    qint64 first = 0, last = 0;
  };
  // What a refresh found; the set is refilled in place, so that a screen's
  // reference to it stays valid across refreshes.
  struct Source {
    QString connection;
    QSqlDatabase own;     // that connection, while the set is open
    QString databaseKey;  // which writer's connection a step reads through
    QString where;        // the database, for messages
    QString table;
    QStringList columns;
    QVector<bool> numeric;
    QStringList wanted;  // the screen's names for columns, by position
    bool staticSnapshot = false;
  };
  RecordSet();  // a closed, empty set
  void refill(Source source, MoreRows more, int firstBlock);
  void readLater();
  // Reads rowids until row is among them or the set is complete.
  void reach(int row) const;
  void fetchBlock(int rows) const;
  // The connection for this thread: a step's writer connection while this
  // thread runs a step on the same database, else the control's own.
  QSqlDatabase db() const;
  QSqlDatabase ownConnection() const;
  // Refused while a step of the control waits for the lock with the events
  // running: the step's rows must not change under it.
  void requireNotWaiting() const;

  void holdCurrent();
  void requireOpen() const;
  void requireCurrent() const;
  [[noreturn]] void noSuchColumn(int i) const;
  QVariant columnValue(int column, const QVariant& value) const;
  const QVector<QVariant>& rowValues(int row) const;
  // Writes values into the row; with expected, only while the stored row
  // holds those values. Gives the rows written (0 or 1).
  int writeRow(int row, const QHash<int, QVariant>& values, const QVariantList* expected = nullptr);
  // " and C is ?" for each column, with the values the set holds for the row.
  QString asReadCondition(int row, QVariantList& values) const;
  [[noreturn]] void rowNotAsRead(int row, const QString& step);

  Source source_;
  const QString& table_ = source_.table;
  const QStringList& columns_ = source_.columns;
  mutable QVector<qint64> rowIds_;
  mutable bool complete_ = true;
  MoreRows more_;
  mutable quint64 rangeTaken_ = 0;  // the rowids of a whole range handed out so far
  // The statements of more_ and of a block of rows on the control's own
  // connection, prepared once for all the blocks of the set and its refills:
  // through the engine itself on an SQLite file, through Qt otherwise.
  mutable std::unique_ptr<QSqlQuery> blocks_;
  mutable QString blocksSql_;
  mutable datasql::SqliteStatement nativeBlocks_, nativeRows_, nativeRun_;
  mutable QString nativeBlocksSql_, nativeRowsSql_, nativeRunSql_;
  QTimer background_;
  int pos_ = -1;  // -1 before the first row, rowIds_.size() after the last
  bool onDeleted_ = false;
  bool open_ = false;
  bool static_ = false;
  bool waiting_ = false;
  Mode mode_ = Mode::None;
  QHash<int, QVariant> pending_;
  mutable QHash<qint64, QVector<QVariant>> cache_;
};

}  // namespace deskset
