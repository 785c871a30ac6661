#pragma once
// A picture compiled into a program (":/prefix/name.png"), read by Qt's own
// reader of the format its name ends in. Read otherwise, even with its format
// named, an image first asks every image format plugin whether it reads that
// format, which loads them all, SVG's with its library among them, into the
// program's start.
#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace deskset::forms {

inline QPixmap compiledPicture(const QString& path) {
  QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
  reader.setAutoDetectImageFormat(false);
  const QImage image = reader.read();
  // A format that only a plugin reads.
  return image.isNull() ? QPixmap(path) : QPixmap::fromImage(image);
}

}  // namespace deskset::forms
