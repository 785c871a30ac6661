#pragma once
// Databases for tests, built in a temporary folder from the schemas in data/.
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>
#include <QVector>

namespace deskset::testing {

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

}  // namespace deskset::testing
