#include "startahead.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

#include <optional>

namespace deskset {

namespace {

// A thread running step. A new thread starts on the processor of the thread
// that made it, where it would only take turns with main() (and slow Qt's
// own start by as much as it saves later): it runs on any of the others.
std::optional<pthread_t> startElsewhere(void* (*step)(void*)) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  cpu_set_t processors;
  const int here = sched_getcpu();
  if (here >= 0 && sched_getaffinity(0, sizeof processors, &processors) == 0 && CPU_ISSET(here, &processors) &&
      CPU_COUNT(&processors) > 1) {
    CPU_CLR(here, &processors);
    pthread_attr_setaffinity_np(&attributes, sizeof processors, &processors);
  }
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, step, nullptr) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return std::nullopt;
  return thread;
}

void* readConfiguration(void*) {
  // Fontconfig keeps one configuration for the process and makes it once
  // whichever thread asks first; Qt's own call later finds it made.
  FcInit();
  return nullptr;
}

void* connectSessionBus(void*) {
  // So does Qt with the session bus connection; a later caller waits for the
  // one under way.
  QDBusConnection::sessionBus();
  return nullptr;
}

std::optional<pthread_t> busConnecting;  // used on the main thread only

void waitForBusConnection() {
  // Before Qt's own statics go, the bus connection among them.
  if (!busConnecting) return;
  pthread_join(*busConnecting, nullptr);
  busConnecting.reset();
}

}  // namespace

void readFontConfigurationAhead() {
  if (const auto thread = startElsewhere(readConfiguration)) pthread_detach(*thread);
}

void connectSessionBusAhead() {
  if (busConnecting || !QCoreApplication::instance()) return;
  busConnecting = startElsewhere(connectSessionBus);
  if (busConnecting) qAddPostRoutine(waitForBusConnection);
}

}  // namespace deskset
