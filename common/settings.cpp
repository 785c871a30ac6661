#include "settings.h"

#include <QSettings>

namespace deskset {

QVariant setting(const QString& program, const QString& key, const QVariant& fallback) {
  QSettings s(QStringLiteral("deskset"), program);
  return s.value(key, fallback);
}

void setSetting(const QString& program, const QString& key, const QVariant& value) {
  QSettings s(QStringLiteral("deskset"), program);
  s.setValue(key, value);
  s.sync();
}

}  // namespace deskset
