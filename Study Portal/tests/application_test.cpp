// The application form's Submit Data and End, on a temporary course table.
#include <QJsonArray>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>

#include "database_edges.h"
#include "fixture.h"
#include "password.h"
#include "scripted_dialogs.h"
#include "thanks.h"

using studyportal::Application;
using studyportal::testing::CourseTable;

namespace {

// The table is declared first, so its constructor has stored the database setting before any page
// code runs, and the page is destroyed before the table.
struct Form {
  Form() { page = std::make_unique<Application>(dialogs); }
  // Types into the boxes as the browser sends them with the click.
  void submit(const std::map<QString, QString>& typed = {}) {
    // Boxes not named in typed keep what they held, so a call with no argument sends the form
    // again as it stands. The values go in before the click, whose handler reads the boxes.
    QJsonObject values;
    for (const auto& [name, text] : typed) values.insert(name, text);
    ASSERT_TRUE(page->takeValues(values));
    ASSERT_TRUE(page->dispatch(QStringLiteral("Command1"), QStringLiteral("click"), {}));
  }
  // Takes the pending changes from the page, so it can be asked once for each batch; a second call
  // would look through an empty list.
  bool focusedOn(const QString& name) {
    for (const QJsonValue& c : page->takeChanges())
      if (c.toObject().value("focus").toString() == name) return true;
    return false;
  }

  CourseTable table;
  deskset::testing::ScriptedDialogs dialogs;
  std::unique_ptr<Application> page;
};

// Has no entry for Combo1, so a form filled from this keeps the row of equal signs the list starts
// with, and that text is what is stored as the qualification.
const std::map<QString, QString> kApplicant = {
    {"Text1", "ANITA"}, {"Text2", "DESAI"},   {"Text3", "24"},     {"Text4", "12 Lake View Road"},
    {"Text5", "411001"}, {"Text7", "2 years"}, {"Text8", "secret"}, {"Text9", "secret"},
    {"Text10", "anita@example.org"}};

// Works on a copy. The index operator replaces an entry or adds one, which is how Combo1 gets in.
std::map<QString, QString> applicantWith(const QString& name, const QString& text) {
  auto typed = kApplicant;
  typed[name] = text;
  return typed;
}

}  // namespace

TEST(ApplicationForm, StartsEmptyWithEndDisabledAndTheGivenTabOrder) {
  deskset::testing::ScriptedDialogs dialogs;
  Application page(dialogs);
  EXPECT_FALSE(page.Command2->isEnabled());
  EXPECT_TRUE(page.Command1->isEnabled());
  EXPECT_EQ(page.Combo1->text(), QStringLiteral("========================"));
  EXPECT_EQ(page.Combo1->items(), (QStringList{"HS", "BSC", "MSC", "BCOM", "MCOM", "BED", "PHD"}));
  EXPECT_TRUE(page.Text8->isPassword());
  EXPECT_TRUE(page.Text9->isPassword());
  EXPECT_FALSE(page.Text10->isPassword());
  for (auto* box : {page.Text1, page.Text2, page.Text3, page.Text4, page.Text5, page.Text7, page.Text8, page.Text9,
                    page.Text10})
    EXPECT_TRUE(box->text().isEmpty());

  // The markup's tab indexes give the order the form is designed with.
  const QRegularExpression tab(QStringLiteral(R"re(id="(\w+)"[^>]*tabindex="(\d+)")re"));
  // Keyed by number, so the map puts index 10 after 9, where text keys would put it before 2. The
  // pattern cannot run past a closing bracket, which keeps an id and its tabindex within one tag.
  std::map<int, QString> byIndex;
  for (auto it = tab.globalMatch(page.markup()); it.hasNext();) {
    const auto m = it.next();
    byIndex[m.captured(2).toInt()] = m.captured(1);
  }
  QStringList order;
  for (const auto& [index, name] : byIndex) order << name;
  EXPECT_EQ(order, (QStringList{"Text1", "Text2", "Text3", "Text4", "Text5", "Text7", "Command1", "Text8", "Text9",
                                "Text10", "Command2", "Combo1"}));
}

// column is the position in table course: 0 first name, 2 age, 3 address, 5 qualification, 6
// experience. The age is read as the leading number, so 25 years gives 25, 3.5 stays 3.5, and abc
// or an empty box gives 0.
TEST(ApplicationSubmit, StoresEachBoxAsTypedInItsColumn) {
  const struct {
    const char* name;
    std::map<QString, QString> typed;
    int column;
    QVariant stored;
  } cases[] = {
      {"age with words", applicantWith("Text3", "25 years"), 2, 25.0},
      {"age without a number", applicantWith("Text3", "abc"), 2, 0.0},
      {"empty age", applicantWith("Text3", ""), 2, 0.0},
      {"age with a fraction", applicantWith("Text3", "3.5"), 2, 3.5},
      {"qualification untouched", kApplicant, 5, QStringLiteral("========================")},
      {"qualification typed", applicantWith("Combo1", "DIPLOMA"), 5, QStringLiteral("DIPLOMA")},
      {"qualification picked", applicantWith("Combo1", "MSC"), 5, QStringLiteral("MSC")},
      {"texts untrimmed", applicantWith("Text1", "  anita "), 0, QStringLiteral("  anita ")},
      {"empty address", applicantWith("Text4", ""), 3, QString()},
      {"experience", kApplicant, 6, QStringLiteral("2 years")},
  };
  for (const auto& c : cases) {
    Form f;
    f.submit(c.typed);
    const auto rows = f.table.rows();
    ASSERT_EQ(rows.size(), 1) << c.name;
    // The type of stored picks the comparison. As text, a null and an empty value are equal, so
    // the empty address case accepts either.
    if (c.stored.typeId() == QMetaType::Double)
      EXPECT_DOUBLE_EQ(rows[0][c.column].toDouble(), c.stored.toDouble()) << c.name;
    else
      EXPECT_EQ(rows[0][c.column].toString(), c.stored.toString()) << c.name;
    EXPECT_EQ(rows[0][1].toString(), QStringLiteral("DESAI")) << c.name;
    EXPECT_TRUE(f.dialogs.shown().empty()) << c.name;
    EXPECT_TRUE(f.page->Command2->isEnabled()) << c.name;
  }
}

// Only a truly empty text counts as missing. Three blanks raise no question and are stored as
// three blanks. An empty box raises the question, yet the row is still stored, with null as its
// e-mail.
TEST(ApplicationSubmit, EmptyEmailAsksForItButStoresTheRow) {
  const struct {
    const char* email;
    bool asks;
  } cases[] = {{"", true}, {"   ", false}, {"anita@example.org", false}};
  for (const auto& c : cases) {
    Form f;
    f.submit(applicantWith("Text10", QString::fromLatin1(c.email)));
    const auto rows = f.table.rows();
    ASSERT_EQ(rows.size(), 1) << c.email;
    EXPECT_TRUE(f.page->Command2->isEnabled()) << c.email;
    if (c.asks) {
      ASSERT_EQ(f.dialogs.shown().size(), 1u);
      EXPECT_EQ(f.dialogs.last()->text, QStringLiteral("Please enter your e-mail address"));
      EXPECT_EQ(f.dialogs.last()->style, 48);
      EXPECT_EQ(f.dialogs.last()->title, QStringLiteral("E-mail"));
      EXPECT_TRUE(rows[0][9].isNull());
      EXPECT_TRUE(f.focusedOn(QStringLiteral("Text10")));
    } else {
      EXPECT_TRUE(f.dialogs.shown().empty()) << c.email;
      EXPECT_EQ(rows[0][9].toString(), QString::fromLatin1(c.email));
    }
  }
}

TEST(ApplicationSubmit, PasswordsAreStoredOnlyAsTheirOwnHashes) {
  Form f;
  // The two passwords differ, so each hash can be matched to its own box: column 7 takes secret,
  // column 8 takes different.
  f.submit(applicantWith("Text9", QStringLiteral("different")));
  const auto rows = f.table.rows();
  ASSERT_EQ(rows.size(), 1);
  const QString password = rows[0][7].toString(), confirmation = rows[0][8].toString();
  EXPECT_TRUE(password.startsWith(QStringLiteral("$argon2id$")));
  EXPECT_TRUE(deskset::passwordMatches(password, QStringLiteral("secret")));
  EXPECT_FALSE(deskset::passwordMatches(password, QStringLiteral("different")));
  EXPECT_TRUE(deskset::passwordMatches(confirmation, QStringLiteral("different")));
  EXPECT_FALSE(deskset::passwordMatches(confirmation, QStringLiteral("secret")));
  EXPECT_TRUE(f.dialogs.shown().empty());  // nothing compares the two
  for (const QVariant& v : rows[0]) EXPECT_FALSE(v.toString().contains(QStringLiteral("secret")));
  // Nothing the page sends back carries what was typed.
  const QJsonArray changes = f.page->takeChanges();
  // No queued change has a value entry, so the browser gets no text back, the passwords included.
  for (const QJsonValue& c : changes) EXPECT_FALSE(c.toObject().contains("value")) << c.toObject().value("id").toString().toStdString();
}

// Submitting does not lock or clear the form. The first row has a null e-mail, the second the
// address typed afterwards, and the third repeats the second; rows come back in the order they
// were inserted.
TEST(ApplicationSubmit, EverySubmitAppendsOneMoreRowAndEndStaysEnabled) {
  Form f;
  f.submit(applicantWith("Text10", ""));
  EXPECT_TRUE(f.page->Command2->isEnabled());
  f.submit(applicantWith("Text10", "late@example.org"));  // typed after the message
  f.submit();                                              // unchanged boxes: the same data again
  const auto rows = f.table.rows();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_TRUE(rows[0][9].isNull());
  EXPECT_EQ(rows[1][9].toString(), QStringLiteral("late@example.org"));
  for (int column : {0, 1, 2, 3, 4, 5, 6, 9}) EXPECT_EQ(rows[2][column], rows[1][column]) << column;
  EXPECT_NE(rows[2][7], rows[1][7]);  // a fresh salt each time
  EXPECT_TRUE(f.page->Command2->isEnabled());
  EXPECT_EQ(f.page->Text1->text(), QStringLiteral("ANITA"));  // the boxes keep their contents
}

TEST(ApplicationSubmit, DatabaseMissingOrRefusingSaysSoStoresNothingAndEndKeepsItsState) {
  {
    Form f;
    // The folder gone does not exist. The setting is changed after the form was made and still
    // takes effect, so the path is read at the submit.
    const QString missing = f.table.db().folder() + QStringLiteral("/gone/course.mdb");
    deskset::setSetting(QString::fromLatin1(Application::kSettingsProgram), Application::kDatabaseSetting.key,
                        missing);
    f.submit(kApplicant);
    ASSERT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.dialogs.last()->style, 48);
    EXPECT_TRUE(f.dialogs.last()->text.startsWith(QStringLiteral("Your application was not stored")));
    // Where the server keeps its files is none of the browser's business.
    EXPECT_FALSE(f.dialogs.last()->text.contains(f.table.db().folder())) << f.dialogs.last()->text.toStdString();
    EXPECT_FALSE(f.page->Command2->isEnabled());
    // A failed submit must not create a database at the missing path.
    EXPECT_FALSE(QFile::exists(missing));
  }
  {
    Form f;
    f.submit(kApplicant);
    ASSERT_TRUE(f.page->Command2->isEnabled());
    f.submit(applicantWith("Text1", QString(51, u'A')));  // wider than the column
    ASSERT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.dialogs.last()->style, 48);
    EXPECT_FALSE(f.dialogs.last()->text.contains(f.table.db().folder()));
    // The one row is that of the first submit; the refused one left nothing behind, and End stays
    // enabled because of the first.
    EXPECT_EQ(f.table.rows().size(), 1);
    EXPECT_TRUE(f.page->Command2->isEnabled());
  }
  {
    // A refused row with an empty e-mail box: the question first, then the refusal.
    Form f;
    f.submit(applicantWith("Text1", QString(51, u'A')));
    // Text1 still holds the 51 letters, so the row is refused again. The first submit gave one
    // message, this one gives two, the e-mail question and the refusal, which makes three.
    f.submit({{"Text10", ""}});
    EXPECT_EQ(f.dialogs.shown().size(), 3u);
    EXPECT_TRUE(f.table.rows().isEmpty());
    EXPECT_FALSE(f.page->Command2->isEnabled());
  }
}

TEST(ApplicationSubmit, WhatIsNotTheCourseDatabaseIsLeftAsItWasAndKeptFromTheBrowser) {
  for (const auto& edge : deskset::testing::databaseEdges("course", "Email")) {
    SCOPED_TRACE(edge.name);
    Form f;
    const deskset::testing::EdgeFile file(edge, "course.mdb", "course.sql", "course", "Email");
    const QString path = file.path();
    // Overrides the path that the table of the form has stored, so the submit meets the edge file
    // instead.
    deskset::setSetting(QString::fromLatin1(Application::kSettingsProgram), Application::kDatabaseSetting.key,
                        path);
    f.submit(kApplicant);
    ASSERT_EQ(f.dialogs.shown().size(), 1u);
    // The applicant's browser is told it was not stored; what is wrong with
    // the file, and where it lies, is for the operator's log alone.
    const QString told = f.dialogs.last()->text;
    EXPECT_TRUE(told.contains("cannot be used just now")) << told.toStdString();
    EXPECT_FALSE(told.contains(path) || told.contains("course.mdb")) << told.toStdString();
    EXPECT_FALSE(f.page->Command2->isEnabled());
    EXPECT_EQ(file.now(), file.before());
  }
}

// A text the table cannot hold, however long, is refused in the words of the
// form: which box, and why. Nothing is stored and the box keeps the text.
TEST(ApplicationSubmit, ARefusedTextIsToldByItsBoxAndStaysInTheBox) {
  // told names the box by its caption on the form: Text1 is First Name, Text4 Address, Text7
  // Working Experience. The lengths run from 51 characters to over three million.
  const struct {
    const char* box;
    qsizetype length;
    const char* told;
  } cases[] = {
      {"Text1", 51, "First Name is longer than the table allows."},
      {"Text4", 100 * 1024, "Address is longer than the table allows."},
      {"Text7", 3 * 1024 * 1024, "Working Experience is longer than the table allows."},
  };
  for (const auto& c : cases) {
    Form f;
    // The closing exclamation mark makes the last character different from the rest, so a text
    // that lost its end fails the comparison with the box. For length 51 it is 50 times x and one
    // mark.
    const QString typed = QString(c.length - 1, u'x') + u'!';
    f.submit(applicantWith(QString::fromLatin1(c.box), typed));
    ASSERT_EQ(f.dialogs.shown().size(), 1u) << c.box;
    EXPECT_TRUE(f.dialogs.last()->text.endsWith(QString::fromLatin1(c.told))) << f.dialogs.last()->text.toStdString();
    EXPECT_TRUE(f.table.rows().isEmpty()) << c.box;
    EXPECT_EQ(f.page->element(QString::fromLatin1(c.box))->text(), typed) << c.box;
    EXPECT_FALSE(f.page->Command2->isEnabled()) << c.box;
  }
}

// A course table set up without its last column: Submit says the
// application was not stored, and the page goes on.
TEST(ApplicationSubmit, ATableWithoutItsEmailColumnIsToldNotThrown) {
  Form f;
  f.table.db().exec(QStringLiteral("alter table course drop column Email"));
  EXPECT_NO_THROW(f.submit(kApplicant));
  ASSERT_EQ(f.dialogs.shown().size(), 1u);
  EXPECT_TRUE(f.dialogs.last()->text.startsWith(QStringLiteral("Your application was not stored")));
  EXPECT_TRUE(f.table.rows().isEmpty());
  EXPECT_FALSE(f.page->Command2->isEnabled());
}

TEST(ApplicationEnd, GoesToTheConfirmationInTheSameFrame) {
  Form f;
  // Clears what building the page queued, so the empty list after the click on the disabled button
  // is that click's own result.
  f.page->takeChanges();
  f.page->Command2->click();  // disabled: nothing
  EXPECT_TRUE(f.page->takeChanges().isEmpty());
  f.submit(kApplicant);
  f.page->takeChanges();
  ASSERT_TRUE(f.page->dispatch(QStringLiteral("Command2"), QStringLiteral("click"), {}));
  const QJsonArray changes = f.page->takeChanges();
  ASSERT_EQ(changes.size(), 1);
  EXPECT_EQ(changes[0].toObject().value("navigate").toString(), QStringLiteral("Thanks.vbd"));

  deskset::testing::ScriptedDialogs dialogs;
  studyportal::Thanks thanks(dialogs);
  EXPECT_EQ(thanks.Label1->text(), QStringLiteral("Thankyou"));
  EXPECT_EQ(thanks.Label2->text(), QStringLiteral("We will contact you Soon."));
  EXPECT_EQ(thanks.elements().size(), 2);
}

TEST(ApplicationSubmit, TwoApplicantsAtOnceBothStored) {
  CourseTable table;
  // Each form on a thread of its own, as the page host runs them.
  // Only two boxes typed: the others store the empty text.
  const auto applicant = [](const QString& name) {
    // Dialogs and page live and die on the applicant's thread; only the table and its stored
    // setting are common to both.
    deskset::testing::ScriptedDialogs dialogs;
    Application page(dialogs);
    QJsonObject values = {{"Text1", name}, {"Text10", name + "@example.org"}};
    page.takeValues(values);
    page.dispatch(QStringLiteral("Command1"), QStringLiteral("click"), {});
    // An enabled End together with no message stands for a stored row, so the assertions can be
    // made on the main thread.
    return page.Command2->isEnabled() && dialogs.shown().empty();
  };
  bool first = false, second = false;
  std::thread a([&] { first = applicant(QStringLiteral("FIRST")); });
  std::thread b([&] { second = applicant(QStringLiteral("SECOND")); });
  // Both joins come before the flags and the table are read; until then the threads may still be
  // writing them.
  a.join();
  b.join();
  EXPECT_TRUE(first);
  EXPECT_TRUE(second);
  QStringList names;
  for (const auto& row : table.rows()) names << row[0].toString();
  // Either thread may store its row first, so the names are sorted before they are compared.
  names.sort();
  EXPECT_EQ(names, (QStringList{"FIRST", "SECOND"}));
}

// Another program holds the database for longer than the wait: Submit says it
// is busy and stores nothing; once it lets go, Submit stores the row.
TEST(ApplicationSubmit, ABusyDatabaseIsToldAndNothingIsStored) {
  // Kept for the whole test: it must be in force when the submit below meets the held lock.
  const deskset::testing::ShortLockWait wait;
  Form f;
  {
    // Released by the closing brace, before the second submit, which therefore finds the database
    // free.
    deskset::testing::HeldLock writer(f.table.db().path());
    f.submit(kApplicant);
  }
  ASSERT_EQ(f.dialogs.shown().size(), 1u);
  EXPECT_TRUE(f.dialogs.last()->text.contains("Another program is writing the database"))
      << f.dialogs.last()->text.toStdString();
  EXPECT_TRUE(f.table.rows().isEmpty());
  EXPECT_FALSE(f.page->Command2->isEnabled());
  f.submit(kApplicant);
  EXPECT_EQ(f.table.rows().size(), 1);
  EXPECT_TRUE(f.page->Command2->isEnabled());
}
