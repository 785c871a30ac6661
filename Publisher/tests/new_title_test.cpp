// The new-title form: the duplicate check, Add Details and Return.
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "fixture.h"

namespace publisher::testing {
namespace {

// Drives the new-title form over a table holding B101 and C201, and reads the results back from
// the form, the scripted dialogs and the database. SetUp reaches the form as a user would, through
// Start and New Record, makes its window active so that focus changes are real, then clears the
// dialog log so that a test sees just the boxes it causes itself. Tests fill the seven boxes,
// leave the code box or press a button, and compare texts, boxes and stored rows.
class NewTitleTest : public DeskTest {
 protected:
  void SetUp() override {
    DeskTest::SetUp();
    addTitle("B101", {1000, 120, 640, 360, 76800});
    addTitle("C201", {750, 150, 0, 750, 0});
    start();
    form2.NRecord->trigger();
    makeActive(form3);
    dialogs.clear();
  }
  void fill(const QStringList& texts) {
    QLineEdit* boxes[] = {form3.Text1, form3.Text2, form3.Text3, form3.Text4,
                          form3.Text5, form3.Text6, form3.Text7};
    // Fills from the left: a shorter list leaves the remaining boxes as they were, and more than
    // seven texts would run past the array. setText moves no focus, so filling alone is not
    // leaving the code box.
    for (int i = 0; i < texts.size(); ++i) boxes[i]->setText(texts[i]);
  }
  QStringList texts() const {
    return {form3.Text1->text(), form3.Text2->text(), form3.Text3->text(), form3.Text4->text(),
            form3.Text5->text(), form3.Text6->text(), form3.Text7->text()};
  }
  // The stored row of a code, all ten columns as text.
  QStringList stored(const QString& code) const {
    QStringList out;
    const auto rows = db.rows("select * from publisher where code = ?", {code});
    // No row and several rows both give an empty list, so a size of 10 tells that the code is
    // stored exactly once.
    if (rows.size() == 1)
      for (const QVariant& v : rows[0]) out << v.toString();
    return out;
  }
  // One acceptable title in box order; tests change single entries of it.
  const QStringList kTitle{"N500", "Meera Joshi", "5 Lake Road, Nashik", "Quiet Hills", "2004-06-01",
                           "120", "45"};
};

TEST_F(NewTitleTest, CodeBoxHasTheFocusWhenFirstShownAndTabsInOrder) {
  EXPECT_TRUE(form3.Text1->hasFocus());
  // Nine Tabs go once round the form and end in the code box again. That box is empty here, so
  // leaving it raises no duplicate.
  QWidget* order[] = {form3.Text2, form3.Text3, form3.Text4, form3.Text5, form3.Text6,
                      form3.Text7, form3.Command1, form3.Command2, form3.Text1};
  for (QWidget* next : order) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next) << next->objectName().toStdString();
  }
}

TEST_F(NewTitleTest, LeavingTheCodeBoxChecksForDuplicates) {
  // A refusal leaves one blank in the code box. With a row stored under that code, the blank
  // counts as a duplicate like any other code.
  addTitle(" ", {1, 1, 0, 1, 0});
  // B10 and b101 are free although B101 exists: the match is on the whole code and on its case. An
  // empty code is no duplicate either.
  const struct {
    const char* code;
    bool duplicate;
  } cases[] = {
      {"B101", true}, {"C201", true}, {" ", true}, {"N500", false},
      {"", false},    {"B10", false}, {"b101", false},
  };
  const std::function<void()> leaves[] = {
      [&] { QTest::keyClick(form3.Text1, Qt::Key_Tab); },
      [&] { form3.Text4->setFocus(Qt::MouseFocusReason); },
      [&] { QTest::keyClick(form3.Text1, Qt::Key_Backtab); },
  };
  for (const auto& leave : leaves) {
    for (const auto& c : cases) {
      dialogs.clear();
      form3.Text1->setFocus();
      form3.Text1->setText(c.code);
      leave();
      if (c.duplicate) {
        EXPECT_EQ(boxes(), QStringList{"Duplicate|48|Duplicate"}) << c.code;
        // The refused code is replaced by one blank and the focus comes back, whichever way the
        // box was left.
        EXPECT_EQ(form3.Text1->text(), " ");
        EXPECT_TRUE(form3.Text1->hasFocus());
      } else {
        EXPECT_TRUE(boxes().isEmpty()) << c.code;
        EXPECT_EQ(form3.Text1->text(), c.code);
        // Text2 is expected even when the focus was sent to Text4 or backwards: passing the check
        // puts it on the author box.
        EXPECT_TRUE(form3.Text2->hasFocus()) << c.code;
      }
    }
  }
}

TEST_F(NewTitleTest, AnotherWindowTakingTheFocusIsNoLeaving) {
  form3.Text1->setText("B101");
  QWidget other;
  // The code box loses the focus here just because another window becomes active. B101 would be
  // refused if that counted as leaving.
  makeActive(other);
  makeActive(form3);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(form3.Text1->text(), "B101");
}

TEST_F(NewTitleTest, DuplicateCheckThatCannotReadTheTableLeavesEverythingAsItIs) {
  // Without the table the check's query fails. Unlike a duplicate, that keeps the typed code and
  // lets the focus stay where it went.
  db.exec("drop table publisher");
  form3.Text1->setText("B101");
  form3.Text3->setFocus(Qt::MouseFocusReason);
  EXPECT_EQ(boxes(), QStringList{"Error Occurred!|64|Error"});
  EXPECT_EQ(form3.Text1->text(), "B101");
  EXPECT_TRUE(form3.Text3->hasFocus());
}

TEST_F(NewTitleTest, AddDetailsStoresTheTitleWithNothingSoldAndEmptiesTheBoxes) {
  fill(kTitle);
  form3.Command1->click();
  // After the seven typed values come the counts of a new title: 0 sold, 120 in stock, equal to
  // the copies printed, and a sale value of 0.
  EXPECT_EQ(stored("N500"), QStringList({"N500", "Meera Joshi", "5 Lake Road, Nashik", "Quiet Hills",
                                         "2004-06-01", "120", "45", "0", "120", "0"}));
  // Seven null strings, which compare equal to emptied boxes.
  EXPECT_EQ(texts(), QStringList(7));
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(gridCodes(), allCodes().mid(0, 2));  // the register waits for Return
  form3.Command2->click();
  EXPECT_FALSE(form3.isVisible());
  EXPECT_TRUE(form2.isVisible());
  EXPECT_EQ(gridCodes(), QStringList({"B101", "C201", "N500"}));
}

TEST_F(NewTitleTest, CopiesAndPriceRoundHalfToEven) {
  // Halves go to the even neighbour: 45.5 becomes 46 but 44.5 becomes 44, and 120.5 copies become
  // 120. Blanks around a number and exponents are accepted, and both ends of the 16-bit range,
  // -32768 and 32767, can be stored.
  const struct {
    const char* copies;
    const char* price;
    const char* storedCopies;
    const char* storedPrice;
  } cases[] = {
      {"120", "45.5", "120", "46"}, {"120", "44.5", "120", "44"}, {" 120.5 ", "45.4", "120", "45"},
      {"-32768", "32767", "-32768", "32767"}, {"1e2", "0", "100", "0"},
  };
  int n = 0;
  for (const auto& c : cases) {
    // A fresh code per case, R1, R2 and so on, keeps the adds from being refused as duplicates and
    // lets stored() find one row.
    const QString code = QString("R%1").arg(++n);
    fill({code, "A", "B", "C", "2004-06-01", c.copies, c.price});
    form3.Command1->click();
    const QStringList row = stored(code);
    // Stops here on a missing row, because the indexing below would run past an empty list.
    ASSERT_EQ(row.size(), 10) << c.copies << " " << c.price;
    EXPECT_EQ(row[5], c.storedCopies);
    EXPECT_EQ(row[6], c.storedPrice);
    // In stock starts as the rounded copies, not as the typed text.
    EXPECT_EQ(row[8], c.storedCopies);
    EXPECT_EQ(row[9], "0");
  }
  EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(NewTitleTest, DatesAreReadInTheShortFormatOrAsIso) {
  // 5/12 in the American locale and 12/05 in the British one are both 12 May. Two-digit years fall
  // on either side of a pivot: 01 is read as 2001, 45 as 1945. Days that do not exist are refused
  // in both formats, and an invalid QDate stands for no result.
  const struct {
    QLocale locale;
    const char* typed;
    QDate date;
  } cases[] = {
      {QLocale(QLocale::English, QLocale::UnitedStates), "5/12/01", QDate(2001, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedStates), "5/12/1998", QDate(1998, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedStates), "5/12/45", QDate(1945, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedStates), " 2001-05-12 ", QDate(2001, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "12/05/2001", QDate(2001, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "2001-05-12", QDate(2001, 5, 12)},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "31/02/2001", QDate()},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "2001-02-30", QDate()},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "yesterday", QDate()},
      {QLocale(QLocale::English, QLocale::UnitedKingdom), "", QDate()},
  };
  // A default-constructed QLocale is a copy of the current default, kept to be put back at the
  // end.
  const QLocale before;
  for (const auto& c : cases) {
    QLocale::setDefault(c.locale);
    EXPECT_EQ(publicationDate(c.typed).value_or(QDate()), c.date) << c.typed;
  }
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  // The locale decides how the date is read, not how it is stored: 12/05/2001 goes into the table
  // as 2001-05-12.
  fill({"D1", "A", "B", "C", "12/05/2001", "1", "1"});
  form3.Command1->click();
  EXPECT_EQ(stored("D1").value(4), "2001-05-12");
  // The default locale belongs to the whole process, so later tests would read dates by it. An
  // ASSERT added above would return early and skip this line.
  QLocale::setDefault(before);
}

TEST_F(NewTitleTest, AFailedConversionOrRefusedValueNamesTheBoxAndStoresNothing) {
  // The figures lie just outside what is taken: 32768 is one above the 16-bit maximum, and
  // -32768.6 rounds to -32769, one below the minimum. Texts of 51 characters are refused for code,
  // author and book name, and 256 for the address.
  const struct {
    int box;  // 0-based
    QString text;
    const char* label;
  } cases[] = {
      {4, "", "Dt. of Publication"},    {4, "soon", "Dt. of Publication"}, {4, "2001-02-30", "Dt. of Publication"},
      {5, "", "Qty Printed"},           {5, "12abc", "Qty Printed"},       {5, "32768", "Qty Printed"},
      {6, "", "Price"},                 {6, "free", "Price"},              {6, "-32768.6", "Price"},
      {0, QString(51, 'C'), "Code"},    {1, QString(51, 'a'), "Author Name"},
      {2, QString(256, 'x'), "Address"}, {3, QString(51, 'b'), "Book Name"},
  };
  QLineEdit* boxList[] = {form3.Text1, form3.Text2, form3.Text3, form3.Text4,
                          form3.Text5, form3.Text6, form3.Text7};
  for (const auto& c : cases) {
    dialogs.clear();
    QStringList typed = kTitle;
    // One box at a time is spoiled and the other six stay acceptable, so the box named in the
    // message can only be this one.
    typed[c.box] = c.text;
    fill(typed);
    form3.Command1->setFocus();
    form3.Command1->click();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.label;
    EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QString(c.label) + ":")) << dialogs.shown()[0].text.toStdString();
    EXPECT_EQ(dialogs.shown()[0].style, StyleOkExclamation);
    // Just the two titles from SetUp remain, so the refused row was not stored even in part.
    EXPECT_EQ(db.count("publisher"), 2) << c.label;
    EXPECT_EQ(texts(), typed);
    EXPECT_TRUE(boxList[c.box]->hasFocus()) << c.label;
  }
}

TEST_F(NewTitleTest, AClickWhoseFocusChangeWasRefusedDoesNotRun) {
  // Command1 answers to Alt+A and Command2 to Alt+R; both ways of pressing move the focus off the
  // code box before the click would run.
  const std::pair<QPushButton*, Qt::Key> buttons[] = {{form3.Command1, Qt::Key_A}, {form3.Command2, Qt::Key_R}};
  for (const auto& [button, accessKey] : buttons) {
    // by the mouse, and by the button's access key
    const std::function<void()> presses[] = {
        [&] { QTest::mouseClick(button, Qt::LeftButton); },
        [&, key = accessKey] { QTest::keyClick(form3.Text1, key, Qt::AltModifier); },
    };
    for (const auto& press : presses) {
      dialogs.clear();
      fill(kTitle);
      form3.Text1->setText("B101");
      form3.Text1->setFocus();
      press();
      EXPECT_EQ(boxes(), QStringList{"Duplicate|48|Duplicate"});
      // A Return that ran would have hidden the form, and an add that ran would have changed the
      // row count or emptied the boxes. These checks therefore serve for both buttons.
      EXPECT_TRUE(form3.isVisible());
      EXPECT_EQ(db.count("publisher"), 2);
      EXPECT_EQ(form3.Text2->text(), kTitle[1]);
      EXPECT_TRUE(form3.Text1->hasFocus());
      EXPECT_FALSE(button->isDown());
    }
  }
}

// On screen the "Duplicate" box is modal and takes the mouse release, so the
// press that moved the focus is all the button gets.
TEST_F(NewTitleTest, ARefusedPressLeavesTheButtonUpAndTheNextAccessKeyChecksAgain) {
  // What shows that a button's action ran: a row stored under the one-blank code, or the form
  // hidden.
  const struct {
    QPushButton* button;
    std::function<bool()> ran;
  } cases[] = {
      {form3.Command1, [&] { return stored(" ").size() == 10; }},
      {form3.Command2, [&] { return !form3.isVisible(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button->objectName().toStdString());
    // The blank code must be free at the start of a case, or the second press would be refused as
    // well.
    db.exec("delete from publisher where code = ' '");
    makeActive(form3);
    dialogs.clear();
    fill(kTitle);
    form3.Text1->setText("B101");
    form3.Text1->setFocus();
    // Press without release: the focus change and its refusal happen here, while the button has
    // not yet been clicked.
    QTest::mousePress(c.button, Qt::LeftButton);
    EXPECT_EQ(boxes(), QStringList{"Duplicate|48|Duplicate"});
    EXPECT_FALSE(c.button->isDown());
    ASSERT_TRUE(form3.Text1->hasFocus());
    ASSERT_EQ(form3.Text1->text(), " ");
    // The box now holds one blank, which no row uses, so this time the check passes and the action
    // runs.
    c.button->click();  // its access key
    EXPECT_TRUE(c.ran());
    // Balances the press above, so that the next case starts with the mouse button up.
    QTest::mouseRelease(c.button, Qt::LeftButton);
  }
}

TEST_F(NewTitleTest, AClickWhoseFocusChangePassedTheCheckRuns) {
  fill(kTitle);
  form3.Text1->setFocus();
  // The press takes the focus from the code box, the check finds N500 free, and the same click
  // goes on to store it.
  QTest::mouseClick(form3.Command1, Qt::LeftButton);
  EXPECT_TRUE(boxes().isEmpty());
  EXPECT_EQ(stored("N500").size(), 10);
  // After a refusal, the one-blank code is checked again on the next click.
  form3.Text1->setFocus();
  form3.Text1->setText("B101");
  QTest::keyClick(form3.Text1, Qt::Key_Tab);
  ASSERT_EQ(form3.Text1->text(), " ");
  fill({" ", "A", "B", "C", "2004-06-01", "1", "1"});
  form3.Command1->click();
  EXPECT_EQ(stored(" ").value(0), " ");
}

TEST_F(NewTitleTest, ReturnWithoutAddingReloadsAndTheFormKeepsItsTexts) {
  // Narrows the register to B101 first, so that the three codes after Return can only come from a
  // reload.
  dialogs.queueInput("B101");
  form2.Code->trigger();
  db.exec("insert into publisher (code) values ('ELSEWHERE')");
  // Sets just the first two boxes; the empty code gives the check nothing to refuse.
  fill({"", "half typed"});
  form3.Command2->click();
  EXPECT_TRUE(form2.isVisible());
  EXPECT_EQ(gridCodes(), QStringList({"B101", "C201", "ELSEWHERE"}));
  form2.NRecord->trigger();
  EXPECT_TRUE(form3.isVisible());
  EXPECT_EQ(form3.Text2->text(), "half typed");
}

}  // namespace
}  // namespace publisher::testing

namespace publisher::testing {
namespace {

// Another desk adds the code after this form's check found it free: Add
// Details asks again as it writes, and refuses it as the check would.
TEST_F(NewTitleTest, ACodeAddedElsewhereSinceTheCheckIsRefusedAsADuplicate) {
  fill(kTitle);
  form3.Text1->setFocus();
  form3.Text2->setFocus();  // leaving the code box: the check finds N500 free
  ASSERT_TRUE(boxes().isEmpty());
  // Written straight to the table, so the form still holds N500 as found free.
  addTitle("N500", {1, 1, 0, 1, 0}, "Another Desk");
  form3.Command1->click();
  EXPECT_EQ(boxes(), QStringList{"Duplicate|48|Duplicate"});
  // One row with the other desk's author: the refused add neither stored a second row nor
  // overwrote the first.
  EXPECT_EQ(db.rows("select Author_name from publisher where code = 'N500'"),
            (QVector<QVariantList>{{"Another Desk"}}));
  EXPECT_EQ(form3.Text1->text(), " ");
  EXPECT_TRUE(form3.Text1->hasFocus());
}

}  // namespace
}  // namespace publisher::testing
