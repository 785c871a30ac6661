/*
 * Paints an SVG in memory at an exact pixel size, encodes it into a buffer, and passes the bytes
 * to replaceFile only once encoding has succeeded. Every earlier failure returns a message and
 * leaves the output file alone.
 */
#include "render.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QSvgRenderer>

#include "safefile.h"

namespace deskset::picturetool {

QSize parseSize(const QString& text) {
  const QStringList parts = text.split(u'x');
  if (parts.size() != 2) return {};
  bool okW = false, okH = false;
  const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
  // The cap holds a 32-bit image to 16384 * 16384 * 4 bytes, 1 GiB. "40x" fails here because its
  // empty second part is no number.
  if (!okW || !okH || w <= 0 || h <= 0 || w > 16384 || h > 16384) return {};
  return {w, h};
}

QString renderSvg(const QString& input, QSize size, const QString& output) {
  if (!size.isValid() || size.isEmpty()) return QStringLiteral("invalid size");
  QSvgRenderer renderer(input);
  if (!renderer.isValid()) return QStringLiteral("cannot read SVG %1").arg(input);

  const QByteArray format = QFileInfo(output).suffix().toLower().toLatin1();
  const bool opaque = format == "bmp" || format == "jpg" || format == "jpeg";
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage's pixels are uninitialized, and the drawing may not cover them all.
  image.fill(opaque ? Qt::white : Qt::transparent);
  {
    // The painter must be gone before the image is converted and reassigned below.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
  }
  if (opaque) image = image.convertToFormat(QImage::Format_RGB888);

  QDir().mkpath(QFileInfo(output).absolutePath());
  // Written whole or not at all, so a failed run never leaves a half picture
  // that a later build would take as up to date.
  QBuffer encoded;
  encoded.open(QIODevice::WriteOnly);
  // A buffer has no file name to infer a format from, so an unsupported suffix fails at write().
  QImageWriter writer(&encoded, format);
  if (!writer.write(image)) return QStringLiteral("cannot write %1: %2").arg(output, writer.errorString());
  QString reason;
  if (!replaceFile(output, encoded.data(), &reason)) return QStringLiteral("cannot write %1: %2").arg(output, reason);
  return {};
}

}  // namespace deskset::picturetool
