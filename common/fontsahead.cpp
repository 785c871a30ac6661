#include "fontsahead.h"

#include <fontconfig/fontconfig.h>

#include <thread>

namespace deskset {

void readFontConfigurationAhead() {
  // Fontconfig keeps one configuration for the process and makes it once
  // whichever thread asks first; Qt's own call later finds it made.
  std::thread([] { FcInit(); }).detach();
}

}  // namespace deskset
