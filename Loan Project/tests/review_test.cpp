/*
 * Drives the application's screens as a user would and checks what saving on form6 does to the
 * loan table. The fixture supplies the desk of forms, the database and a record of the dialogs
 * shown. A case is typed, goes through form4 and form5 to form6, and Command1 there stores it and
 * brings form7 back. Other tests open form6 directly to try duplicate numbers, refused values and
 * a locked database. The table holds three rows at the start of a test, so the first row added is
 * found at index 3.
 */
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "fixture.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form6.h"
#include "form7.h"
#include "screen.h"

using namespace dwellfund;
using dwellfund::testing::DeskTest;

namespace {

// The 19 columns the case typed in fillApplication() is stored with.
const QVariantList kStoredCase = {
    "Neha Desai",
    "3 Hill Road, Pune",
    "9800011122",
    34.0,
    "Tech Park    Analyst    ",
    60000.0,
    1000000.0,
    800000.0,
    "Flat 9, Lake Towers   Developed By:-   Lake Builders  Contact No.:-  020-111222",
    "Bank  X  Branch:-   Y  SB/CA - A/C No.:-   12   Balance:-   500",
    "Name:-  Ramesh  Address:-  8 Camp  Contact No.:-  9811122233",
    "Name:-  Kiran  Address:-   4 Mall Road  Contact No.:-  9822233344",
    "Employer's Address:-  City Bank  Designation:-  Clerk  Net Salary  25000",
    800000.0,
    5.0,
    18.25,
    800000.0,
    14600.0,
    2024.0,
};

}  // namespace

class ReviewTest : public DeskTest {
 protected:
  // Takes the typed case through both calculations to the review screen.
  void reachReview() {
    // Both callers trigger NLoan on form7 before this. An ASSERT failing in here leaves only this
    // helper, not the calling test, which then runs on.
    fillApplication();
    Form4& e = desk->form4();
    ASSERT_TRUE(e.isVisible());
    e.Command2->click();
    e.Command1->click();
    Form5& i = desk->form5();
    ASSERT_TRUE(i.isVisible());
    i.Command4->click();
    ASSERT_TRUE(i.Command2->isEnabled());
    // Emptied so that the exact comparison below sees nothing but the message of this click.
    dialogs.clear();
    i.Command2->click();
    ASSERT_EQ(dialogs.texts(), QStringList{"You are Interested to take loan- Thankyou"});
    EXPECT_EQ(dialogs.last()->title, "Thanks");
    ASSERT_TRUE(desk->form6().isVisible());
    EXPECT_FALSE(i.isVisible());
    dialogs.clear();
  }
};

TEST_F(ReviewTest, TheRoadFromRegisterToAStoredCase) {
  desk->form7().NLoan->trigger();
  reachReview();
  Form6& r = desk->form6();
  EXPECT_EQ(r.Text4->text(), "34");
  EXPECT_EQ(r.Text9->text(), "800000");
  EXPECT_EQ(r.Text19->text(), "");
  type(r.Text19, "2");  // no case has 2: the focus goes on to Save
  EXPECT_TRUE(r.Command1->hasFocus());
  type(r.Text19, "2024");
  // With 2024 free, Save writes without a dialog and hands over from form6 to form7.
  r.Command1->click();
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
  EXPECT_FALSE(r.isVisible());
  EXPECT_TRUE(desk->form7().isVisible());

  const auto rows = tableRows();
  ASSERT_EQ(rows.size(), 4);
  ASSERT_EQ(rows[3].size(), 19);
  for (int c = 0; c < 19; ++c) EXPECT_EQ(rows[3][c], kStoredCase[c]) << "column " << c;
  // The grid must show the new row too, so Save has refreshed it as well as written the table.
  const QStringList shown = gridRows().value(3);
  EXPECT_EQ(shown.value(0), "Neha Desai");
  EXPECT_EQ(shown.value(18), "2024");
  EXPECT_FALSE(desk->form6().Data1.recordset().isOpen());
}

TEST_F(ReviewTest, ReviewScreenLooksAsDesigned) {
  Form6& r = desk->form6();
  EXPECT_EQ(r.windowTitle(), "Housing Loan");
  EXPECT_EQ(r.palette().color(QPalette::Window), QColor(0xFF, 0xFF, 0xC0));
  EXPECT_EQ(r.Command1->text(), "&Save");
}

// A change to the number has three outcomes. A stored number brings the message and keeps the
// focus, a free one moves the focus to Save, and text that is no number does neither. Numbers are
// compared by value: " 1002" and "1001.0" both count as duplicates, while "7x" is not read as 7.
TEST_F(ReviewTest, DuplicateCheckOnEveryChange) {
  // Puts a one-digit number in the table, so that "7" is a duplicate while "8" is free.
  db.exec("insert into loan (Name, Loan_no) values ('Seven', 7)");
  desk->show(&desk->form6());
  Form6& r = desk->form6();
  const struct { QString text; bool duplicate; bool toSave; } cases[] = {
      {"7", true, false},    {"1001", true, false}, {" 1002", true, false}, {"8", false, true},
      {"", false, false},    {"abc", false, false}, {"7x", false, false},   {"-", false, false},
      {"1001.0", true, false},
  };
  for (const auto& c : cases) {
    // The free number "8" sends the focus to Save, so each round has to bring it back first.
    focusInto(r.Text19);
    dialogs.clear();
    r.Text19->setText(c.text);  // a paste: one change
    if (c.duplicate) {
      ASSERT_EQ(dialogs.texts(), QStringList{"Duplicate Loan No."}) << c.text.toStdString();
      EXPECT_EQ(dialogs.last()->style, 48);
      EXPECT_EQ(dialogs.last()->title, "Duplicate");
    } else {
      EXPECT_TRUE(dialogs.shown().empty()) << c.text.toStdString();
    }
    EXPECT_EQ(r.Command1->hasFocus(), c.toSave) << c.text.toStdString();
    EXPECT_EQ(r.Text19->hasFocus(), !c.toSave) << c.text.toStdString();
    EXPECT_EQ(r.Text19->text(), c.text);
  }
}

TEST_F(ReviewTest, EachKeystrokeStartsACheckAndTheSecondReachesSave) {
  Form6& r = desk->form6();
  desk->show(&r);
  type(r.Text19, "");
  // The "1" is free, so its check moves the focus to Save at once. The "2" then goes to the
  // button, and the box keeps "1".
  typeKeys("12");
  EXPECT_EQ(r.Text19->text(), "1");
  EXPECT_TRUE(r.Command1->hasFocus());
  // Typing digit by digit towards a stored number stops at the first miss.
  focusInto(r.Text19);
  r.Text19->clear();
  typeKeys("1001");
  EXPECT_EQ(r.Text19->text(), "1");
}

TEST_F(ReviewTest, SaveStoresWhatTheBoxesHold) {
  desk->show(&desk->form6());
  Form6& r = desk->form6();
  r.Text1->setText("Only a name");
  r.Text4->setText("35 years");
  // Without its signals the box starts no check, so the duplicate gets in without a message and
  // Save meets it unannounced.
  r.Text19->blockSignals(true);
  r.Text19->setText("1001");  // a duplicate: Save stores it all the same
  r.Text19->blockSignals(false);
  r.Command1->click();
  auto rows = tableRows();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[3][0], "Only a name");
  EXPECT_EQ(rows[3][3], 35.0);
  EXPECT_EQ(rows[3][5], 0.0);
  EXPECT_EQ(rows[3][4], "");
  EXPECT_EQ(rows[3][18], 1001.0);

  desk->show(&r);
  // The other boxes still hold the first save's text; only the number changes, and an empty one is
  // stored as 0.0.
  r.Text19->setText("");
  r.Command1->click();
  rows = tableRows();
  ASSERT_EQ(rows.size(), 5);
  EXPECT_EQ(rows[4][18], 0.0);
}

TEST_F(ReviewTest, RefusedRowStoresNothingAndStays) {
  desk->go(&desk->form7(), &desk->form6());
  Form6& r = desk->form6();
  r.Text1->setText(QString(51, 'N'));  // longer than the Name column takes
  r.Command1->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.startsWith("The case could not be saved"));
  EXPECT_EQ(dialogs.last()->title, "Save");
  EXPECT_EQ(db.count("loan"), 3);
  EXPECT_TRUE(r.isVisible());
  EXPECT_FALSE(desk->form7().isVisible());
  // After a refusal the same screen can be corrected and saved again, taking the count from 3 to
  // 4.
  r.Text1->setText("Shorter");
  r.Command1->click();
  EXPECT_EQ(db.count("loan"), 4);
}

TEST_F(ReviewTest, SaveShowsEveryRowEvenAfterASearch) {
  // The answer must be queued before the trigger, because the search asks for a name while it
  // runs.
  dialogs.queueInput("Nobody");
  desk->form7().Name->trigger();
  EXPECT_TRUE(gridRows().isEmpty());
  desk->form7().NLoan->trigger();
  desk->show(&desk->form6());
  desk->form6().Command1->click();
  EXPECT_EQ(gridRows().size(), 4);
}

TEST_F(ReviewTest, ASecondCaseKeepsTheFirstCasesEntries) {
  desk->form7().NLoan->trigger();
  reachReview();
  type(desk->form6().Text19, "2024");
  desk->form6().Command1->click();
  ASSERT_TRUE(desk->form7().isVisible());

  desk->form7().NLoan->trigger();
  Form1& a = desk->form1();
  EXPECT_TRUE(a.isVisible());
  EXPECT_EQ(a.Text1->text(), "Neha Desai");
  EXPECT_EQ(desk->form2().Text3->text(), "5");
  EXPECT_EQ(desk->form3().Text5->text(), "25000");
  // The kept entries suffice to walk through again. Form4 needs only Command1 this time, and
  // Command2 on form5 is still enabled without another click on Command4.
  a.Command1->click();
  desk->form2().Command1->click();
  desk->form3().Command1->click();
  desk->form4().Command1->click();
  EXPECT_TRUE(desk->form5().Command2->isEnabled());
  desk->form5().Command2->click();
  // Composed afresh, with the loan number of the first case still there.
  EXPECT_EQ(desk->form6().Text19->text(), "2024");
  EXPECT_EQ(desk->form6().Text10->text(), kStoredCase[9].toString());
  desk->form6().Command1->click();
  const auto rows = tableRows();
  ASSERT_EQ(rows.size(), 5);
  // The rows match down to the loan number: 2024 is stored by now, yet Save accepts it a second
  // time.
  EXPECT_EQ(rows[4], rows[3]);
}

// Another desk stores the loan number after this screen's check found it
// free: Save asks again as it writes and refuses it as the check does.
TEST_F(ReviewTest, ANumberStoredElsewhereSinceTheCheckIsRefusedAsADuplicate) {
  desk->go(&desk->form7(), &desk->form6());
  Form6& r = desk->form6();
  r.Text1->setText("Neha");
  r.Text19->setText("2050");  // free
  ASSERT_TRUE(dialogs.shown().empty());
  // Writes straight to the database, so the screen still goes by its earlier finding that 2050 is
  // free.
  db.exec("insert into loan (Name, Loan_no) values ('Elsewhere', 2050)");
  r.Command1->click();
  EXPECT_EQ(dialogs.texts(), QStringList{"Duplicate Loan No."});
  EXPECT_EQ(db.rows("select Name from loan where Loan_no = 2050"), (QVector<QVariantList>{{"Elsewhere"}}));
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(r.focusWidget(), r.Text19);

  // The check's refusal is only advice: Save pressed again stores the case.
  dialogs.clear();
  r.Command1->click();
  EXPECT_TRUE(dialogs.shown().empty());
  // Three rows at the start, one from elsewhere and one from the second Save make five.
  EXPECT_EQ(db.count("loan"), 5);
  EXPECT_TRUE(desk->form7().isVisible());
}

TEST_F(ReviewTest, SaveWaitsForAnotherProgramsLockAndSaysWhenItOutlastsTheWait) {
  desk->go(&desk->form7(), &desk->form6());
  Form6& r = desk->form6();
  r.Text1->setText("Waited");
  {
    deskset::testing::HeldLock writer(db.path());
    bool busyWhileWaiting = false;
    // The timer can fire during the click only if Save keeps handling events while it waits. If
    // Save blocked, the lock would not be released from here and busyWhileWaiting would stay
    // false.
    QTimer::singleShot(50, [&] {
      busyWhileWaiting = QApplication::overrideCursor() != nullptr;
      writer.release();
    });
    r.Command1->click();
    EXPECT_TRUE(busyWhileWaiting);
  }
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(db.count("loan"), 4);

  desk->go(&desk->form7(), &desk->form6());
  // Shortens the wait for the lock. Nothing releases the writer during this click, so Save has to
  // run out of time.
  const deskset::testing::ShortLockWait wait;
  deskset::testing::HeldLock writer(db.path());
  r.Command1->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.startsWith("The case could not be saved: Another program is writing the database"))
      << dialogs.last()->text.toStdString();
  writer.release();
  // Still the count from the first half, so the timed-out save has added nothing.
  EXPECT_EQ(db.count("loan"), 4);
  EXPECT_TRUE(r.isVisible());
}

TEST_F(ReviewTest, RefusalsNameTheBoxAndWhy) {
  desk->go(&desk->form7(), &desk->form6());
  Form6& r = desk->form6();
  const struct {
    TextBox* box;
    QString text;
    const char* expected;
  } cases[] = {
      {r.Text1, QString(51, 'N'), "The case could not be saved: Name is longer than the table allows."},
      {r.Text4, "1e400", "The case could not be saved: Age is too large a number."},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    // Each case puts the old text back, so that the next refusal can come only from its own box.
    // The second value, 1e400, is beyond the range of a double, which ends near 1.8e308.
    const QString before = c.box->text();
    c.box->setText(c.text);
    r.Command1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{c.expected});
    c.box->setText(before);
  }
  EXPECT_EQ(db.count("loan"), 3);
}
