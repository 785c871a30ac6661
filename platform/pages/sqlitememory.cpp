#include "sqlitememory.h"

#include <dlfcn.h>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace deskset::pages {

namespace {

// SQLite's page cache interface (sqlite3_pcache_methods2, unchanged since
// SQLite 3.7.10), as its header declares it: the library is the one the Qt
// and ODBC drivers load, its header no package of ours brings.
struct Cache;
struct CachePage;
struct CacheMethods {
  int iVersion;
  void* pArg;
  int (*xInit)(void*);
  void (*xShutdown)(void*);
  Cache* (*xCreate)(int szPage, int szExtra, int bPurgeable);
  void (*xCachesize)(Cache*, int nCachesize);
  int (*xPagecount)(Cache*);
  CachePage* (*xFetch)(Cache*, unsigned key, int createFlag);
  void (*xUnpin)(Cache*, CachePage*, int discard);
  void (*xRekey)(Cache*, CachePage*, unsigned oldKey, unsigned newKey);
  void (*xTruncate)(Cache*, unsigned iLimit);
  void (*xDestroy)(Cache*);
  void (*xShrink)(Cache*);
};

constexpr int kConfigMemStatus = 9;   // SQLITE_CONFIG_MEMSTATUS
constexpr int kConfigPcache2 = 18;    // SQLITE_CONFIG_PCACHE2
constexpr int kConfigGetPcache2 = 19;  // SQLITE_CONFIG_GETPCACHE2
constexpr int kOk = 0;

CacheMethods sqliteOwn{};
CacheMethods ours{};
bool prepared = false;

// The caches a thread has made; its own lock is all a release takes, so
// pages releasing at once never wait for each other.
struct Registry {
  std::mutex mutex;
  std::unordered_set<Cache*> caches;
};
thread_local const std::shared_ptr<Registry> mine = std::make_shared<Registry>();
// Whose each cache is, for a cache destroyed on another thread.
std::mutex ownersMutex;
std::unordered_map<Cache*, std::shared_ptr<Registry>> owners;

Cache* create(int pageSize, int extra, int purgeable) {
  Cache* c = sqliteOwn.xCreate(pageSize, extra, purgeable);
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

void destroy(Cache* c) {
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
  void* sqlite = ::dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_GLOBAL);
  if (!sqlite) return;
  using Config = int (*)(int, ...);
  const auto config = reinterpret_cast<Config>(::dlsym(sqlite, "sqlite3_config"));
  if (!config) return;
  config(kConfigMemStatus, 0);
  if (config(kConfigGetPcache2, &sqliteOwn) != kOk || !sqliteOwn.xCreate || !sqliteOwn.xShrink) return;
  ours = sqliteOwn;
  ours.xCreate = &create;
  ours.xDestroy = &destroy;
  prepared = config(kConfigPcache2, &ours) == kOk;
}

void releaseSqliteCaches() {
  if (!prepared) return;
  std::lock_guard lock(mine->mutex);
  // Only pages no statement holds go; the next step reads them again.
  for (Cache* c : mine->caches) sqliteOwn.xShrink(c);
}

}  // namespace deskset::pages
