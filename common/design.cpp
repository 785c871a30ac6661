/*
 * Turns the sizes, fonts and colours a screen was designed with into Qt values. The font helpers
 * all end in designFont, which takes the installed family from linuxFontFamily. Nothing here keeps
 * state between calls.
 */
#include "design.h"

#include <iterator>

namespace deskset {

// Position and size round separately, so a right edge can be a pixel off the rounded sum: x 7 and
// width 7 give 0 and 0, while 14 twips give 1.
QRect twipsToPixels(const QRect& t) {
  return {twipsToPixels(t.x()), twipsToPixels(t.y()), twipsToPixels(t.width()), twipsToPixels(t.height())};
}

QString linuxFontFamily(const QString& designed) {
  const QString f = designed.trimmed();
  if (f.compare(QStringLiteral("Times New Roman"), Qt::CaseInsensitive) == 0 ||
      f.compare(QStringLiteral("MS Serif"), Qt::CaseInsensitive) == 0 ||
      f.compare(QStringLiteral("Bookman Old Style"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Serif");
  if (f.compare(QStringLiteral("Courier New"), Qt::CaseInsensitive) == 0 ||
      f.compare(QStringLiteral("Courier"), Qt::CaseInsensitive) == 0)
    return QStringLiteral("Liberation Mono");
  // Keeps a name that is already translated, so "Liberation Mono" does not fall through to the
  // sans family on a second pass.
  if (f.startsWith(QStringLiteral("Liberation"), Qt::CaseInsensitive)) return f;
  return QStringLiteral("Liberation Sans");  // MS Sans Serif, Arial and the rest
}

QFont designFont(const QString& designed, double points, bool bold, bool italic) {
  QFont f(linuxFontFamily(designed));
  f.setStyleHint(linuxFontFamily(designed) == QStringLiteral("Liberation Serif") ? QFont::Serif
                 : linuxFontFamily(designed) == QStringLiteral("Liberation Mono") ? QFont::Monospace
                                                                                  : QFont::SansSerif);
  f.setPointSizeF(points);
  f.setBold(bold);
  f.setItalic(italic);
  return f;
}

QFont sansFont(double points, bool bold, bool italic) {
  return designFont(QStringLiteral("MS Sans Serif"), points, bold, italic);
}

QFont DesignFont::toQFont() const {
  return designFont(family, points, bold, italic);
}

QColor colorFromCode(quint32 code) {
  if (code & 0x80000000u) {
    static const char* const system[] = {
        "#c8c8c8", "#000000", "#99b4d1", "#bfcddb", "#f0f0f0", "#ffffff", "#646464",
        "#000000", "#000000", "#ffffff", "#b4b4b4", "#f4f7fc", "#ababab", "#0078d7",
        "#ffffff", "#f0f0f0", "#a0a0a0", "#6d6d6d", "#000000", "#000000", "#ffffff",
        "#696969", "#e3e3e3", "#000000", "#ffffe1"};
    // The low byte picks the entry; the table covers 0 to 24, and a higher index gives black.
    const quint32 index = code & 0xff;
    return QColor(QString::fromLatin1(index < std::size(system) ? system[index] : "#000000"));
  }
  // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
  return QColor(code & 0xff, (code >> 8) & 0xff, (code >> 16) & 0xff);
}

}  // namespace deskset
