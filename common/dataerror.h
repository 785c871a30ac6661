#pragma once
// What the data layer throws, and the words a screen shows for it.
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace deskset {

class DataError : public std::runtime_error {
 public:
  enum Kind {
    Failed,       // anything else
    Busy,         // another program held the database locked past the wait
    Missing,      // the database file is not there
    NotAFile,     // a folder, pipe, device or socket stands where the file should be
    NotDatabase,  // the file is not a database (empty, text, cut short)
    NoTable,      // the database lacks the table
    NoColumn,     // the table lacks a column the screen reads or writes
    ReadOnly,     // the database cannot be written
    Refused,      // the table refused a value (column() names it when known)
    NotStored,    // the commit that held the step failed: nothing of it was stored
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

// A step's fixed error message, with the reason added when another program
// held the database locked, the file cannot be written or the commit failed:
// those the user can do something about.
QString withReason(const QString& message, const DataError& e);

// A start-up message for a database that could not be read: missing, busy,
// not a file, not a database, without its table or a column, each told
// apart. what names the program's part ("The loan register").
QString openFailureText(const DataError& e, const QString& what, const QString& file, const QString& table);

}  // namespace deskset
