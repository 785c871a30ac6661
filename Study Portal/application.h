#pragma once
// The course application form: an applicant types personal data, and each
// Submit Data appends one row to table course.
#include "datacontrol.h"
#include "document.h"
#include "settings.h"

namespace studyportal {

using deskset::pages::Element;

class Application : public deskset::pages::Document {
  Q_OBJECT
 public:
  // The settings of program "Application": the database that Data1 opens.
  static constexpr const char* kSettingsProgram = "Application";
  static inline const deskset::SettingKey kDatabaseSetting{
      deskset::kDatabaseKey, QStringLiteral(R"(C:\WINDOWS\Desktop\Study Portal\course.mdb)")};

  explicit Application(deskset::Dialogs& dialogs);

  deskset::DataControl Data1;
  Element *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11,
      *Label12;
  Element *Text1, *Text2, *Text3, *Text4, *Text5, *Text7, *Text8, *Text9, *Text10;
  Element* Combo1;
  Element *Command1, *Command2;

 private:
  void Command1_Click();  // Submit Data
  void Command2_Click();  // End

  QString databasePath() const;
  QString failureText(const deskset::DataError& e, const QString& database) const;
  void reportFailure(const QString& why);
};

}  // namespace studyportal
