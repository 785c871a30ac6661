#include "groupcommit.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <exception>

#include "dataerror.h"
#include "datasql.h"

namespace deskset {

namespace {

// Steps in one transaction at most: the first of them waits for the commit
// of all, so a long batch would make it wait long.
constexpr int kMaxBatch = 64;

QAtomicInt connectionCounter;

struct StepOnThread {
  const QString* key = nullptr;
  const QSqlDatabase* db = nullptr;
};
thread_local StepOnThread stepOnThread;

std::function<void()>& afterCommitHook() {
  static std::function<void()> hook;
  return hook;
}

QMutex registryMutex;

QHash<QString, std::weak_ptr<GroupCommit>>& registry() {
  static QHash<QString, std::weak_ptr<GroupCommit>> writers;
  return writers;
}

}  // namespace

// What became of the steps of one transaction.
struct GroupCommit::Batch {
  int steps = 0;  // stored in their savepoints, waiting for the commit
  bool done = false;
  bool stored = false;
  QString failure;  // why the commit failed
  QWaitCondition answered;
};

GroupCommit::GroupCommit(DatabaseLocation location)
    : location_(std::move(location)),
      key_(keyOf(location_)),
      connectionName_(QStringLiteral("deskset-writer-%1").arg(connectionCounter.fetchAndAddRelaxed(1))) {}

GroupCommit::~GroupCommit() {
  if (!db_.isValid()) return;
  db_.close();
  db_ = QSqlDatabase();
  QSqlDatabase::removeDatabase(connectionName_);
}

QString GroupCommit::keyOf(const DatabaseLocation& location) {
  return QString::number(location.kind) + u':' + location.name;
}

std::shared_ptr<GroupCommit> GroupCommit::of(const DatabaseLocation& location) {
  QMutexLocker lock(&registryMutex);
  const QString key = keyOf(location);
  std::weak_ptr<GroupCommit>& slot = registry()[key];
  std::shared_ptr<GroupCommit> writer = slot.lock();
  if (!writer) {
    writer.reset(new GroupCommit(location), [](GroupCommit* w) {
      {
        QMutexLocker lock(&registryMutex);
        const QString key = w->key_;
        auto it = registry().find(key);
        if (it != registry().end() && it->expired()) registry().erase(it);
      }
      delete w;
    });
    slot = writer;
  }
  return writer;
}

const QSqlDatabase* GroupCommit::stepConnection(const QString& key) {
  return stepOnThread.key && *stepOnThread.key == key ? stepOnThread.db : nullptr;
}

int GroupCommit::waitingSteps() {
  QMutexLocker lock(&mutex_);
  return static_cast<int>(queue_.size());
}

int GroupCommit::commits() {
  QMutexLocker lock(&mutex_);
  return commits_;
}

void GroupCommit::setAfterCommit(std::function<void()> hook) { afterCommitHook() = std::move(hook); }

// Under the turn: only one thread at a time uses the connection, which is
// reached through db_ and never looked up by name on another thread.
void GroupCommit::openConnection() {
  if (db_.isValid() && db_.isOpen()) return;
  if (db_.isValid()) {
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
  }
  if (location_.kind == DatabaseLocation::SqliteFile) {
    databasefile::openSqlite(connectionName_, location_.name, {}, {});
    db_ = QSqlDatabase::database(connectionName_, false);
    return;
  }
  databasefile::checkOdbcSource(location_.name);
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
  db.setDatabaseName(location_.name);
  if (!db.open()) {
    const DataError e = datasql::failureOf(db.lastError());
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
    throw DataError(QStringLiteral("Cannot open the ODBC data source '%1': %2").arg(location_.name, e.message()),
                    e.kind() == DataError::Failed ? DataError::Missing : e.kind());
  }
  QSqlQuery(db).exec(QStringLiteral("pragma busy_timeout = %1").arg(datasql::lockWaitMs()));
  db_ = db;
}

void GroupCommit::takeTurn() {
  QMutexLocker lock(&mutex_);
  if (!turnTaken_ && queue_.empty()) {
    turnTaken_ = true;
    return;
  }
  Waiter me;
  queue_.push_back(&me);
  QDeadlineTimer deadline(datasql::lockWaitMs());
  while (!me.granted) {
    if (deadline.hasExpired()) {
      queue_.erase(std::find(queue_.begin(), queue_.end(), &me));
      throw DataError(datasql::busyText(), DataError::Busy);
    }
    me.turn.wait(&mutex_, deadline);
  }
}

void GroupCommit::passTurn() {
  if (queue_.empty()) {
    turnTaken_ = false;
    return;
  }
  Waiter* next = queue_.front();
  queue_.pop_front();
  next->granted = true;  // the turn stays taken: it is the next step's now
  next->turn.wakeOne();
}

void GroupCommit::endTurn() {
  QMutexLocker lock(&mutex_);
  if (!open_ || (!queue_.empty() && open_->steps < kMaxBatch)) {
    passTurn();  // an open transaction stays open for the next step
    return;
  }
  const std::shared_ptr<Batch> batch = std::move(open_);
  lock.unlock();
  // Still under the turn: nobody else touches the connection while it
  // commits, and the statement is gone before the turn passes on.
  QString failure;
  {
    QSqlQuery q(db_);
    if (batch->steps == 0) {
      q.exec(QStringLiteral("rollback"));
    } else if (!q.exec(QStringLiteral("commit"))) {
      failure = datasql::failureOf(q.lastError()).message();
      q.exec(QStringLiteral("rollback"));
    } else if (afterCommitHook()) {
      afterCommitHook()();
    }
  }
  lock.relock();
  if (batch->steps > 0 && failure.isEmpty()) ++commits_;
  batch->stored = failure.isEmpty();
  batch->failure = failure;
  batch->done = true;
  batch->answered.wakeAll();
  passTurn();
}

bool GroupCommit::run(const std::function<bool()>& step, const std::function<void(QSqlDatabase&)>& begin) {
  takeTurn();
  std::shared_ptr<Batch> mine;
  try {
    openConnection();
    QMutexLocker lock(&mutex_);
    if (!open_) {
      lock.unlock();
      begin(db_);
      lock.relock();
      open_ = std::make_shared<Batch>();
    }
    mine = open_;
    lock.unlock();
    QSqlQuery q(db_);
    datasql::execOrThrow(q, QStringLiteral("savepoint step"));
  } catch (...) {
    endTurn();
    throw;
  }

  bool stored = false;
  std::exception_ptr failed;
  {
    const StepOnThread outer = stepOnThread;
    stepOnThread = {&key_, &db_};
    try {
      stored = step();
    } catch (...) {
      failed = std::current_exception();
    }
    stepOnThread = outer;
  }
  {
    // Statements of the connection live only under the turn.
    QSqlQuery q(db_);
    if (stored) {
      stored = q.exec(QStringLiteral("release step"));
      if (!stored) failed = std::make_exception_ptr(datasql::failureOf(q.lastError()));
    }
    if (!stored) {
      // A failure the engine answered by rolling back the whole transaction
      // leaves no savepoint: then the steps before this one are gone too.
      const bool undone = q.exec(QStringLiteral("rollback to step")) && q.exec(QStringLiteral("release step"));
      if (!undone) {
        q.exec(QStringLiteral("rollback"));
        QMutexLocker lock(&mutex_);
        if (open_ == mine) {
          open_.reset();
          mine->failure = QStringLiteral("a step of another screen failed, and the database undid its transaction");
          mine->done = true;
          mine->answered.wakeAll();
        }
      }
    } else {
      QMutexLocker lock(&mutex_);
      ++mine->steps;
    }
  }
  endTurn();
  if (!stored) {
    if (failed) std::rethrow_exception(failed);
    return false;
  }
  QMutexLocker lock(&mutex_);
  while (!mine->done) mine->answered.wait(&mutex_);
  if (!mine->stored)
    throw DataError(QStringLiteral("The database could not store the changes, so nothing was written: %1")
                        .arg(mine->failure),
                    DataError::NotStored);
  return true;
}

}  // namespace deskset
