#pragma once
// The start and the end of a program that serves pages.
#include <QCoreApplication>

namespace deskset::pages {
class PageServer;

// First thing in main(), before any thread starts or database opens: the
// process may open as many files as its hard limit allows (each open page
// holds a few), its threads share a few memory arenas rather than keep one
// each, so that what closed pages held goes back to the system, and SQLite
// is set for many pages at once (sqlitememory.h).
void prepareProcess();

// Runs a page server's event loop until SIGINT or SIGTERM, then closes its
// pages so that their unload steps run.
int runUntilSignalled(QCoreApplication& app, PageServer& server);
}  // namespace deskset::pages
