/*
 * Runs the sanction report from the register's menu and checks the finished pages by the names of
 * their text items. Test rows are written through the temporary database, and the report reads the
 * same file through the ODBC data source that the fixture points at it. The tests cover the listed
 * rows, the total, page breaks, the empty table and the return to the register, both after closing
 * and after a failure.
 */
#include <QAction>

#include "fixture.h"
#include "form7.h"
#include "report.h"
#include "reportwindow.h"

using namespace dwellfund;
using dwellfund::testing::DeskTest;
using deskset::report::Page;

namespace {

// Several items on a page can share a name, one for each listed row, so the result is a list in
// the page's own order.
QStringList texts(const Page& page, const QString& name) {
  QStringList out;
  for (const auto& t : page.texts)
    if (t.name == name) out << t.text;
  return out;
}

QStringList allTexts(const QVector<Page>& pages, const QString& name) {
  QStringList out;
  for (const auto& p : pages) out << texts(p, name);
  return out;
}

}  // namespace

TEST_F(DeskTest, ReportListsEveryRowAndTotalsTheSanctionedLoans) {
  // Clears the stored rows so that the total comes from the two below: 500000 + 300000 = 800000.
  db.exec("delete from loan");
  db.exec("insert into loan (Name, Loan_req, Property_Cost, Loan_sanc, Monthly_EMI, EMI_factor, Loan_no) "
          "values ('Asha', 500000, 700000, 500000, 9125, 18.25, 11)");
  db.exec("insert into loan (Name, Loan_req, Property_Cost, Loan_sanc, Monthly_EMI, EMI_factor, Loan_no) "
          "values ('Bela', 300000, 400000, 300000, 3300, 11, 11)");
  Form7& r = desk->form7();
  r.Report->trigger();
  EXPECT_FALSE(r.isVisible());
  auto* w = desk->report();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(w->isModal());
  EXPECT_EQ(w->windowTitle(), "Housing Loan");
  EXPECT_EQ(w->geometry(), QRect(4, 28, 792, 568));
  const auto pages = w->pages();
  // Asserted before pages[0] is used below.
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(texts(pages[0], "Label8"), QStringList{"Sanction Report"});
  EXPECT_EQ(allTexts(pages, "Text1"), QStringList({"11", "11"}));  // a number stored twice is listed twice
  EXPECT_EQ(allTexts(pages, "Text2"), QStringList({"Asha", "Bela"}));
  EXPECT_EQ(allTexts(pages, "Text6"), QStringList({"9125", "3300"}));
  EXPECT_EQ(allTexts(pages, "Text7"), QStringList({"18.25", "11"}));
  EXPECT_EQ(texts(pages[0], "Label9"), QStringList{"Total Sanctioned Loan"});
  EXPECT_EQ(texts(pages[0], "Function1"), QStringList{"800000"});
  EXPECT_TRUE(dialogs.shown().empty());

  // Closing the report brings the register back.
  w->close();
  EXPECT_TRUE(r.isVisible());
}

TEST_F(DeskTest, EmptyReportHasTitleHeadingsAndAZeroTotal) {
  db.exec("delete from loan");
  desk->form7().Report->trigger();
  // If no report opened, the recorded dialog texts explain why.
  ASSERT_NE(desk->report(), nullptr) << dialogs.texts().join("|").toStdString();
  const auto pages = desk->report()->pages();
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(texts(pages[0], "Label8"), QStringList{"Sanction Report"});
  for (const char* heading : {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7"})
    EXPECT_EQ(texts(pages[0], heading).size(), 1) << heading;
  EXPECT_TRUE(allTexts(pages, "Text1").isEmpty());
  // With no rows to add up, the total is printed as 0 and not left blank.
  EXPECT_EQ(texts(pages[0], "Function1"), QStringList{"0"});
}

TEST_F(DeskTest, ManyCasesRunOverSeveralPagesWithTheTotalOnTheLast) {
  // Numbers 0 to 59 join the three stored cases, giving 63 rows. The new ones add 60 x 1000 =
  // 60000 to the total, so the stored ones account for 4800000 of the 4860000.
  for (int i = 0; i < 60; ++i) db.exec("insert into loan (Name, Loan_sanc, Loan_no) values ('Case', 1000, ?)", {i});
  desk->form7().Report->trigger();
  const auto pages = desk->report()->pages();
  ASSERT_GT(pages.size(), 1);
  EXPECT_EQ(allTexts(pages, "Text1").size(), 63);
  for (const auto& p : pages) EXPECT_EQ(texts(p, "Label1"), QStringList{"Loan No"});
  // One total over all pages, and the next check finds it on the last, so no earlier page carries
  // one.
  EXPECT_EQ(allTexts(pages, "Function1"), QStringList{"4860000"});
  EXPECT_EQ(texts(pages.last(), "Function1"), QStringList{"4860000"});
}

TEST(SanctionReport, UnreachableDataSourceSaysSoAndTheRegisterComesBack) {
  deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  deskset::testing::TempDatabase noTable("loan.sql", "other.mdb");
  noTable.exec("drop table loan");
  // The first source name is not defined at all; the second exists but leads to a file without the
  // loan table. The desk opens the intact db in both cases, so only the report can fail.
  const struct { QString source; QString file; } cases[] = {
      {"nosuchsource", db.path()},
      {dwellfund::testing::kTestDataSource, noTable.path()},
  };
  for (const auto& c : cases) {
    // There is no fixture here, so the test sets the link itself, before the report connects.
    dwellfund::testing::pointDataSourceAt(c.file);
    deskset::testing::ScriptedDialogs dialogs;
    LoanDesk desk(dialogs, db.path(), c.source);
    ASSERT_TRUE(desk.start());
    desk.form7().Report->trigger();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.contains("ODBC data source \"" + c.source + "\""))
        << dialogs.last()->text.toStdString();
    // The failed report leaves no window behind, and the register is visible again.
    EXPECT_TRUE(desk.form7().isVisible());
    EXPECT_EQ(desk.report(), nullptr);
  }
}
