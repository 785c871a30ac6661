#include "fontsahead.h"

#include <fontconfig/fontconfig.h>
#include <pthread.h>
#include <sched.h>

namespace deskset {

namespace {
void* readConfiguration(void*) {
  // Fontconfig keeps one configuration for the process and makes it once
  // whichever thread asks first; Qt's own call later finds it made.
  FcInit();
  return nullptr;
}
}  // namespace

void readFontConfigurationAhead() {
  // A new thread starts on the processor of the thread that made it, where
  // it would only take turns with main() (and slow Qt's own start by as much
  // as it saves later): it runs on any of the others.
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
  if (pthread_create(&thread, &attributes, readConfiguration, nullptr) == 0) pthread_detach(thread);
  pthread_attr_destroy(&attributes);
}

}  // namespace deskset
