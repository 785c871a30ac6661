#pragma once
// A desk over a temporary loan.mdb (made from data/loan.sql), its sanction
// report over a temporary ODBC data source on the same file, and scripted dialogs.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTemporaryDir>
#include <memory>

#include "loandesk.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "temp_database.h"

class QAbstractItemModel;


namespace dwellfund::testing {

// The data source the tests' sanction reports read.
inline const QString kTestDataSource = QStringLiteral("dwellfund_test_loan");

// Points the test data source "loan" at a database file.
void pointDataSourceAt(const QString& databaseFile);

class DeskTest : public ::testing::Test {
 protected:
  explicit DeskTest(bool withRows = true);
  void SetUp() override;
  void TearDown() override;

  // Focus into a box, as a click into it would.
  static void focusInto(QWidget* w);
  // Types into a box that holds the focus (replacing its text).
  static void type(QLineEdit* box, const QString& text);
  // Moves the focus on to `next`, as Tab or a click would; gates run.
  static void leaveFor(QWidget* next);
  static void tab();
  // Key presses, each to whatever holds the focus at that moment.
  static void typeKeys(const QString& text);

  // The register grid's rows, each as its cells' display texts.
  QVector<QStringList> gridRows() const;
  QVector<QVariantList> tableRows() const { return db.rows("select * from loan"); }

  // Fills the three application screens with a complete case, as typed.
  void fillApplication();

  deskset::testing::TempDatabase db;
  deskset::testing::ScriptedDialogs dialogs{"Housing Loan"};
  std::unique_ptr<LoanDesk> desk;
};

class EmptyDeskTest : public DeskTest {
 protected:
  EmptyDeskTest() : DeskTest(false) {}
};

}  // namespace dwellfund::testing
