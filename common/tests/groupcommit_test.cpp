// Writers of one database in one program share commits: what each step is
// told matches what the table holds, whatever the other steps of its
// transaction did, and whatever became of their commit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "datacontrol.h"
#include "groupcommit.h"
#include "temp_database.h"

using namespace deskset;
using deskset::testing::TempDatabase;

namespace {

void addRow(DataControl& data, const QString& name) { deskset::testing::appendRow(data, "loan", name); }

QStringList storedNames(const TempDatabase& db) {
  QStringList out;
  for (const QVariantList& r : db.rows("select Name from loan order by Name")) out << r[0].toString();
  return out;
}

// What a step on another thread was told.
struct Told {
  bool stored = false;
  bool threw = false;
  DataError::Kind kind = DataError::Failed;
  QString message;
};

// One step on a thread of its own with a data control of its own, as each
// page has.
std::thread stepOnItsOwn(const QString& path, Told& told, std::function<bool(DataControl&)> step) {
  return std::thread([path, &told, step] {
    DataControl data;
    data.setDatabase(DatabaseLocation::sqliteFile(path));
    try {
      told.stored = data.writeStep([&] { return step(data); });
    } catch (const DataError& e) {
      told.threw = true;
      told.kind = e.kind();
      told.message = e.message();
    }
  });
}

void waitUntil(const std::function<bool()>& ready) {
  for (int i = 0; i < 5000 && !ready(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(ready());
}

// A first step that holds its turn until others wait behind it, so that
// they share its transaction.
struct Batch {
  Batch(const QString& path, int others) : writer(GroupCommit::of(DatabaseLocation::sqliteFile(path))) {
    first = stepOnItsOwn(path, firstTold, [this, others](DataControl& data) {
      addRow(data, "First");
      inside = true;
      waitUntil([&] { return writer->waitingSteps() == others; });
      return true;
    });
    waitUntil([&] { return inside.load(); });
  }
  std::shared_ptr<GroupCommit> writer;
  std::atomic<bool> inside{false};
  Told firstTold;
  std::thread first;
};

}  // namespace

TEST(GroupCommit, ARefusedOrFailedStepInABatchLeavesTheOthersStored) {
  TempDatabase db("loan.sql", "loan.mdb");
  db.exec("delete from loan");
  const struct {
    const char* name;
    std::function<bool(DataControl&)> step;
    bool stored;
    bool threw;
    DataError::Kind kind;
  } steps[] = {
      {"refused after its write", [](DataControl& d) { addRow(d, "Refused"); return false; }, false, false, {}},
      {"failed after its write",
       [](DataControl& d) {
         addRow(d, "Failed");
         throw DataError("the step failed");
         return true;
       },
       false, true, DataError::Failed},
      {"refused by the table", [](DataControl& d) { addRow(d, QString(60, u'x')); return true; }, false, true,
       DataError::Refused},
      {"stored", [](DataControl& d) { addRow(d, "Last"); return true; }, true, false, {}},
  };
  const int commitsBefore = GroupCommit::of(DatabaseLocation::sqliteFile(db.path()))->commits();
  Batch batch(db.path(), std::size(steps));
  std::vector<Told> told(std::size(steps));
  std::vector<std::thread> threads;
  for (size_t i = 0; i < std::size(steps); ++i) threads.push_back(stepOnItsOwn(db.path(), told[i], steps[i].step));
  batch.first.join();
  for (auto& t : threads) t.join();
  EXPECT_TRUE(batch.firstTold.stored) << batch.firstTold.message.toStdString();
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(steps[i].name);
    EXPECT_EQ(told[i].stored, steps[i].stored) << told[i].message.toStdString();
    EXPECT_EQ(told[i].threw, steps[i].threw);
    if (steps[i].threw) {
      EXPECT_EQ(told[i].kind, steps[i].kind) << told[i].message.toStdString();
    }
  }
  EXPECT_EQ(storedNames(db), (QStringList{"First", "Last"}));
  EXPECT_EQ(batch.writer->commits() - commitsBefore, 1);  // one commit answered them all
}

// A file another program reads in the older rollback journal cannot take a
// commit while it reads: every step of that commit is told it was not stored.
TEST(GroupCommit, AFailedCommitReportsEveryStepInItAsNotStored) {
  const deskset::testing::ShortLockWait wait;
  TempDatabase db("loan.sql", "loan.mdb");
  db.exec("pragma journal_mode = delete");
  const QStringList before = storedNames(db);
  {
    QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reading-program");
    reader.setDatabaseName(db.path());
    ASSERT_TRUE(reader.open());
    QSqlQuery read(reader);
    ASSERT_TRUE(read.exec("begin"));
    ASSERT_TRUE(read.exec("select count(*) from loan") && read.next());  // holds its read lock
    {
      Batch batch(db.path(), 2);
      Told second, third;
      std::thread a = stepOnItsOwn(db.path(), second, [](DataControl& d) { addRow(d, "Second"); return true; });
      std::thread b = stepOnItsOwn(db.path(), third, [](DataControl& d) { addRow(d, "Third"); return true; });
      batch.first.join();
      a.join();
      b.join();
      for (const Told* t : {&batch.firstTold, &second, &third}) {
        EXPECT_FALSE(t->stored);
        EXPECT_TRUE(t->threw);
        EXPECT_EQ(t->kind, DataError::NotStored) << t->message.toStdString();
        EXPECT_TRUE(t->message.contains("nothing was written")) << t->message.toStdString();
      }
    }
    read.finish();
    read.exec("commit");
    reader.close();
  }
  QSqlDatabase::removeDatabase("reading-program");
  EXPECT_EQ(storedNames(db), before);
  // The next step starts a transaction of its own.
  Told after;
  stepOnItsOwn(db.path(), after, [](DataControl& d) { addRow(d, "After"); return true; }).join();
  EXPECT_TRUE(after.stored) << after.message.toStdString();
  EXPECT_TRUE(storedNames(db).contains("After"));
}

TEST(GroupCommit, ManyWritersAtOnceAreEachStoredAndShareCommits) {
  TempDatabase db("loan.sql", "loan.mdb");
  db.exec("delete from loan");
  constexpr int kThreads = 8, kSteps = 25;
  const auto writer = GroupCommit::of(DatabaseLocation::sqliteFile(db.path()));
  const int commitsBefore = writer->commits();
  std::atomic<int> told{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      DataControl data;
      data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
      for (int k = 0; k < kSteps; ++k)
        if (data.writeStep([&] {
              addRow(data, QString("%1-%2").arg(t).arg(k));
              return true;
            }))
          ++told;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(told.load(), kThreads * kSteps);
  EXPECT_EQ(db.count("loan"), kThreads * kSteps);
  EXPECT_LT(writer->commits() - commitsBefore, kThreads * kSteps);  // shared, not one each
}

// The child of the next test: steps on four threads, each reported on
// standard output once told stored; after its second commit is on the
// disk, and before any of its steps is told, it says so and waits to be
// killed.
TEST(GroupCommitChild, StepsUntilKilled) {
  const QString path = qEnvironmentVariable("DESKSET_GROUP_COMMIT_CHILD");
  if (path.isEmpty()) GTEST_SKIP() << "run by GroupCommit.AKillLosesOnlyStepsNotYetToldStored";
  std::atomic<int> commits{0};
  GroupCommit::setAfterCommit([&] {
    if (++commits < 2) return;
    std::printf("committed\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(30));
  });
  std::mutex out;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      DataControl data;
      data.setDatabase(DatabaseLocation::sqliteFile(path));
      for (int k = 0; k < 50; ++k) {
        const QString name = QString("%1-%2").arg(t).arg(k);
        if (!data.writeStep([&] {
              addRow(data, name);
              return true;
            }))
          continue;
        const std::lock_guard<std::mutex> lock(out);
        std::printf("stored %s\n", qPrintable(name));
        std::fflush(stdout);
      }
    });
  for (auto& t : threads) t.join();
}

TEST(GroupCommit, AKillLosesOnlyStepsNotYetToldStored) {
  TempDatabase db("loan.sql", "loan.mdb");
  db.exec("delete from loan");
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DESKSET_GROUP_COMMIT_CHILD", db.path());
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=GroupCommitChild.StepsUntilKilled"});
  ASSERT_TRUE(child.waitForStarted());
  QByteArray output;
  while (!output.contains("committed\n") && child.state() == QProcess::Running) {
    child.waitForReadyRead(5000);
    output += child.readAllStandardOutput();
  }
  // Whatever the child would still tell while its commit waits, it tells now.
  child.waitForReadyRead(300);
  output += child.readAllStandardOutput();
  child.kill();  // between the commit and its answers
  child.waitForFinished();
  output += child.readAllStandardOutput();
  ASSERT_TRUE(output.contains("committed\n")) << output.toStdString();
  QStringList toldStored;
  for (const QByteArray& line : output.split('\n'))
    if (line.startsWith("stored ")) toldStored << QString::fromUtf8(line.mid(7));
  const QStringList stored = storedNames(db);
  for (const QString& name : toldStored) EXPECT_TRUE(stored.contains(name)) << name.toStdString();
  // The commit just made holds steps that were never told: they stay stored.
  EXPECT_GT(stored.size(), toldStored.size());
}

// While a step on the screen's thread waits for another program's lock, the
// events it lets run may neither refill its rows nor start a second step.
TEST(GroupCommit, WhileAStepWaitsOnTheScreensThreadItsDataIsLeftAlone) {
  TempDatabase db("loan.sql", "loan.mdb");
  DataControl data;
  data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
  data.setRecordSource("select * from loan");
  data.refresh();
  RecordSet& rs = data.recordset();
  deskset::testing::HeldLock other(db.path());
  QStringList refused;
  QTimer::singleShot(50, [&] {
    for (const auto& [what, touch] : std::vector<std::pair<QString, std::function<void()>>>{
             {"refresh", [&] { data.refresh(); }},
             {"move", [&] { rs.moveNext(); }},
             {"second step", [&] { data.writeStep([] { return true; }); }},
         }) {
      try {
        touch();
      } catch (const DataError& e) {
        if (e.kind() == DataError::Busy) refused << what;
      }
    }
    other.release();
  });
  const int row = rs.currentRow();
  EXPECT_TRUE(data.writeStep([&] {
    rs.edit();
    rs.setField(0, QString("Changed"));
    rs.update();
    return true;
  }));
  EXPECT_EQ(refused, (QStringList{"refresh", "move", "second step"}));
  EXPECT_EQ(rs.currentRow(), row);
  EXPECT_EQ(db.rows("select Name from loan order by rowid").value(0).value(0).toString(), "Changed");
}
