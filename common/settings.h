#pragma once
// Settings a user may change (a page's database location, a password) live in
// QSettings under the organisation "deskset", one file per program.
#include <QString>
#include <QVariant>

namespace deskset {

// The value stored for key, or fallback when none is stored yet.
QVariant setting(const QString& program, const QString& key, const QVariant& fallback);
void setSetting(const QString& program, const QString& key, const QVariant& value);

}  // namespace deskset
