#pragma once
// Runs a page server's event loop until SIGINT or SIGTERM, then closes its
// pages so that their unload steps run.
#include <QCoreApplication>

namespace deskset::pages {
class PageServer;
int runUntilSignalled(QCoreApplication& app, PageServer& server);
}  // namespace deskset::pages
