#pragma once
// A UserControl1 over a temporary ODBC data source, driven offscreen.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <memory>

#include "scripted_dialogs.h"
#include "temp_database.h"
#include "usercontrol1.h"

namespace finder_card::testing {

inline const QString kPassword = QStringLiteral("Open Sesame");

// Sets the password setting (once per test program: hashing is slow on purpose).
void setTestPassword();

class ControlTest : public ::testing::Test {
 protected:
  // Rows of (Name, Discovery); the default is four rows A..D.
  explicit ControlTest(const QVector<QStringList>& rows = defaultRows());
  static QVector<QStringList> defaultRows();

  void SetUp() override;
  void TearDown() override;

  // The table back to the default rows, and a fresh control on it.
  void restart();
  // A fresh control on the data source, shown.
  std::unique_ptr<UserControl1> startControl(deskset::testing::ScriptedDialogs& boxes);

  QLineEdit* box(int n) const;             // Text1 or Text2
  QPushButton* button(int n) const;        // Command1..Command6
  void click(const QString& names);        // "First,Next,..." in order
  void clickAdd(const QString& password);  // Add, answering its prompt
  void clickDelete(const QString& password);
  void type(int boxNumber, const QString& text);  // replaces the box's text by keys
  // "FNPL" with "-" for each disabled navigation button, in that order.
  QString navigation() const;
  QString shown() const { return box(1)->text(); }
  QStringList storedNames() const;

  QString source;
  deskset::testing::TempDatabase db;
  deskset::testing::ScriptedDialogs dialogs{QStringLiteral("Finder_Card")};
  std::unique_ptr<UserControl1> control;
};

class OneRowTest : public ControlTest {
 protected:
  OneRowTest() : ControlTest({{"Only", "One"}}) {}
};

class EmptyTableTest : public ControlTest {
 protected:
  EmptyTableTest() : ControlTest({}) {}
};

}  // namespace finder_card::testing
