#pragma once
// Sizes and fonts the desk's screens share.
#include <QFont>
#include <QString>

namespace deskset::publisher {

inline const QString kCaption = QStringLiteral("Publishing House");

// Screen sizes are kept in twips: 15 twips to a pixel at 96 dpi.
constexpr int twips(int t) { return (t + 7) / 15; }

// The screens were drawn in MS Sans Serif; Liberation Sans stands in for it.
inline QFont sansFont(double points, bool bold = false) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPointSizeF(points);
  f.setBold(bold);
  return f;
}

}  // namespace deskset::publisher
