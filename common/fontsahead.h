#pragma once
// Fontconfig reads its whole configuration the first time any text is laid
// out, some ten milliseconds before a program's first screen can paint. A
// desktop program starts that reading on a thread of its own as the first
// thing in main(), so that it runs while Qt connects to the display.

namespace deskset {

void readFontConfigurationAhead();

}  // namespace deskset
