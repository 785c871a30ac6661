#include "sqlitememory.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace deskset::pages {

namespace {

sqlite3_pcache_methods2 sqliteOwn{};
sqlite3_pcache_methods2 ours{};
bool prepared = false;

// The caches a thread has made; its own lock is all a release takes, so
// pages releasing at once never wait for each other.
struct Registry {
  std::mutex mutex;
  std::unordered_set<sqlite3_pcache*> caches;
};
thread_local const std::shared_ptr<Registry> mine = std::make_shared<Registry>();
// Whose each cache is, for a cache destroyed on another thread.
std::mutex ownersMutex;
std::unordered_map<sqlite3_pcache*, std::shared_ptr<Registry>> owners;

sqlite3_pcache* create(int pageSize, int extra, int purgeable) {
  sqlite3_pcache* c = sqliteOwn.xCreate(pageSize, extra, purgeable);
  if (c && purgeable) {
    {
      std::lock_guard lock(mine->mutex);
      mine->caches.insert(c);
    }
    std::lock_guard lock(ownersMutex);
    owners.emplace(c, mine);
  }
  return c;
}

void destroy(sqlite3_pcache* c) {
  std::shared_ptr<Registry> owner;
  {
    std::lock_guard lock(ownersMutex);
    const auto it = owners.find(c);
    if (it != owners.end()) {
      owner = std::move(it->second);
      owners.erase(it);
    }
  }
  if (owner) {
    std::lock_guard lock(owner->mutex);
    owner->caches.erase(c);
  }
  sqliteOwn.xDestroy(c);
}

}  // namespace

void prepareSqlite() {
  if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &sqliteOwn) != SQLITE_OK || !sqliteOwn.xCreate || !sqliteOwn.xShrink)
    return;
  ours = sqliteOwn;
  ours.xCreate = &create;
  ours.xDestroy = &destroy;
  prepared = sqlite3_config(SQLITE_CONFIG_PCACHE2, &ours) == SQLITE_OK;
}

void releaseSqliteCaches() {
  if (!prepared) return;
  std::lock_guard lock(mine->mutex);
  // Only pages no statement holds go; the next step reads them again.
  for (sqlite3_pcache* c : mine->caches) sqliteOwn.xShrink(c);
}

}  // namespace deskset::pages
