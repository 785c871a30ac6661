/*
 * Maps Windows-style path settings to Linux paths, with each drive letter as a folder under the
 * data folder.
 */
#include "paths.h"

#include <QDir>
#include <QStandardPaths>

namespace deskset {

QString dataFolder() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/deskset");
}

QString resolvePath(const QString& setting) {
  QString s = setting;
  // Tested before backslashes are replaced, so a Linux path keeps any backslash in its names.
  if (s.startsWith(u'/')) return QDir::cleanPath(s);
  s.replace(u'\\', u'/');
  const bool drive = s.size() >= 2 && s[1] == u':' && s[0].isLetter();
  if (drive) {
    QString rest = s.mid(2);
    while (rest.startsWith(u'/')) rest.remove(0, 1);
    // The letter is lowered so that "C:" and "c:" share drive_c.
    const QString folder = QStringLiteral("drive_") + s[0].toLower();
    return QDir::cleanPath(dataFolder() + u'/' + folder + (rest.isEmpty() ? QString() : u'/' + rest));
  }
  return QDir::cleanPath(QDir::current().absoluteFilePath(s));
}

}  // namespace deskset
