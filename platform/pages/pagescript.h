#pragma once
// The script and style sheet every page loads.
#include <QByteArray>

namespace deskset::pages {
QByteArray pageScript();
QByteArray pageStyle();
}  // namespace deskset::pages
