#pragma once
// SQLite in a program of many pages, each on a thread of its own with a
// database of its own: no database cache held by a page while it waits for
// its user (a thousand pages would each hold the same table; the system's
// file cache holds it once). The writer's connection of a database is shared
// by its pages, so a cache may be in use on another thread as it is released.
namespace deskset::pages {

// Before any database opens; false where the engine would not take it.
bool prepareSqlite();
// The databases this thread has open give back the pages their caches hold
// and no statement uses. Nothing where prepareSqlite has not run.
void releaseSqliteCaches();

}  // namespace deskset::pages
