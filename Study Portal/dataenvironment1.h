#pragma once
// DataEnvironment1: connection Connection1 to the ODBC data source of the
// course table, and command Command1 over the whole table with its record set
// rsCommand1. One per thread, made when a page there first asks for it and
// shared by the pages on that thread.
#include <QStringList>
#include <memory>

#include "dataenvironment.h"

namespace studyportal {

class DataEnvironment1 {
 public:
  // Settings of program "Study Portal": Connection1's connection string.
  static constexpr const char* kSettingsProgram = "Study Portal";
  static constexpr const char* kConnectionKey = "Connection1/ConnectionString";
  static constexpr const char* kDefaultConnection =
      "Provider=MSDASQL.1;Persist Security Info=False;Data Source=Course;";

  // The columns of table course, in the order the pages write and read them.
  static QStringList courseColumns();

  static std::shared_ptr<DataEnvironment1> forThisThread();

  DataEnvironment1();

  deskset::dataenv::Connection Connection1;
  deskset::dataenv::Recordset rsCommand1;  // Command1: table Course
};

}  // namespace studyportal
