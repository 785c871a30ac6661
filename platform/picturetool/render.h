#pragma once
// Renders one SVG drawing to a bitmap file of a fixed pixel size.
#include <QSize>
#include <QString>

namespace deskset::picturetool {

// Writes `output` (format from its suffix: .png keeps transparency, .bmp is
// painted over white since the format has no alpha). Returns an empty text on
// success, or what went wrong.
QString renderSvg(const QString& input, QSize size, const QString& output);

// "28x26" -> QSize(28, 26); an invalid size for anything else.
QSize parseSize(const QString& text);

}  // namespace deskset::picturetool
