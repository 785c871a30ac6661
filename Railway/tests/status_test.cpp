// The ticket status page, driven through its elements with scripted dialogs.
#include <gtest/gtest.h>

#include <memory>

#include "fixture.h"
#include "scripted_dialogs.h"
#include "status.h"

using railway::Status;
using railway::testing::PnrTable;
using railway::testing::Row;

namespace {

// Number 77 is stored twice, to show which of two matches the page picks. 88 has a Null status, so
// a look-up can fail on a row that exists.
const std::vector<Row> kTable = {
    {4521876, QStringLiteral("Ramesh Kumar"), QStringLiteral("Confirmed")},
    {77, QStringLiteral("First of two"), QStringLiteral("RAC 1")},
    {77, QStringLiteral("Second of two"), QStringLiteral("RAC 2")},
    {88, QStringLiteral("No status yet"), QVariant()},
};

struct Page {
  Page() : table(Status::kSettingsProgram, kTable) {
    page = std::make_unique<Status>(dialogs);
    page->load();
  }
  // Types text into the name and status boxes before the click, so the returned
  // "number|name|status" tells a box the page overwrote or emptied from one it left alone.
  QString lookUp(const QString& number) {
    page->Text1->setText(number);
    page->Text2->setText(QStringLiteral("typed name"));
    page->Text3->setText(QStringLiteral("typed status"));
    page->Command1->click();
    return page->Text1->text() + u'|' + page->Text2->text() + u'|' + page->Text3->text();
  }
  PnrTable table;
  deskset::testing::ScriptedDialogs dialogs;
  std::unique_ptr<Status> page;
};

}  // namespace

TEST(StatusLookUp, OutcomesByTypedNumber) {
  // A match leaves the number as it was typed, so " 77 " keeps its spaces. A failure empties all
  // three boxes. 12 is a good number without a row and has its own message; 88 has a row, but its
  // Null status ends in the same error as text that is no number.
  const struct {
    const char* typed;
    const char* boxes;
    const char* message;  // "" for none
    const char* title;
  } cases[] = {
      {"4521876", "4521876|Ramesh Kumar|Confirmed", "", ""},
      {" 77 ", " 77 |First of two|RAC 1", "", ""},
      {"12", "||", "Invalid PNR NO! Check Again", "Invalid"},
      {"", "||", "Error Encountered", "Error"},
      {"abc", "||", "Error Encountered", "Error"},
      {"77 or 1=1", "||", "Error Encountered", "Error"},
      {"88", "||", "Error Encountered", "Error"},
  };
  for (const auto& c : cases) {
    Page p;
    EXPECT_EQ(p.lookUp(QString::fromLatin1(c.typed)), QString::fromLatin1(c.boxes)) << c.typed;
    if (*c.message) {
      ASSERT_EQ(p.dialogs.shown().size(), 1u) << c.typed;
      EXPECT_EQ(p.dialogs.last()->text, QString::fromLatin1(c.message));
      EXPECT_EQ(p.dialogs.last()->style, 48);
      EXPECT_EQ(p.dialogs.last()->title, QString::fromLatin1(c.title));
    } else {
      EXPECT_TRUE(p.dialogs.shown().empty()) << c.typed;
    }
  }
}

TEST(StatusLookUp, NullStatusFailsAfterTheNameWasShown) {
  Page p;
  QString nameWhileBoxUp;
  // The callback runs while the box is up, when the name is already written and the Null status
  // has just failed. Once the click is over the boxes are empty.
  p.dialogs.onShow([&](const auto&) { nameWhileBoxUp = p.page->Text2->text(); });
  p.lookUp(QStringLiteral("88"));
  EXPECT_EQ(nameWhileBoxUp, QStringLiteral("No status yet"));
  EXPECT_EQ(p.page->Text2->text(), QString());
}

TEST(StatusLookUp, MissingDatabaseSaysErrorEncountered) {
  deskset::setSetting(Status::kSettingsProgram, Status::kDatabaseSetting.key, QStringLiteral("/nonexistent/PNR.mdb"));
  deskset::testing::ScriptedDialogs dialogs;
  Status page(dialogs);
  page.load();
  page.Text1->setText(QStringLiteral("1"));
  page.Command1->click();
  // texts() holds what load() and the click showed together, so the two may give one box between
  // them.
  EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Error Encountered")});
}

TEST(StatusClearData, EmptiesTheBoxesAndTheNextLookUpWorks) {
  Page p;
  p.lookUp(QStringLiteral("4521876"));
  p.page->Command2->click();
  EXPECT_EQ(p.page->Text1->text() + p.page->Text2->text() + p.page->Text3->text(), QString());
  EXPECT_EQ(p.lookUp(QStringLiteral("4521876")), QStringLiteral("4521876|Ramesh Kumar|Confirmed"));
  // A look-up leaves the record set closed behind it, also when it found its row.
  EXPECT_FALSE(p.page->Data1.recordset().isOpen());
}
