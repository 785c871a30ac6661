/*
 * Fills a temporary PNR database with the given rows and points a program's database setting at
 * it. A page must therefore be loaded after its PnrTable is made.
 */
#pragma once
// A PNR table of chosen rows, named as the page's database setting.
#include <QVariantList>
#include <vector>

#include "settings.h"
#include "temp_database.h"

namespace railway::testing {

// Variants let a test store a null or a text where a number is usual.
struct Row {
  QVariant number, name, status;
};

// rows(2) gives numbers 100 and 101, with "Name 0" and "Name 1".
inline std::vector<Row> rows(int n) {
  std::vector<Row> out;
  for (int i = 0; i < n; ++i)
    out.push_back({100 + i, QStringLiteral("Name %1").arg(i), QStringLiteral("Status %1").arg(i)});
  return out;
}

class PnrTable {
 public:
  PnrTable(const char* program, const std::vector<Row>& rows)
      : db_(QStringLiteral("PNR.sql"), QStringLiteral("PNR.mdb"), false) {
    for (const Row& r : rows) db_.exec(QStringLiteral("insert into PNR values (?, ?, ?)"), {r.number, r.name, r.status});
    deskset::setSetting(QString::fromLatin1(program), deskset::kDatabaseKey, db_.path());
  }
  const deskset::testing::TempDatabase& db() const { return db_; }
  // Every row, as "number|name|status", in table order.
  QStringList stored() const {
    QStringList out;
    // Ordering by rowid gives insertion order; a null reads as empty text, as in "100||".
    for (const QVariantList& r : db_.rows(QStringLiteral("select * from PNR order by rowid")))
      out << QStringLiteral("%1|%2|%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
    return out;
  }

 private:
  deskset::testing::TempDatabase db_;
};

}  // namespace railway::testing
