#pragma once
// Settings a user may change (a page's database location, a password) live in
// QSettings under the organisation "deskset", one file per program.
#include <QString>
#include <QStringList>
#include <QVariant>

namespace deskset {

// One setting of a program: its key, its default, and the keys an earlier
// version stored it under, still read where no value is stored under `key`.
struct SettingKey {
  QString key;
  QVariant fallback;
  QStringList oldKeys = {};
};

// Where a data control's database lies: the same key in every program.
inline const QString kDatabaseKey = QStringLiteral("Data1/DatabaseName");

// The value stored under the key, else under the first old key that holds
// one, else the default.
QVariant setting(const QString& program, const SettingKey& key);

// The value stored for key, or fallback when none is stored yet.
QVariant setting(const QString& program, const QString& key, const QVariant& fallback);
void setSetting(const QString& program, const QString& key, const QVariant& value);

}  // namespace deskset
