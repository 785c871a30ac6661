#pragma once
// How the screens' designed sizes, fonts and colours show on this machine.
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

namespace deskset {

// Sizes were designed in twips: 15 twips to a pixel at 96 dpi.
constexpr int kTwipsPerPixel = 15;
constexpr int twipsToPixels(int twips) {
  return twips >= 0 ? (twips + kTwipsPerPixel / 2) / kTwipsPerPixel
                    : -((-twips + kTwipsPerPixel / 2) / kTwipsPerPixel);
}
QRect twipsToPixels(const QRect& twips);
// The same with the fraction kept, where placement can use it (lines, page
// markup, painting).
constexpr double twipsToPixelsF(double twips) { return twips / kTwipsPerPixel; }

// The installed family that stands in for a designed one: the designed
// families are not on Linux, the Liberation fonts share their metrics.
QString linuxFontFamily(const QString& designed);
QFont designFont(const QString& designed, double points, bool bold = false, bool italic = false);
// MS Sans Serif, the family most screens were drawn in, in its stand-in.
QFont sansFont(double points, bool bold = false, bool italic = false);

// A font as a screen, a page or a report was designed with it.
struct DesignFont {
  QString family = QStringLiteral("MS Sans Serif");
  double points = 8;
  bool bold = false;
  bool italic = false;
  // In the installed stand-in for the family.
  QFont toQFont() const;
  bool operator==(const DesignFont&) const = default;
};

// A colour stored as &H00BBGGRR&, or a system colour &H800000nn& as the
// screens were drawn with it.
QColor colorFromCode(quint32 code);

}  // namespace deskset
