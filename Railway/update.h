#pragma once
// The record editor page: browses table PNR one row at a time and adds,
// finds, deletes and overwrites reservations.
#include "datacontrol.h"
#include "document.h"
#include "settings.h"

namespace railway {

using deskset::pages::Element;

class Update : public deskset::pages::Document {
  Q_OBJECT
 public:
  // The settings of program "update": the database that Data1 opens.
  static constexpr const char* kSettingsProgram = "update";
  static inline const deskset::SettingKey kDatabaseSetting{deskset::kDatabaseKey,
                                                           QStringLiteral(R"(C:\WINDOWS\Desktop\Railway\PNR.mdb)")};

  explicit Update(deskset::Dialogs& dialogs);

  void load() override { Update_Initialize(); }

  deskset::DataControl Data1;
  Element *Label1, *Label2, *Label3, *Label4;
  Element *Text1, *Text2, *Text3;
  Element *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8,
      *Command9, *Command10;

 private:
  void Update_Initialize();
  void Command1_Click();   // Add
  void Command2_Click();   // Delete
  void Command3_Click();   // First
  void Command4_Click();   // Next
  void Command5_Click();   // Last
  void Command6_Click();   // Previous
  void Command7_Click();   // Update
  void Command8_Click();   // Refresh
  void Command9_Click();   // Clear
  void Command10_Click();  // Search

  void showRecord(bool nullIsError = false);
  void noteShownRow(const deskset::RecordSet& rs);
  void showFirstOrNothing();
  void emptyBoxes();
  void wholeTable();
  void lookUp(double number);
  void reportFailure(const deskset::DataError& e);
  static QString refusal(const deskset::DataError& e);

  // The row the boxes were last filled from, and what it held then; -1 when
  // they show none.
  qint64 shownRow_ = -1;
  QVariantList shownValues_;
};

}  // namespace railway
