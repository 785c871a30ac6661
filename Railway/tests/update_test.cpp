// The record editor page, driven through its elements with scripted dialogs.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>
#include <memory>

#include "database_edges.h"
#include "fixture.h"
#include "scripted_dialogs.h"
#include "update.h"

using railway::Update;
using railway::testing::PnrTable;
using railway::testing::Row;
using railway::testing::rows;

namespace {

// One loaded page over a fresh table of the given rows, so a test starts with row 0 in the boxes
// when there is one.
struct Page {
  explicit Page(const std::vector<Row>& table) : table(Update::kSettingsProgram, table) {
    page = std::make_unique<Update>(dialogs);
    page->load();
  }
  // The three boxes, "number|name|status".
  QString boxes() const {
    return page->Text1->text() + u'|' + page->Text2->text() + u'|' + page->Text3->text();
  }
  // Enabled flags of First, Previous, Next, Last.
  QString flags() const {
    // The order is First, Previous, Next, Last and not that of the buttons' numbers: "0011" is the
    // state on the first row, "1100" on the last, "1111" in between.
    QString s;
    for (auto* b : {page->Command3, page->Command6, page->Command4, page->Command5}) s += b->isEnabled() ? u'1' : u'0';
    return s;
  }
  void click(const QString& name) { page->element(name)->click(); }

  // Built from top to bottom and destroyed in reverse: the table stands before the page loads, and
  // the page goes before the dialogs it was given.
  PnrTable table;
  deskset::testing::ScriptedDialogs dialogs;
  std::unique_ptr<Update> page;
};

// What boxes() gives for the i-th row of rows(n), counted from 0: row(1) is "101|Name 1|Status 1".
// The second arg() fills both places marked %2.
QString row(int i) { return QStringLiteral("%1|Name %2|Status %2").arg(100 + i).arg(i); }

}  // namespace

// Runs each list of clicks on a new page and checks boxes and flags after every step. The flags
// follow the button pressed and not just the row: with one row, Last gives "1100" and First gives
// "0011", though both show row 0.
TEST(UpdateNavigation, EnablingTablesOnOneThreeAndFourRows) {
  struct Step {
    const char* button;  // "" for the page start
    int shows;           // row in the boxes
    const char* flags;   // First, Previous, Next, Last
  };
  // In the four-row case Refresh is pressed with row 2 in the boxes. It puts the record set back
  // on row 0, so the following Next shows row 1 and not row 3.
  const struct {
    const char* name;
    int rows;
    std::vector<Step> steps;
  } cases[] = {
      {"three rows forth and back", 3,
       {{"", 0, "0011"}, {"Command4", 1, "1111"}, {"Command4", 2, "1100"}, {"Command6", 1, "1111"},
        {"Command6", 0, "0011"}}},
      {"last from the first row", 3, {{"", 0, "0011"}, {"Command5", 2, "1100"}, {"Command3", 0, "0011"}}},
      {"one row: Next past the end changes nothing", 1,
       {{"", 0, "0011"}, {"Command4", 0, "0011"}, {"Command5", 0, "1100"}, {"Command6", 0, "1100"},
        {"Command3", 0, "0011"}}},
      {"four rows, Refresh keeps boxes and buttons", 4,
       {{"", 0, "0011"}, {"Command4", 1, "1111"}, {"Command4", 2, "1111"}, {"Command8", 2, "1111"},
        {"Command4", 1, "1111"}, {"Command5", 3, "1100"}, {"Command6", 2, "1111"}}},
  };
  for (const auto& c : cases) {
    Page p(rows(c.rows));
    for (const Step& s : c.steps) {
      if (*s.button) p.click(QString::fromLatin1(s.button));
      EXPECT_EQ(p.boxes(), row(s.shows)) << c.name << " after " << s.button;
      EXPECT_EQ(p.flags(), QString::fromLatin1(s.flags)) << c.name << " after " << s.button;
    }
    EXPECT_TRUE(p.dialogs.shown().empty()) << c.name;
  }
}

// Clear empties the boxes but leaves the record set on row 1 and the buttons as they were, so Next
// shows row 2.
TEST(UpdateNavigation, ClearThenNextGoesOnFromTheDataControlsRow) {
  Page p(rows(3));
  p.click("Command4");
  p.click("Command9");
  EXPECT_EQ(p.boxes(), QStringLiteral("||"));
  EXPECT_EQ(p.flags(), QStringLiteral("1111"));
  p.click("Command4");
  EXPECT_EQ(p.boxes(), row(2));
}

TEST(UpdateNavigation, DataControlArrowsMoveOnlyTheRecordSet) {
  Page p(rows(4));
  auto* data = p.page->element(QStringLiteral("Data1"));
  using Move = deskset::pages::Element::Move;
  // With four rows the set goes to row 3, stays there, then steps back to row 2. The boxes do not
  // follow, yet the Next button starts from row 2 and so shows row 3.
  data->moveData(Move::Last);
  data->moveData(Move::Next);  // stays on the last row
  data->moveData(Move::Previous);
  EXPECT_EQ(p.boxes(), row(0));
  EXPECT_EQ(p.flags(), QStringLiteral("0011"));
  p.click("Command4");
  EXPECT_EQ(p.boxes(), row(3));
  EXPECT_EQ(p.flags(), QStringLiteral("1100"));
}

TEST(UpdateShowRecord, NumbersInTheirPlainFormAndNullAsEmpty) {
  // 4521876 has seven digits, one more than Qt's default text for a double keeps (4.52188e+06), so
  // the page must format it in full. The Nulls stand in different columns; browsing shows each as
  // an empty box, without a message.
  Page p({{12, QStringLiteral("Asha"), QVariant()}, {4521876, QVariant(), QStringLiteral("RAC 2")}});
  EXPECT_EQ(p.boxes(), QStringLiteral("12|Asha|"));
  p.click("Command4");
  EXPECT_EQ(p.boxes(), QStringLiteral("4521876||RAC 2"));
  EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(UpdateStart, EmptyTableOpensWithEmptyBoxesAndMovesDoNothing) {
  Page p({});
  EXPECT_EQ(p.boxes(), QStringLiteral("||"));
  // Next and Last find no row to move to, First reads the empty table again and empties the boxes,
  // and Refresh just reads it again. None of this counts as an error.
  for (const char* b : {"Command4", "Command5", "Command3", "Command8"}) p.click(b);
  EXPECT_EQ(p.boxes(), QStringLiteral("||"));
  EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(UpdateStart, WhatIsNotTheTicketDatabaseIsNamedAndLeftAsItWas) {
  // The page must name the trouble once, on load, and leave the content of the file the same, even
  // when a write is tried afterwards.
  for (const auto& edge : deskset::testing::databaseEdges("PNR", "TICKET_STATUS")) {
    SCOPED_TRACE(edge.name);
    const deskset::testing::EdgeFile file(edge, "PNR.mdb", "PNR.sql", "PNR", "TICKET_STATUS");
    const QString path = file.path();
    deskset::setSetting(Update::kSettingsProgram, Update::kDatabaseSetting.key, path);
    deskset::testing::ScriptedDialogs dialogs;
    Update page(dialogs);
    page.load();
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(dialogs.last()->text.contains(QString::fromUtf8(edge.says))) << dialogs.last()->text.toStdString();
    // Add needs a number in the first box to get past its own check and go on to the database.
    page.Text1->setText(QStringLiteral("1"));
    page.Command1->click();  // Add writes nothing either
    EXPECT_EQ(file.now(), file.before());
  }
}

TEST(UpdateStart, MissingDatabaseIsReported) {
  deskset::setSetting(Update::kSettingsProgram, Update::kDatabaseSetting.key,
                      QStringLiteral("/nonexistent/PNR.mdb"));
  deskset::testing::ScriptedDialogs dialogs;
  Update page(dialogs);
  page.load();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.last()->style, 48);
  EXPECT_EQ(dialogs.last()->title, QStringLiteral("Error"));
  // No record set is open, so Next returns early and the count stays at the one box from load().
  page.Command4->click();  // and the page stays usable
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

TEST(UpdateAdd, DuplicateNumberEmptiesOnlyTheNumber) {
  Page p(rows(3));
  // 101 is the number of row 1, while the boxes show row 0. The name and status stay, so another
  // number can be tried without typing them again.
  p.page->Text1->setText(QStringLiteral("101"));
  p.click("Command1");
  EXPECT_EQ(p.dialogs.texts(), QStringList{QStringLiteral("Duplicate PNR NO")});
  EXPECT_EQ(p.dialogs.last()->style, 48);
  EXPECT_EQ(p.dialogs.last()->title, QStringLiteral("Duplicate"));
  EXPECT_EQ(p.boxes(), QStringLiteral("|Name 0|Status 0"));
  EXPECT_EQ(p.table.db().count("PNR"), 3);
}

TEST(UpdateAdd, NewNumberAppendsARowAndClosesTheSet) {
  Page p(rows(2));
  // The spaces around the number are accepted and not stored.
  p.page->Text1->setText(QStringLiteral(" 555 "));
  p.page->Text2->setText(QStringLiteral("Ravi"));
  p.page->Text3->setText(QStringLiteral("Confirmed"));
  p.click("Command1");
  EXPECT_TRUE(p.dialogs.shown().empty());
  EXPECT_EQ(p.boxes(), QStringLiteral("||"));
  EXPECT_EQ(p.table.stored().last(), QStringLiteral("555|Ravi|Confirmed"));
  EXPECT_FALSE(p.page->Data1.recordset().isOpen());
  p.click("Command4");  // a closed set: nothing moves, nothing breaks
  p.click("Command5");
  EXPECT_EQ(p.boxes(), QStringLiteral("||"));
  EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(UpdateAdd, RefusedNumbersAddNothing) {
  // A number can be refused by the page's own check or later by the table. Both messages carry the
  // title Add, and both ways the typed name stays for another try.
  const struct {
    const char* text;
    const char* title;
  } cases[] = {{"", "Add"}, {"12abc", "Add"}, {"1 or 1=1", "Add"}, {"12.5", "Add"}, {"99999999999", "Add"}};
  for (const auto& c : cases) {
    Page p(rows(1));
    p.page->Text1->setText(QString::fromLatin1(c.text));
    p.page->Text2->setText(QStringLiteral("X"));
    p.click("Command1");
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << c.text;
    EXPECT_EQ(p.dialogs.last()->title, QString::fromLatin1(c.title)) << c.text;
    EXPECT_EQ(p.table.db().count("PNR"), 1) << c.text;
    EXPECT_EQ(p.page->Text2->text(), QStringLiteral("X")) << c.text;
  }
}

TEST(UpdateSearch, FoundRowShowsAndTheDataControlGoesBackToTheTable) {
  Page p(rows(4));
  p.dialogs.queueInput(QStringLiteral("102"));
  p.click("Command10");
  EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("Enter the PNR No"));
  EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Search"));
  // The question itself is the first box recorded, so a count of one means that no message
  // followed it.
  EXPECT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.boxes(), row(2));
  // Search leaves the buttons alone, so they still say first row although row 2 is shown. The set
  // was read again and stands on row 0, which is why the Next below shows row 1.
  EXPECT_EQ(p.flags(), QStringLiteral("0011"));
  p.click("Command4");
  EXPECT_EQ(p.boxes(), row(1));
}

TEST(UpdateSearch, FailuresSayErrorEncounteredAndKeepTheBoxes) {
  // 999 is a number without a row and fails after the query; the other answers are not numbers and
  // fail before it. Each gives two boxes, the question and one common error.
  for (const char* answer : {"999", "", "abc", "1 or 1=1"}) {
    Page p(rows(2));
    p.dialogs.queueInput(QString::fromLatin1(answer));
    p.click("Command10");
    ASSERT_EQ(p.dialogs.shown().size(), 2u) << answer;
    EXPECT_EQ(p.dialogs.last()->text, QStringLiteral("Error encountered"));
    EXPECT_EQ(p.dialogs.last()->style, 64);
    EXPECT_EQ(p.dialogs.last()->title, QStringLiteral("Error"));
    EXPECT_EQ(p.boxes(), row(0)) << answer;
  }
}

TEST(UpdateSearch, NullNameFailsAfterTheNumberIsShown) {
  Page p({{1, QStringLiteral("A"), QStringLiteral("S")}, {2, QVariant(), QStringLiteral("T")}});
  p.dialogs.queueInput(QStringLiteral("2"));
  p.click("Command10");
  EXPECT_EQ(p.dialogs.last()->text, QStringLiteral("Error encountered"));
  // The number was written before the Null name stopped the filling: 2 comes from the second row,
  // while A and S are left over from the first.
  EXPECT_EQ(p.boxes(), QStringLiteral("2|A|S"));
  // The boxes no longer show one stored row: Update writes nothing.
  p.click("Command7");
  EXPECT_EQ(p.table.stored(), (QStringList{QStringLiteral("1|A|S"), QStringLiteral("2||T")}));
}

TEST(UpdateDelete, RemovesTheFirstMatchWithoutAQuestion) {
  // 7 is stored twice. The first one goes, the second stays, and the boxes still show the removed
  // row, as Delete does not touch them.
  Page p({{7, QStringLiteral("A"), QStringLiteral("S")},
          {8, QStringLiteral("B"), QStringLiteral("T")},
          {7, QStringLiteral("C"), QStringLiteral("U")}});
  p.dialogs.queueInput(QStringLiteral("7"));
  p.click("Command2");
  EXPECT_EQ(p.dialogs.shown().size(), 1u);
  EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("DELETE"));
  EXPECT_EQ(p.table.stored(), (QStringList{QStringLiteral("8|B|T"), QStringLiteral("7|C|U")}));
  EXPECT_EQ(p.boxes(), QStringLiteral("7|A|S"));
}

TEST(UpdateDelete, FailuresRemoveNothing) {
  for (const char* answer : {"999", "", "x"}) {
    Page p(rows(2));
    p.dialogs.queueInput(QString::fromLatin1(answer));
    p.click("Command2");
    // The text is compared whole: for these answers no reason follows it, unlike the one for a
    // read-only database in UpdateReadOnly.
    EXPECT_EQ(p.dialogs.last()->text, QStringLiteral("Error encountered")) << answer;
    EXPECT_EQ(p.dialogs.last()->style, 64);
    EXPECT_EQ(p.table.db().count("PNR"), 2) << answer;
  }
}

TEST(UpdateUpdate, OverwritesTheRowOnThePageWithTheLeadingNumber) {
  // Update takes the leading number of the box where Add wants a whole one: "12abc" stores 12 and
  // an empty box stores 0. 101 is already the number of row 1 and is accepted all the same.
  const struct {
    const char* text1;
    const char* stored;
  } cases[] = {{"12abc", "12|New|Done"}, {"", "0|New|Done"}, {"101", "101|New|Done"}};
  for (const auto& c : cases) {
    Page p(rows(3));
    p.click("Command4");
    p.click("Command4");  // the boxes show row 2
    p.page->Text1->setText(QString::fromLatin1(c.text1));
    p.page->Text2->setText(QStringLiteral("New"));
    p.page->Text3->setText(QStringLiteral("Done"));
    p.click("Command7");
    EXPECT_TRUE(p.dialogs.shown().empty()) << c.text1;
    EXPECT_EQ(p.table.stored(), (QStringList{row(0), row(1), QString::fromLatin1(c.stored)})) << c.text1;
    // Like Add, Update closes the set, but it keeps the boxes filled.
    EXPECT_FALSE(p.page->Data1.recordset().isOpen());
    EXPECT_EQ(p.page->Text2->text(), QStringLiteral("New"));
  }
}

TEST(UpdateUpdate, AfterSearchWritesTheFoundRow) {
  // After the search the set stands on row 0 while the boxes show row 1. Update must go by the row
  // shown, or row 0 would be overwritten.
  Page p(rows(3));
  p.dialogs.queueInput(QStringLiteral("101"));
  p.click("Command10");
  p.page->Text3->setText(QStringLiteral("Cancelled"));
  p.click("Command7");
  EXPECT_EQ(p.table.stored(), (QStringList{row(0), QStringLiteral("101|Name 1|Cancelled"), row(2)}));
}

TEST(UpdateUpdate, AfterAFailedSearchWritesTheRowStillShown) {
  // These searches fail before a box changes, so the page still knows row 1 as the row shown and
  // Update may write it.
  for (const char* answer : {"999", "abc", ""}) {
    Page p(rows(3));
    p.click("Command4");  // the boxes show row 1
    p.dialogs.queueInput(QString::fromLatin1(answer));
    p.click("Command10");
    ASSERT_EQ(p.dialogs.last()->text, QStringLiteral("Error encountered")) << answer;
    p.dialogs.clear();
    p.page->Text3->setText(QStringLiteral("Cancelled"));
    p.click("Command7");
    EXPECT_TRUE(p.dialogs.shown().empty()) << answer;
    EXPECT_EQ(p.table.stored(), (QStringList{row(0), QStringLiteral("101|Name 1|Cancelled"), row(2)})) << answer;
  }
}

TEST(UpdateUpdate, WritesNothingWhenNoStoredRowIsShown) {
  // In the first three cases the page has forgotten its row. In the last it still knows the row's
  // id, but the table no longer has it. The two refusals differ in text and share the title
  // Update.
  const struct {
    const char* name;
    std::function<void(Page&)> before;
  } cases[] = {
      {"after Clear", [](Page& p) { p.click("Command9"); }},
      {"after Add", [](Page& p) {
         p.page->Text1->setText(QStringLiteral("300"));
         p.click("Command1");
       }},
      {"after a duplicate Add", [](Page& p) {
         p.page->Text1->setText(QStringLiteral("101"));
         p.click("Command1");
         p.dialogs.clear();
       }},
      {"after the shown row was deleted", [](Page& p) {
         p.dialogs.queueInput(QStringLiteral("100"));
         p.click("Command2");
         p.dialogs.clear();
       }},
  };
  for (const auto& c : cases) {
    Page p(rows(2));
    c.before(p);
    // Taken after the setup, which may itself have added or removed a row.
    const QStringList before = p.table.stored();
    p.page->Text1->setText(QStringLiteral("5"));
    p.page->Text2->setText(QStringLiteral("Overwrite"));
    p.click("Command7");
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << c.name;
    EXPECT_EQ(p.dialogs.last()->title, QStringLiteral("Update")) << c.name;
    EXPECT_EQ(p.table.stored(), before) << c.name;
  }
}

TEST(UpdateUpdate, TwiceOnTheSameRowAndOverANullName) {
  Page p({{1, QStringLiteral("A"), QStringLiteral("S")}, {2, QVariant(), QStringLiteral("T")}});
  // The name is Null while its box is empty. The first Update must compare with the stored Null
  // and not with the box's text; the second must compare with what the first one wrote, or it
  // would refuse the page's own change.
  p.click("Command4");  // the row with no name
  p.page->Text3->setText(QStringLiteral("first"));
  p.click("Command7");
  p.page->Text2->setText(QStringLiteral("B"));
  p.page->Text3->setText(QStringLiteral("second"));
  p.click("Command7");
  EXPECT_TRUE(p.dialogs.shown().empty());
  EXPECT_EQ(p.table.stored(), (QStringList{QStringLiteral("1|A|S"), QStringLiteral("2|B|second")}));
}

// Another page on the same table changes what this page shows.
TEST(UpdateUpdate, WritesNothingOverARowAnotherPageReplacedOrChanged) {
  // The last row is the one replaced, as its id can be given again to a row added later. The id
  // alone would then match, and the remembered values are what tells 500 from 102. The second case
  // keeps the id and changes a value.
  const struct {
    const char* name;
    std::function<void(Update&, deskset::testing::ScriptedDialogs&)> other;
    QStringList after;
  } cases[] = {
      {"deleted, and its place taken by a new row",
       [](Update& o, deskset::testing::ScriptedDialogs& d) {
         d.queueInput(QStringLiteral("102"));
         o.Command2->click();
         o.Text1->setText(QStringLiteral("500"));
         o.Text2->setText(QStringLiteral("New"));
         o.Text3->setText(QStringLiteral("Pass"));
         o.Command1->click();
       },
       {row(0), row(1), QStringLiteral("500|New|Pass")}},
      {"overwritten",
       [](Update& o, deskset::testing::ScriptedDialogs&) {
         o.Command5->click();
         o.Text3->setText(QStringLiteral("Waiting"));
         o.Command7->click();
       },
       {row(0), row(1), QStringLiteral("102|Name 2|Waiting")}},
  };
  for (const auto& c : cases) {
    Page p(rows(3));
    p.click("Command5");  // the boxes show the last row
    deskset::testing::ScriptedDialogs otherDialogs;
    Update other(otherDialogs);
    other.load();
    c.other(other, otherDialogs);
    ASSERT_TRUE(otherDialogs.shown().size() <= 1u) << c.name;  // only Delete's question
    p.page->Text3->setText(QStringLiteral("Cancelled"));
    p.click("Command7");
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << c.name;
    EXPECT_EQ(p.dialogs.last()->title, QStringLiteral("Update")) << c.name;
    EXPECT_EQ(p.table.stored(), c.after) << c.name;
  }
}

TEST(UpdateUpdate, MayGiveARowANumberAnotherRowHas) {
  Page p(rows(2));
  // Row 0 is shown and gets the number of row 1: Update makes no duplicate check, unlike Add. The
  // search then shows the first of the two rows.
  p.page->Text1->setText(QStringLiteral("101"));
  p.click("Command7");
  EXPECT_EQ(p.table.stored(), (QStringList{QStringLiteral("101|Name 0|Status 0"), row(1)}));
  p.dialogs.queueInput(QStringLiteral("101"));
  p.click("Command10");
  EXPECT_EQ(p.boxes(), QStringLiteral("101|Name 0|Status 0"));
}

// Two pages press at the same moment: the second page's step is run between
// the first one's check and its write. It must wait (here: be told the
// database is busy, and write nothing) and, tried again once the first is
// stored, be refused by its own check.
TEST(UpdateRaces, SecondWriterCannotComeBetweenTheCheckAndTheWrite) {
  // The second page runs inside the first page's click, so the first cannot finish while the
  // second waits for the database. A longer wait would end in the same refusal, only later.
  const deskset::testing::ShortLockWait wait;
  using Step = std::function<void(Update&, deskset::testing::ScriptedDialogs&)>;
  const struct {
    const char* name;
    // The second step runs twice, once in between and once as the retry, so it fills its boxes or
    // queues its answer anew each time.
    Step first, second;
    QStringList stored;       // after both
    QString secondOnRetry;    // the second page's message when it tries again
    QStringList storedAfterRetry;
  } cases[] = {
      {"Update against Update of the same row",
       [](Update& u, auto&) {
         u.Text3->setText(QStringLiteral("First"));
         u.Command7->click();
       },
       [](Update& u, auto&) {
         u.Text3->setText(QStringLiteral("Second"));
         u.Command7->click();
       },
       {row(0), row(1), QStringLiteral("102|Name 2|First")},
       QStringLiteral("The record shown has been changed or removed since, so nothing was updated."),
       {row(0), row(1), QStringLiteral("102|Name 2|First")}},
      {"Add against Add of the same number",
       [](Update& u, auto&) {
         // The status box is not set and still holds the last row's text, so the new row is stored
         // with "Status 2".
         u.Text1->setText(QStringLiteral("900"));
         u.Text2->setText(QStringLiteral("First"));
         u.Command1->click();
       },
       [](Update& u, auto&) {
         u.Text1->setText(QStringLiteral("900"));
         u.Text2->setText(QStringLiteral("Second"));
         u.Command1->click();
       },
       {row(0), row(1), row(2), QStringLiteral("900|First|Status 2")},
       QStringLiteral("Duplicate PNR NO"),
       {row(0), row(1), row(2), QStringLiteral("900|First|Status 2")}},
      {"Update against Delete of that row",
       [](Update& u, auto&) {
         u.Text3->setText(QStringLiteral("First"));
         u.Command7->click();
       },
       [](Update& u, deskset::testing::ScriptedDialogs& d) {
         d.queueInput(QStringLiteral("102"));
         u.Command2->click();
       },
       {row(0), row(1), QStringLiteral("102|Name 2|First")},
       QString(),  // the Delete, tried again, removes the updated row
       {row(0), row(1)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(rows(3));
    p.click("Command5");  // both pages show the last row
    deskset::testing::ScriptedDialogs otherDialogs;
    Update other(otherDialogs);
    other.load();
    other.Command5->click();
    // The hook sits on the first page's Data1 and runs within its write step. The second page has
    // no hook, so its own step is not interrupted.
    p.page->Data1.setBetweenCheckAndWrite([&] { c.second(other, otherDialogs); });
    c.first(*p.page, p.dialogs);
    // Taken off before the retry, and before the objects it refers to go away.
    p.page->Data1.setBetweenCheckAndWrite({});
    EXPECT_TRUE(p.dialogs.shown().empty());
    ASSERT_FALSE(otherDialogs.shown().empty());
    EXPECT_TRUE(otherDialogs.last()->text.contains(QStringLiteral("still writing"), Qt::CaseInsensitive))
        << otherDialogs.last()->text.toStdString();
    EXPECT_EQ(p.table.stored(), c.stored);

    otherDialogs.clear();
    // The first write is stored by now, so the second page gets as far as its own check: it finds
    // changed values or a duplicate, while Delete has nothing to object to.
    c.second(other, otherDialogs);
    // Delete asks its question again, which is a box of another kind and must not count as a
    // message.
    QStringList messages;
    for (const auto& box : otherDialogs.shown())
      if (box.kind == deskset::testing::ShownBox::Message) messages << box.text;
    EXPECT_EQ(messages, c.secondOnRetry.isEmpty() ? QStringList() : QStringList{c.secondOnRetry});
    EXPECT_EQ(p.table.stored(), c.storedAfterRetry);
  }
}

TEST(UpdateRefusals, SayWhichBoxAndWhyAndStoreNothing) {
  // One value is at fault in each case: 900 is free for the Add, and 102 is the shown row's own
  // number. 1e400 lies beyond the range of a double (about 1.8e308) and is told apart from
  // 99999999999, which is a number but too large for the column.
  const struct {
    const char* button;
    const char* number;
    int nameLength;
    const char* expected;
  } cases[] = {
      {"Command1", "900", 51, "The record could not be added: The Passenger Name is longer than the table allows."},
      {"Command7", "102", 51, "The record could not be updated: The Passenger Name is longer than the table allows."},
      {"Command7", "99999999999", 4, "The record could not be updated: The PNR NO holds a value that the table cannot hold."},
      {"Command7", "1e400", 4, "The record could not be updated: The PNR NO is not a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    Page p(rows(3));
    // Puts row 2 on the page, the row numbered 102 that the Update cases aim at.
    p.click("Command5");
    p.page->Text1->setText(QString::fromLatin1(c.number));
    p.page->Text2->setText(QString(c.nameLength, u'n'));
    p.click(QString::fromLatin1(c.button));
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.last()->text, QString::fromLatin1(c.expected));
    EXPECT_EQ(p.table.stored(), (QStringList{row(0), row(1), row(2)}));
  }
}

// A database that may be read but not written: the page browses it, and a
// write says that the file cannot be written, with nothing changed.
TEST(UpdateReadOnly, BrowsesAndSaysAWriteCannotBeDone) {
  Page p(rows(3));
  const QString path = p.table.db().path();
  // SQLite may keep -wal and -shm files beside the database. They are there only in some states,
  // so each is looked for before its rights are changed.
  for (const QString& f : {path, path + "-wal", path + "-shm"})
    if (QFileInfo::exists(f)) deskset::testing::makeReadOnlyForOthers(p.table.db().folder(), f);
  const deskset::testing::AsOrdinaryUser user;
  // Opened anew as that user (the same file by another name).
  p.page->Data1.setDatabase(deskset::DatabaseLocation::sqliteFile(p.table.db().folder() + "/./PNR.mdb"));
  // Refresh reads through the newly set database and puts the set on row 0, so the Next below
  // shows row 1.
  p.click("Command8");
  p.click("Command4");
  EXPECT_EQ(p.boxes(), row(1));
  p.page->Text3->setText("Changed");
  p.click("Command7");
  p.dialogs.queueInput("100");
  p.click("Command2");
  // The question asked by Delete is left out, so two messages remain, one for each write tried.
  QStringList messages;
  for (const auto& box : p.dialogs.shown())
    if (box.kind == deskset::testing::ShownBox::Message) messages << box.text;
  EXPECT_EQ(messages, (QStringList{"The record could not be updated: The database cannot be written: it is read-only.",
                                   "Error encountered\n\nThe database cannot be written: it is read-only."}));
  EXPECT_EQ(p.table.stored(), (QStringList{row(0), row(1), row(2)}));
}
