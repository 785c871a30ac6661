/*
 * Reads and writes per-program settings through a short-lived QSettings object on each call.
 */
#include "settings.h"

#include <QSettings>

namespace deskset {

QVariant setting(const QString& program, const QString& key, const QVariant& fallback) {
  QSettings s(QStringLiteral("deskset"), program);
  return s.value(key, fallback);
}

QVariant setting(const QString& program, const SettingKey& key) {
  QSettings s(QStringLiteral("deskset"), program);
  // Presence decides, not content: an empty value stored under the current key still hides the old
  // keys.
  if (s.contains(key.key)) return s.value(key.key);
  for (const QString& old : key.oldKeys)
    if (s.contains(old)) return s.value(old);
  return key.fallback;
}

void setSetting(const QString& program, const QString& key, const QVariant& value) {
  QSettings s(QStringLiteral("deskset"), program);
  s.setValue(key, value);
  s.sync();
}

}  // namespace deskset
