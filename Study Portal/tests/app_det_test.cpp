// The start page and the course browser page, over a test data source.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "database_edges.h"

#include <memory>
#include <thread>

#include "fixture.h"
#include "register.h"
#include "scripted_dialogs.h"

using studyportal::App_det;
using studyportal::testing::CourseTable;

namespace {

// Members are made in the order declared: the table stores its connection setting first, and only
// then can a page build its data environment from it. Destruction runs backwards, so the page lets
// go before the table does.
struct Browser {
  explicit Browser(int rows) {
    for (int i = 1; i <= rows; ++i) table.add(QStringLiteral("R%1").arg(i));
    open();
  }
  // A second call builds the new page while the old one still exists, so both hold the same data
  // environment for a moment and the connection stays the one already made.
  void open() {
    page = std::make_unique<App_det>(dialogs);
    page->load();
  }
  // The first name shown, which names the row.
  QString shown() const { return page->TextField1->text(); }
  // Enabled flags of First, Previous, Next, Last.
  QString flags() const {
    // The buttons are read in the order of their places, not of their numbers. On the first of
    // several rows the result is 0011, on the last 1100.
    QString s;
    for (auto* b : {page->Button1, page->Button3, page->Button4, page->Button2}) s += b->isEnabled() ? u'1' : u'0';
    return s;
  }
  QString inputs() const {
    QStringList texts;
    for (auto* e : {page->TextField1, page->TextField2, page->TextField3, page->TextField4, page->TextField5,
                    page->TextField6, page->TextField7, page->PasswordField1, page->PasswordField2, page->TextField8})
      texts << e->text();
    return texts.join(u'|');
  }
  void click(const char* name) { ASSERT_TRUE(page->dispatch(QString::fromLatin1(name), QStringLiteral("click"), {})); }

  CourseTable table;
  deskset::testing::ScriptedDialogs dialogs;
  std::unique_ptr<App_det> page;
};

// Fills the table with n rows R1..Rn in one statement.
void fill(const CourseTable& table, int n) {
  // The recursive part counts from 1 until n reaches the bound number, so n = 3 gives R1, R2 and
  // R3. An n below 1 would still give R1, because the first select has no condition.
  table.db().exec(QStringLiteral(
                      "insert into course with recursive c(n) as (select 1 union all select n + 1 from c where n < ?) "
                      "select 'R' || n, 'L', n, 'A', 'P', 'Q', 'E', 'pw', 'pw', 'e' from c"),
                  {n});
}

}  // namespace

TEST(CourseBrowser, EnablingRulesOnOneAndThreeRowsAndAnEmptyTable) {
  struct Step {
    const char* button;  // "" for the load
    const char* shows;
    const char* flags;  // First, Previous, Next, Last
  };
  const struct {
    const char* name;
    int rows;
    std::vector<Step> steps;
  } cases[] = {
      {"three rows as the table gives them", 3,
       {{"", "R1", "0011"}, {"Button1", "R1", "0011"}, {"Button4", "R2", "1111"}, {"Button4", "R3", "1100"},
        {"Button3", "R2", "1111"}, {"Button3", "R1", "0011"}, {"Button2", "R3", "1100"}, {"Button1", "R1", "0011"}}},
      {"one row", 1, {{"", "R1", "0000"}}},
      {"empty table", 0, {{"", "", "0000"}, {"Button5", "", "0000"}}},
  };
  for (const auto& c : cases) {
    // Each case needs a Browser that ends with the loop body. The thread's data environment goes
    // with its last page, and the next table is reached only through a newly made one.
    Browser b(c.rows);
    for (const Step& s : c.steps) {
      if (*s.button) b.click(s.button);
      EXPECT_EQ(b.shown(), QString::fromLatin1(s.shows)) << c.name << " after " << s.button;
      EXPECT_EQ(b.flags(), QString::fromLatin1(s.flags)) << c.name << " after " << s.button;
    }
    EXPECT_TRUE(b.dialogs.shown().empty()) << c.name;
  }
  Browser empty(0);
  // Ten empty texts joined by bars leave nine bars.
  EXPECT_EQ(empty.inputs(), QStringLiteral("|||||||||"));
}

// With a single row the flags follow the button and not just the position: Next and Last leave
// 1100, Previous and First 0011, though R1 is shown each time. With three rows, Next on R3 stays
// on R3.
TEST(CourseBrowser, MovesPastEitherEndAreNotMade) {
  // Buttons left enabled at an end (as a page's markup might leave them).
  const struct {
    int rows;
    const char* at;  // "" for the first row, else the button that goes there
    const char* button;
    const char* shows;
    const char* flags;
  } cases[] = {
      {1, "", "Button4", "R1", "1100"}, {1, "", "Button3", "R1", "0011"}, {3, "Button2", "Button4", "R3", "1100"},
      {3, "", "Button3", "R1", "0011"}, {1, "", "Button1", "R1", "0011"}, {1, "", "Button2", "R1", "1100"},
  };
  for (const auto& c : cases) {
    Browser b(c.rows);
    if (*c.at) b.click(c.at);
    for (auto* button : {b.page->Button1, b.page->Button2, b.page->Button3, b.page->Button4}) button->setEnabled(true);
    b.click(c.button);
    EXPECT_EQ(b.shown(), QString::fromLatin1(c.shows)) << c.rows << c.button;
    EXPECT_EQ(b.flags(), QString::fromLatin1(c.flags)) << c.rows << c.button;
    EXPECT_TRUE(b.dialogs.shown().empty());
  }
}

TEST(CourseBrowser, ShowsEachColumnAsTextWithNullEmptyAndPasswordsMasked) {
  Browser b(0);
  b.table.add(QStringLiteral("ANITA"), QVariant(), 25);
  b.table.add(QStringLiteral("RAHUL"), QStringLiteral("r@example.org"), 22.5);
  b.open();
  // add makes the passwords from the first name: pw-ANITA has 8 characters and confirm-ANITA 13,
  // hence the lengths of the two masks. The null e-mail shows as an empty text after the last bar.
  EXPECT_EQ(b.inputs(), QStringLiteral("ANITA|ANITA Last|25|Addr|411001|BSC|1 year|********|*************|"));
  const QString sent = QString::fromUtf8(QJsonDocument(b.page->takeChanges()).toJson());
  b.click("Button4");
  EXPECT_EQ(b.page->TextField3->text(), QStringLiteral("22.5"));
  EXPECT_EQ(b.page->TextField8->text(), QStringLiteral("r@example.org"));
  // Neither the page's markup nor anything it sends holds a password column.
  const QString later = QString::fromUtf8(QJsonDocument(b.page->takeChanges()).toJson());
  for (const QString& text : {sent, later, b.page->markup()}) {
    EXPECT_FALSE(text.contains(QStringLiteral("pw-"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("confirm-"))) << text.toStdString();
  }
  // Shows that sent does carry the fields, so the searches above did not pass on an empty message.
  EXPECT_TRUE(sent.contains(QStringLiteral("********")));
}

TEST(CourseBrowser, RowsAppendedWhileOpenShowFromTheNextLoad) {
  Browser b(2);
  b.table.add(QStringLiteral("LATE"));
  b.click("Button2");
  // Last still means the second row, because the open record set does not take in the row added
  // behind it.
  EXPECT_EQ(b.shown(), QStringLiteral("R2"));
  // unload closes the record set; the load in open then reads the table anew and finds three rows.
  b.page->unload();
  EXPECT_FALSE(b.page->DataEnvironment1->rsCommand1.isOpen());
  b.open();
  b.click("Button2");
  EXPECT_EQ(b.shown(), QStringLiteral("LATE"));
}

TEST(CourseBrowser, MoreRowsThanTheSixteenBitCounterHolds) {
  {
  // The inner block ends this Browser before the next one is made. While its page lives, the
  // thread's environment stays connected to this table, and a second page would share it instead
  // of reading the other table.
  Browser b(0);
  fill(b.table, 32768);
  b.open();
  EXPECT_EQ(b.flags(), QStringLiteral("0011"));
  b.click("Button4");  // the count does not fit: no overflow, and row 2 is not the last
  EXPECT_EQ(b.shown(), QStringLiteral("R2"));
  EXPECT_EQ(b.flags(), QStringLiteral("1111"));
  b.click("Button2");
  EXPECT_EQ(b.shown(), QStringLiteral("R32768"));
  EXPECT_EQ(b.page->DataEnvironment1->rsCommand1.absolutePosition(), 32768);
  b.click("Button3");
  EXPECT_EQ(b.shown(), QStringLiteral("R32767"));
  EXPECT_EQ(b.flags(), QStringLiteral("1111"));
  // Reaching the last row by Next must still turn Next and Last off, although the counter cannot
  // hold 32768 to compare with.
  b.click("Button4");
  EXPECT_EQ(b.shown(), QStringLiteral("R32768"));
  EXPECT_EQ(b.flags(), QStringLiteral("1100"));
  EXPECT_TRUE(b.dialogs.shown().empty());
  }

  // Just inside the range, the counter holds the count for the test.
  Browser fits(0);
  fill(fits.table, 32767);
  fits.open();
  fits.click("Button2");
  fits.click("Button3");
  fits.click("Button4");
  // Last, Previous, Next ends on row 32767, the largest value of a signed 16-bit number.
  EXPECT_EQ(fits.page->RecordCounter, 32767);
  EXPECT_EQ(fits.flags(), QStringLiteral("1100"));
}

TEST(CourseBrowser, DataSourceThatCannotBeOpenedIsNamedAndThePageStaysUsable) {
  const struct {
    const char* connection;
    const char* named;
  } cases[] = {
      {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=deskset_no_such_source;", "deskset_no_such_source"},
      {"Provider=MSDASQL.1;Persist Security Info=False;", "names no data source"},
  };
  for (const auto& c : cases) {
    CourseTable table;
    table.add(QStringLiteral("R1"));
    // The CourseTable constructor has just stored a working connection string, so this must come
    // after it and before the page, whose environment reads the setting once.
    deskset::setSetting(QString::fromLatin1(studyportal::DataEnvironment1::kSettingsProgram),
                        QString::fromLatin1(studyportal::DataEnvironment1::kConnectionKey), QString::fromLatin1(c.connection));
    deskset::testing::ScriptedDialogs dialogs;
    App_det page(dialogs);
    page.load();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.connection;
    EXPECT_EQ(dialogs.last()->style, 48);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromLatin1(c.named))) << dialogs.last()->text.toStdString();
    for (auto* button : {page.Button1, page.Button2, page.Button3, page.Button4}) EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(page.Button5->isEnabled());
    page.Button5->click();
    EXPECT_EQ(page.takeChanges().last().toObject().value("navigate").toString(), QStringLiteral("Register.htm"));
    page.unload();
  }
}

TEST(CourseBrowser, WhatIsNotTheCourseDatabaseIsNamedAndLeftAsItWas) {
  for (const auto& edge : deskset::testing::databaseEdges("Course", "Email")) {
    SCOPED_TRACE(edge.name);
    CourseTable table;
    const deskset::testing::EdgeFile file(edge, "course.mdb", "course.sql", "course", "Email");
    const QString path = file.path();
    // Must follow the CourseTable constructor, which points the test source at its own database,
    // and come before the page opens it.
    deskset::testing::pointTestOdbcSource(path);
    deskset::testing::ScriptedDialogs dialogs;
    App_det page(dialogs);
    page.load();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The driver names a missing table in its own words.
    const QString says = edge.kind == deskset::testing::DatabaseEdge::NoTable ? QStringLiteral("no such table")
                                                                              : QString::fromUtf8(edge.says);
    EXPECT_TRUE(dialogs.last()->text.contains(says, Qt::CaseInsensitive)) << dialogs.last()->text.toStdString();
    page.unload();
    // Compared after unload, so a change made on closing would show as well.
    EXPECT_EQ(file.now(), file.before());
  }
}

TEST(CourseBrowser, PagesOnOneThreadShareTheDataEnvironment) {
  Browser b(1);
  deskset::testing::ScriptedDialogs dialogs;
  App_det second(dialogs);
  EXPECT_EQ(second.DataEnvironment1, b.page->DataEnvironment1);
  std::shared_ptr<studyportal::DataEnvironment1> elsewhere;
  // The pointer outlives the thread and keeps its environment alive. With both objects alive at
  // the comparison, different addresses mean different environments.
  std::thread([&] { elsewhere = studyportal::DataEnvironment1::forThisThread(); }).join();
  EXPECT_NE(elsewhere, b.page->DataEnvironment1);
}

TEST(StartPage, ButtonsLeadToTheBrowserAndTheForm) {
  deskset::testing::ScriptedDialogs dialogs;
  studyportal::Register page(dialogs);
  EXPECT_EQ(page.elements().size(), 3);
  EXPECT_TRUE(page.markup().contains(QStringLiteral("<table id=\"Table1\"")));
  const struct {
    const char* button;
    const char* target;
  } cases[] = {{"Button1", "App_det.htm"}, {"Button2", "Application.vbd"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(page.dispatch(QString::fromLatin1(c.button), QStringLiteral("click"), {}));
    EXPECT_EQ(page.takeChanges()[0].toObject().value("navigate").toString(), QString::fromLatin1(c.target));
  }
}
