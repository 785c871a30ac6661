#pragma once
// A course table in a temporary folder, named by the application form's
// database setting and reached by the course browser through a test data source.
#include <QVariantList>

#include "app_det.h"
#include "application.h"
#include "settings.h"
#include "temp_odbc.h"
#include "temp_database.h"

namespace studyportal::testing {

class CourseTable {
 public:
  CourseTable() : db_(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false) {
    deskset::setSetting(QString::fromLatin1(Application::kSettingsProgram), Application::kDatabaseSetting.key, db_.path());
    const QString source = deskset::testing::pointTestOdbcSource(db_.path());
    deskset::setSetting(QString::fromLatin1(DataEnvironment1::kSettingsProgram),
                        QString::fromLatin1(DataEnvironment1::kConnectionKey),
                        QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=%1;").arg(source));
  }
  const deskset::testing::TempDatabase& db() const { return db_; }
  QVector<QVariantList> rows() const { return db_.rows(QStringLiteral("select * from course order by rowid")); }
  // A row of the first name given; the rest made up from it.
  void add(const QString& first, const QVariant& email = QStringLiteral("mail@example.org"), double age = 25) const {
    db_.exec(QStringLiteral("insert into course values (?, ?, ?, 'Addr', '411001', 'BSC', '1 year', ?, ?, ?)"),
             {first, first + QStringLiteral(" Last"), age, QStringLiteral("pw-") + first,
              QStringLiteral("confirm-") + first, email});
  }

 private:
  deskset::testing::TempDatabase db_;
};

}  // namespace studyportal::testing
