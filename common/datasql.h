#pragma once
// Statement helpers shared by the files of the data layer; not for screens.
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include "dataerror.h"

namespace deskset::datasql {

QString quoted(const QString& identifier);
// The engine's primary result code (SQLite's; an ODBC driver's may differ).
int resultCode(const QSqlError& e);
bool isBusy(const QSqlError& e);
QString rawText(const QSqlError& e);
QString busyText();
// The failure of a statement in words, with the database's own text on
// standard error for whoever diagnoses it. columns name a refusal's column.
DataError failureOf(const QSqlError& e, const QStringList& columns = {});
void prepareOrThrow(QSqlQuery& q, const QString& sql, const QStringList& columns = {});
void execOrThrow(QSqlQuery& q, const QStringList& columns = {});
void execOrThrow(QSqlQuery& q, const QString& sql);

// How long a writer waits for another program's lock, in milliseconds.
int lockWaitMs();
void setLockWaitMs(int milliseconds);

}  // namespace deskset::datasql
