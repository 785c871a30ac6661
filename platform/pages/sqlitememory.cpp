#include "sqlitememory.h"

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <unordered_set>

namespace deskset::pages {

namespace {

sqlite3_pcache_methods2 sqliteOwn{};
sqlite3_pcache_methods2 ours{};
bool prepared = false;

struct Registry;
struct Cache {
  sqlite3_pcache* own = nullptr;
  // The engine's caches keep no lock of their own: their connection's use
  // is one thread at a time. A connection that every page of a database
  // shares (the writer's) is used by another page's thread while the page
  // that made its cache releases, so each call on a cache takes this lock.
  std::mutex mutex;
  std::shared_ptr<Registry> owner;  // none where the cache is never released
};
// The caches a thread has made; its own lock is all a release takes, so
// pages releasing at once never wait for each other.
struct Registry {
  std::mutex mutex;
  std::unordered_set<Cache*> caches;
};
thread_local const std::shared_ptr<Registry> mine = std::make_shared<Registry>();

Cache* of(sqlite3_pcache* c) { return reinterpret_cast<Cache*>(c); }

sqlite3_pcache* create(int pageSize, int extra, int purgeable) {
  auto cache = std::make_unique<Cache>();
  cache->own = sqliteOwn.xCreate(pageSize, extra, purgeable);
  if (!cache->own) return nullptr;
  if (purgeable) {
    cache->owner = mine;
    std::lock_guard lock(mine->mutex);
    mine->caches.insert(cache.get());
  }
  return reinterpret_cast<sqlite3_pcache*>(cache.release());
}

void cachesize(sqlite3_pcache* c, int pages) {
  std::lock_guard lock(of(c)->mutex);
  sqliteOwn.xCachesize(of(c)->own, pages);
}

int pagecount(sqlite3_pcache* c) {
  std::lock_guard lock(of(c)->mutex);
  return sqliteOwn.xPagecount(of(c)->own);
}

sqlite3_pcache_page* fetch(sqlite3_pcache* c, unsigned key, int create) {
  std::lock_guard lock(of(c)->mutex);
  return sqliteOwn.xFetch(of(c)->own, key, create);
}

void unpin(sqlite3_pcache* c, sqlite3_pcache_page* page, int discard) {
  std::lock_guard lock(of(c)->mutex);
  sqliteOwn.xUnpin(of(c)->own, page, discard);
}

void rekey(sqlite3_pcache* c, sqlite3_pcache_page* page, unsigned from, unsigned to) {
  std::lock_guard lock(of(c)->mutex);
  sqliteOwn.xRekey(of(c)->own, page, from, to);
}

void truncate(sqlite3_pcache* c, unsigned limit) {
  std::lock_guard lock(of(c)->mutex);
  sqliteOwn.xTruncate(of(c)->own, limit);
}

void shrink(sqlite3_pcache* c) {
  std::lock_guard lock(of(c)->mutex);
  sqliteOwn.xShrink(of(c)->own);
}

void destroy(sqlite3_pcache* c) {
  std::unique_ptr<Cache> cache(of(c));
  // Out of its owner's set first, so that no release reaches it from now on;
  // the owner may be another thread, or one that has ended.
  if (cache->owner) {
    std::lock_guard lock(cache->owner->mutex);
    cache->owner->caches.erase(cache.get());
  }
  sqliteOwn.xDestroy(cache->own);
}

}  // namespace

bool prepareSqlite() {
  if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &sqliteOwn) != SQLITE_OK || !sqliteOwn.xCreate || !sqliteOwn.xShrink)
    return false;
  ours = sqliteOwn;
  ours.xCreate = &create;
  ours.xCachesize = &cachesize;
  ours.xPagecount = &pagecount;
  ours.xFetch = &fetch;
  ours.xUnpin = &unpin;
  ours.xRekey = &rekey;
  ours.xTruncate = &truncate;
  ours.xDestroy = &destroy;
  ours.xShrink = &shrink;
  prepared = sqlite3_config(SQLITE_CONFIG_PCACHE2, &ours) == SQLITE_OK;
  return prepared;
}

void releaseSqliteCaches() {
  if (!prepared) return;
  std::lock_guard lock(mine->mutex);
  // Only pages no statement holds go; the next step reads them again.
  for (Cache* c : mine->caches) shrink(reinterpret_cast<sqlite3_pcache*>(c));
}

}  // namespace deskset::pages
