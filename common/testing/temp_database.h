#pragma once
// Databases for tests, built in a temporary folder from the schemas in data/.
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>

namespace deskset {
class DataControl;
}

namespace deskset::testing {

// Writes a whole file; throws std::runtime_error when it cannot.
void writeTestFile(const QString& path, const QByteArray& bytes);

// Refreshes data on its whole table and adds one row whose first column
// holds first; true, for use as a write step.
bool appendRow(DataControl& data, const QString& table, const QString& first);

// The schema file data/<name>, for example "loan.sql".
QString schemaPath(const QString& name);

class TempDatabase {
 public:
  // Builds file `fileName` in a fresh temporary folder from data/<schema>.
  // withRows=false keeps only the create statements (an empty table).
  TempDatabase(const QString& schema, const QString& fileName, bool withRows = true);
  ~TempDatabase();

  QString path() const { return path_; }
  QString folder() const { return dir_.path(); }

  // Runs one statement; throws std::runtime_error on failure.
  void exec(const QString& sql, const QVariantList& values = {}) const;
  // All rows of a query, each as its values in column order.
  QVector<QVariantList> rows(const QString& sql, const QVariantList& values = {}) const;
  int count(const QString& table) const;

 private:
  QTemporaryDir dir_;
  QString path_;
  QString connection_;
};

// Another program's hold on a database file, from its own connection:
// "begin immediate" is a writer at work, "begin exclusive" (on a file in the
// older rollback journal) shuts readers out too. Held until release() or
// destruction.
class HeldLock {
 public:
  HeldLock(const QString& path, const QString& begin = QStringLiteral("begin immediate"));
  ~HeldLock();
  void release();

 private:
  QString connection_;
  bool held_ = false;
};

// Shortens how long a step waits for another program's lock, for one test.
class ShortLockWait {
 public:
  explicit ShortLockWait(int milliseconds = 300);
  ~ShortLockWait();

 private:
  int saved_;
};

// File permissions as an ordinary user sees them, also when the tests run as
// root (who may write any file): the file checks of this thread go by
// another user until the end of the scope.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser();
  ~AsOrdinaryUser();

 private:
  bool root_;
};

// Makes a file readable by everybody and writable by nobody, and the folders
// from top down to it searchable, for AsOrdinaryUser.
void makeReadOnlyForOthers(const QString& top, const QString& file);

}  // namespace deskset::testing
