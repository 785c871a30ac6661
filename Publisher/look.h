#pragma once
// Sizes and fonts the desk's screens share.
#include <QFont>
#include <QString>

#include "design.h"

namespace publisher {

using namespace deskset;

inline const QString kCaption = QStringLiteral("Publishing House");

// Screen sizes are kept in twips.
constexpr int twips(int t) { return twipsToPixels(t); }

using deskset::sansFont;

}  // namespace publisher
