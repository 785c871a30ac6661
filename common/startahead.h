#pragma once
// Two steps of a desktop program's start wait more than they work, and each
// would hold up its first screen; they run on threads of their own while the
// program connects to the display and builds that screen.
//
// Fontconfig reads its whole configuration the first time any text is laid
// out, some ten milliseconds: readFontConfigurationAhead() starts that as the
// first thing in main(), before the QApplication.
//
// The screen readers' bridge connects to the session bus as the first window
// is built, and waits for the connection (where there is no bus, for the bus
// library's try to start one, some milliseconds more): connectSessionBusAhead()
// starts that connection right after the QApplication is made, and the bridge
// then finds it made. The QApplication's end waits for it.

namespace deskset {

void readFontConfigurationAhead();
void connectSessionBusAhead();

}  // namespace deskset
