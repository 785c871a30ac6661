/*
 * Creates an SQLite table in write-ahead mode and fills it in one transaction, over a named
 * connection that it drops before returning.
 */
#pragma once
// A reservation table of `rows` rows, each with status, for the railway
// pages' benchmarks.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace bench {

inline void makePnrTable(const QString& path, int rows, const QString& status = QStringLiteral("Confirmed")) {
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-setup"));
    db.setDatabaseName(path);
    db.open();
    QSqlQuery q(db);
    q.exec(QStringLiteral("pragma journal_mode = wal"));
    q.exec(QStringLiteral("create table PNR (PNR_NO integer, PASSENGER_NAME text, TICKET_STATUS text)"));
    db.transaction();
    q.prepare(QStringLiteral("insert into PNR values (?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
      q.addBindValue(4500000 + i);
      q.addBindValue(QStringLiteral("Passenger %1").arg(i));
      q.addBindValue(status);
      q.exec();
    }
    db.commit();
  }
  // Qt wants no handle or query left on a connection being removed; the block above has already
  // destroyed db and q.
  QSqlDatabase::removeDatabase(QStringLiteral("bench-setup"));
}

}  // namespace bench
