// The page host's release of SQLite's caches while a database is used by
// another thread: the group commit's writer connection is shared by every
// page of a database, and a page that waits for its user releases the caches
// it made while another page runs its step on that connection.
#include "sqlitememory.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>

namespace deskset::pages {
namespace {

void exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
}

qint64 oneNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* q = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &q, nullptr) != SQLITE_OK) return -1;
  const qint64 n = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int64(q, 0) : -1;
  sqlite3_finalize(q);
  return n;
}

TEST(SqliteCaches, AReleaseWhileAnotherThreadReadsTheSameConnectionLeavesItsReadsWhole) {
  // Must come before the engine starts, so this process opens nothing before.
  ASSERT_TRUE(prepareSqlite());
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray path = dir.filePath(QStringLiteral("shared.db")).toUtf8();

  // Opened here, so that its cache is this thread's to release; opened as
  // Qt's driver opens its connections, with no lock of its own.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                            nullptr),
            SQLITE_OK);
  exec(db, "create table t(x text)");
  exec(db,
       "with recursive n(i) as (select 1 union all select i + 1 from n where i < 20000) "
       "insert into t select printf('%0200d', i) from n");
  const qint64 whole = oneNumber(db, "select sum(length(x)) from t");
  ASSERT_EQ(whole, 20000 * 200);

  // The other thread has the connection, as a step holding the writer's
  // turn does; this one waits for its user and releases.
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0}, reads{0};
  std::thread step([&] {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
      if (oneNumber(db, "select sum(length(x)) from t") != whole) ++wrong;
      exec(db, "update t set x = x where rowid % 997 = 0");
      ++reads;
    }
    done = true;
  });
  while (!done) releaseSqliteCaches();
  step.join();
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
}

}  // namespace
}  // namespace deskset::pages
