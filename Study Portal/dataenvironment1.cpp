/*
 * Builds the connection and its record set from the stored connection string, which is read when
 * the object is made, so a later change of the setting takes effect only in the next one made.
 * Pages own the object through the shared pointer; the thread itself keeps only a weak one.
 */
#include "dataenvironment1.h"

#include "settings.h"

namespace studyportal {

DataEnvironment1::DataEnvironment1()
    : Connection1(deskset::setting(kSettingsProgram, kConnectionKey, QString::fromLatin1(kDefaultConnection)).toString()),
      rsCommand1(Connection1, QStringLiteral("Course")) {
  rsCommand1.setColumns(courseColumns());
}

QStringList DataEnvironment1::courseColumns() {
  return {QStringLiteral("FirstName"),     QStringLiteral("LastName"),   QStringLiteral("Age"),
          QStringLiteral("Address"),       QStringLiteral("Pin"),        QStringLiteral("Qualification"),
          QStringLiteral("Experience"),    QStringLiteral("Password"),   QStringLiteral("ConfirmPassword"),
          QStringLiteral("Email")};
}

std::shared_ptr<DataEnvironment1> DataEnvironment1::forThisThread() {
  // The last page on the thread to let go of it closes it, on that thread.
  thread_local std::weak_ptr<DataEnvironment1> current;
  std::shared_ptr<DataEnvironment1> environment = current.lock();
  if (!environment) {
    // The local pointer keeps the new object alive, since current alone would not.
    environment = std::make_shared<DataEnvironment1>();
    current = environment;
  }
  return environment;
}

}  // namespace studyportal
