#pragma once
// A data environment: named connections (an ODBC connection string) and stored
// commands over a whole table, each with its record set. A command's record
// set is a static, read-only snapshot: the rows present when it was opened or
// re-queried, with an exact count, positions counted from 1 and values that do
// not change underneath it.
//
// The first rows are read with the open, so that a screen shows them at once;
// the rest follow in blocks between events, or at once where a step needs a
// row not read yet or the count. Until then the connection holds the
// snapshot in a read transaction, which never blocks a writer.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class QTimer;

#include "datacontrol.h"  // DataError

namespace deskset::dataenv {

class Connection {
 public:
  explicit Connection(QString connectionString);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  QString connectionString() const { return connectionString_; }
  // The data source the string names ("Data Source=NAME;"). Throws DataError
  // when it names none, or a name that would carry further attributes.
  QString dataSource() const;

  // Opens the data source if it is not open yet; throws DataError naming it.
  void open();
  bool isOpen() const;
  void close();
  // The Qt SQL connection, once open.
  QString sqlConnection() const { return name_; }

 private:
  QString connectionString_;
  QString name_;
};

class Recordset {
 public:
  // Position values with no current row, as the record set reports them.
  static constexpr int kBeforeFirst = -2, kAfterLast = -3;

  Recordset(Connection& connection, QString table);
  ~Recordset();
  Recordset(const Recordset&) = delete;
  Recordset& operator=(const Recordset&) = delete;

  // The columns the screen reads, by position: an open of a table that lacks
  // one fails, naming the table and the column.
  void setColumns(const QStringList& names) { wanted_ = names; }

  // Reads every row of the table; throws DataError (the set stays closed).
  void open();
  // Reads the rows again, keeping none of the old ones; stands on the first.
  void requery();
  void close();
  bool isOpen() const { return open_; }

  bool eof() const;
  bool bof() const;
  // The exact count: a set still being read is read to its end first.
  int recordCount() const;
  // Whether the set holds more than rows rows, read no further than that.
  bool holdsMoreThan(int rows) const;
  bool allRead() const { return !reader_; }
  // 1 for the first row; kBeforeFirst or kAfterLast with no current row.
  int absolutePosition() const;

  void moveFirst();
  void moveNext();
  void movePrevious();
  void moveLast();

  int fieldCount() const { return static_cast<int>(columns_.size()); }
  QString fieldName(int i) const;
  // The current row's value in column i: a QString, a double, a qlonglong, or
  // a null QVariant for Null.
  QVariant field(int i) const;

  // Bytes that the rows take, for measuring.
  qsizetype bytesHeld() const { return cells_.capacity() + rowStart_.capacity() * qsizetype(sizeof(qsizetype)); }

 private:
  struct Reader;
  void read();
  // Reads rows until row is among them or the set is complete.
  void reach(int row) const;
  void readMore(int rows) const;
  void finishReading() const;
  void requireCurrent() const;
  [[noreturn]] void noSuchColumn(int i) const;
  qint64 dataVersion() const;

  Connection& connection_;
  QString table_;
  bool open_ = false;
  QStringList columns_;
  QStringList wanted_;
  mutable std::unique_ptr<Reader> reader_;  // while rows remain to be read
  mutable bool snapshotHeld_ = false;       // the read transaction is open
  mutable QString failure_;                 // why the rest could not be read
  std::unique_ptr<QTimer> background_;
  // The rows, one after the other: per cell a kind byte, then for text its
  // length and UTF-8 bytes, for numbers their 8 bytes.
  mutable QByteArray cells_;
  mutable QVector<qsizetype> rowStart_;
  int pos_ = -1;  // -1 before the first row, count after the last
  // What the database's change counter said when the rows were read; -1 when
  // the database has none (then every re-query reads again).
  qint64 readAtVersion_ = -1;
};

}  // namespace deskset::dataenv
