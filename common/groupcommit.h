#pragma once
// The writers of one database in this program, and their group commit.
//
// They share one writer connection. Steps take turns on it, first come first
// served; each runs in its own savepoint of the open transaction, so that a
// step's refusal or failure rolls back that step alone. A step that finds
// others waiting hands the turn on with the transaction still open; the last
// one commits, and that one durable commit answers every step in it. Steps
// that arrive while a commit is on its way to the disk wait for the turn and
// so join the next transaction. A step is reported stored only once the
// commit that holds it is on the disk; a commit that fails reports every step
// in it as not stored.
//
// Each step runs on its caller's own thread, so the screens' objects stay on
// theirs; only the connection passes from thread to thread, one at a time,
// under the turn. While a thread runs a step, the record sets of that
// database read and write through the writer connection (stepConnection).
// Writers in other programs meet the engine's own lock, which the first step
// of a transaction waits for (begin).
#include <QMutex>
#include <QSqlDatabase>
#include <QString>
#include <QWaitCondition>
#include <deque>
#include <functional>
#include <memory>

#include "databasefile.h"

namespace deskset {

class GroupCommit {
 public:
  ~GroupCommit();
  GroupCommit(const GroupCommit&) = delete;
  GroupCommit& operator=(const GroupCommit&) = delete;

  // The writers of location in this program; made on first use, closed when
  // the last holder lets go.
  static std::shared_ptr<GroupCommit> of(const DatabaseLocation& location);
  // What names its database among the program's writers.
  const QString& key() const { return key_; }

  // Runs step in its own savepoint; begin starts the transaction on the
  // writer connection when none is open (it waits for another program's
  // lock, and throws DataError when the wait runs out). step returns false
  // to refuse, or throws. True only once the commit holding the step is on
  // the disk; false or a DataError (or the step's own exception) with nothing
  // of the step stored.
  bool run(const std::function<bool()>& step, const std::function<void(QSqlDatabase&)>& begin);

  // The writer connection of the step this thread runs on the database of
  // key; null outside a step.
  static const QSqlDatabase* stepConnection(const QString& key);

  // For tests: steps waiting for the turn now, commits made so far, and a
  // hook run on the committing thread between a successful commit and the
  // answers to its steps.
  int waitingSteps();
  int commits();
  static void setAfterCommit(std::function<void()> hook);

 private:
  explicit GroupCommit(DatabaseLocation location);
  static QString keyOf(const DatabaseLocation& location);
  struct Batch;
  void openConnection();
  void takeTurn();
  // Hands the turn on when others wait and the batch has room, or commits.
  void endTurn();
  // Under mutex_: passes the turn to the first waiting step, or frees it.
  void passTurn();

  const DatabaseLocation location_;
  const QString key_;
  QString connectionName_;
  QSqlDatabase db_;
  QMutex mutex_;
  // Each waiting step is woken alone when the turn passes to it, so that a
  // long queue costs no crowd of wake-ups.
  struct Waiter {
    QWaitCondition turn;
    bool granted = false;
  };
  bool turnTaken_ = false;
  std::deque<Waiter*> queue_;  // the steps waiting for the turn, in order
  int commits_ = 0;
  std::shared_ptr<Batch> open_;  // the batch of the open transaction
};

}  // namespace deskset
