#pragma once
// The programs keep Windows-style fixed paths as their settings; these turn
// them into paths on this machine.
#include <QString>

namespace deskset {

// The suite's data folder: ~/.local/share/deskset (honours XDG_DATA_HOME).
QString dataFolder();

// "loan.mdb" and "project\correct.bmp" are relative to the working directory;
// "C:\WINDOWS\Desktop\Railway\PNR.mdb" lives under the data folder as
// drive_c/WINDOWS/Desktop/Railway/PNR.mdb. A path already in Linux form
// (starting with "/") is taken as it stands.
QString resolvePath(const QString& setting);

}  // namespace deskset
