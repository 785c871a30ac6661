// Settings read through a program's table of keys, with the keys an earlier
// version stored still read.
#include <QSettings>
#include <gtest/gtest.h>

#include "settings.h"

using namespace deskset;

TEST(Settings, KeyThenOldKeysThenDefault) {
  const QString program = QStringLiteral("settings_test");
  const SettingKey database{kDatabaseKey, QStringLiteral("writer_det.mdb"), {QStringLiteral("DatabaseName")}};
  // An invalid QVariant means the value is not stored at all. That differs from an empty string,
  // which is stored and wins over both the old key and the default.
  const struct {
    const char* name;
    QVariant stored, storedOld;
    QString read;
  } cases[] = {
      {"nothing stored", {}, {}, "writer_det.mdb"},
      {"only the old key", {}, QStringLiteral("d:\\old.mdb"), "d:\\old.mdb"},
      {"the key wins", QStringLiteral("d:\\new.mdb"), QStringLiteral("d:\\old.mdb"), "d:\\new.mdb"},
      {"an empty value is a value", QStringLiteral(""), QStringLiteral("d:\\old.mdb"), ""},
  };
  for (const auto& c : cases) {
    // Each case starts from an empty store; otherwise the old key written by the second case would
    // still be there for later ones.
    QSettings(QStringLiteral("deskset"), program).clear();
    if (c.stored.isValid()) setSetting(program, kDatabaseKey, c.stored);
    if (c.storedOld.isValid()) setSetting(program, QStringLiteral("DatabaseName"), c.storedOld);
    EXPECT_EQ(setting(program, database).toString(), c.read) << c.name;
  }
  // Leaves nothing of the last case behind in the store.
  QSettings(QStringLiteral("deskset"), program).clear();
}
