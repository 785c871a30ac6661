#pragma once
// An ODBC data source for tests, over the SQLite ODBC driver (ODBCSYSINI).
#include <QString>

namespace deskset::testing {

// Points this test program's data source at a database file and gives its
// name. The driver manager reads its ini files once per process, so the data
// source stays put and reaches a link that each call points anew. It waits 1 s
// for another program's lock, so that tests of a held lock are quick. The name
// is the program's own: a user data source of that name would win over ours.
QString pointTestOdbcSource(const QString& databaseFile);

}  // namespace deskset::testing
