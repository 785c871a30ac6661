#pragma once
// The ticket status page: looks a reservation up by its PNR number.
#include "datacontrol.h"
#include "document.h"
#include "settings.h"

namespace railway {

using deskset::pages::Element;

class Status : public deskset::pages::Document {
  Q_OBJECT
 public:
  // The settings of program "status": the database that Data1 opens. The
  // program's other setting, MaxOpenPages, is the page server's.
  static constexpr const char* kSettingsProgram = "status";
  static inline const deskset::SettingKey kDatabaseSetting{deskset::kDatabaseKey,
                                                           QStringLiteral(R"(C:\WINDOWS\Desktop\ticket\PNR.mdb)")};

  explicit Status(deskset::Dialogs& dialogs);

  // The page has no start step; only where its data control looks is set.
  void load() override;

  deskset::DataControl Data1;
  Element *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;
  Element *Text1, *Text2, *Text3;
  Element *Command1, *Command2;
  Element* Line1;

 private:
  void Command1_Click();  // Get Status
  void Command2_Click();  // Clear Data
  void emptyBoxes();
};

}  // namespace railway
