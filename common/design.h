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

// The installed family that stands in for a designed one: the designed
// families are not on Linux, the Liberation fonts share their metrics.
QString linuxFontFamily(const QString& designed);
QFont designFont(const QString& designed, double points, bool bold = false);

// A colour stored as &H00BBGGRR&, or a system colour &H800000nn& as the
// screens were drawn with it.
QColor colorFromCode(quint32 code);

}  // namespace deskset
