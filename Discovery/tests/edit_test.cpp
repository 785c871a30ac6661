// Add and Delete behind the password, the data binding, and closing.
#include <QTest>

#include "fixture.h"
#include "password.h"

using finder_card::testing::ControlTest;
using finder_card::testing::EmptyTableTest;
using finder_card::testing::OneRowTest;
using finder_card::testing::kPassword;
using deskset::testing::ShownBox;


// The entries differ in case, by a space before or after, by being cut short or by being empty, so
// the password has to match exactly. Step 5 is Add and step 6 is Delete, after the numbers of
// their buttons.
TEST_F(ControlTest, WrongPasswordsAddAndDeleteNothing) {
  const QString wrong[] = {"open sesame", "OPEN SESAME", "Open Sesame ", " Open Sesame", "Open", ""};
  click("Next");
  for (int step : {5, 6}) {
    for (const QString& typed : wrong) {
      dialogs.clear();
      step == 5 ? clickAdd(typed) : clickDelete(typed);
      // Exactly two boxes, the prompt and then the refusal; the order lets the test read them by
      // index.
      ASSERT_EQ(dialogs.shown().size(), 2u) << typed.toStdString();
      const ShownBox& prompt = dialogs.shown()[0];
      EXPECT_EQ(prompt.kind, ShownBox::Input);
      EXPECT_EQ(prompt.text, "Please enter the password");
      EXPECT_EQ(prompt.title, "Password");
      EXPECT_TRUE(prompt.secret);
      const ShownBox& refusal = dialogs.shown()[1];
      EXPECT_EQ(refusal.text, "Sorry you are not a valid user");
      EXPECT_EQ(refusal.style, 48);
      EXPECT_EQ(refusal.title, "Message");
      EXPECT_EQ(shown(), "B");
      EXPECT_EQ(box(2)->text(), "Beta");
      // One letter for each enabled move button, in the order First, Next, Previous, Last, with a
      // dash for a disabled one. On row B, in the middle, all four are on; the first row gives
      // "-N-L" and the last "F-P-".
      EXPECT_EQ(navigation(), "FNPL");
      EXPECT_EQ(storedNames(), QStringList({"A", "B", "C", "D"}));
    }
  }
}

TEST_F(ControlTest, CancelAtThePromptIsRefusedToo) {
  // The scripted prompt answers Cancel when nothing is queued.
  QTest::mouseClick(button(5), Qt::LeftButton);
  EXPECT_EQ(dialogs.last()->text, "Sorry you are not a valid user");
  QTest::mouseClick(button(6), Qt::LeftButton);
  EXPECT_EQ(dialogs.last()->text, "Sorry you are not a valid user");
  EXPECT_EQ(storedNames().size(), 4);
}

// An empty stored hash means that no password has been set. It must not match an empty entry, or
// anyone pressing Enter at the prompt could add and delete.
TEST_F(ControlTest, WithNoPasswordSetNothingIsAccepted) {
  deskset::setPasswordHash(UserControl1::settingsName(), QString());
  for (const QString& typed : {kPassword, QString()}) {
    clickAdd(typed);
    EXPECT_EQ(dialogs.last()->text, "Sorry you are not a valid user");
    clickDelete(typed);
    EXPECT_EQ(dialogs.last()->text, "Sorry you are not a valid user");
  }
  EXPECT_EQ(storedNames().size(), 4);
  EXPECT_EQ(shown(), "A");
}

TEST_F(ControlTest, AddClearsTheBoxesAndTypingThenFirstStoresTheRow) {
  click("Next");
  clickAdd(kPassword);
  // The one box is the password prompt; a second would be a refusal.
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(box(2)->text(), "");
  EXPECT_EQ(control->focusWidget(), box(1));
  EXPECT_EQ(navigation(), "FNPL");  // Add changes no button states
  EXPECT_EQ(storedNames().size(), 4);  // stored at the next move, not before
  type(1, "Ada Lovelace");
  type(2, "The first published algorithm");
  click("First");
  // First does two things here: it stores the typed row and then goes to A. The buttons therefore
  // show the first row's state, not that of the new row.
  EXPECT_EQ(shown(), "A");
  EXPECT_EQ(navigation(), "-N-L");
  // The table starts with rowids 1 to 4, and SQLite gives a new row the highest rowid plus one, so
  // the added row is 5.
  EXPECT_EQ(db.rows("select Name, Discovery from Discovery where rowid = 5"),
            QVector<QVariantList>({{"Ada Lovelace", "The first published algorithm"}}));
  click("Last");
  EXPECT_EQ(shown(), "Ada Lovelace");
  EXPECT_EQ(dialogs.shown().size(), 1u);
}

// A new row takes its place after D, wherever Add was pressed. Next and Last therefore stay on it,
// as it is now the last row; Previous goes to D, which has neighbours on both sides, so all four
// buttons are on; First goes to A. Whichever move is made, the row is stored first.
TEST_F(ControlTest, EachMoveStoresANewRowAndLandsByItsPlaceAtTheEnd) {
  const struct { const char* move; const char* shown; const char* navigation; } cases[] = {
      {"Next", "New", "F-P-"}, {"Last", "New", "F-P-"}, {"Previous", "D", "FNPL"}, {"First", "A", "-N-L"},
  };
  for (const auto& c : cases) {
    restart();
    click("Next");
    clickAdd(kPassword);
    type(1, "New");
    click(c.move);
    EXPECT_EQ(shown(), c.shown) << c.move;
    EXPECT_EQ(navigation(), c.navigation) << c.move;
    EXPECT_EQ(storedNames(), QStringList({"A", "B", "C", "D", "New"})) << c.move;
  }
}

TEST_F(ControlTest, AnUntouchedNewRowIsDropped) {
  click("Next");
  clickAdd(kPassword);
  click("Previous");
  // Add was pressed on B, and dropping the new row returns there before the move is made, so
  // Previous lands on A. Had the new row counted as the last one, D would show instead.
  EXPECT_EQ(shown(), "A");
  EXPECT_EQ(storedNames().size(), 4);
}

TEST_F(ControlTest, TypingIntoAShownRowIsStoredByTheNextMove) {
  click("Next");
  type(2, "Beta rays");
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(db.rows("select Name, Discovery from Discovery where rowid = 2"),
            QVector<QVariantList>({{"B", "Beta rays"}}));
  click("Previous");
  EXPECT_EQ(box(2)->text(), "Beta rays");
  // Emptying a box stores empty text; a row merely passed over is not written.
  type(1, "");
  click("Last");
  EXPECT_EQ(db.rows("select Name from Discovery where rowid = 2")[0][0].toString(), "");
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ControlTest, DeleteShowsTheFollowingRowOrTheNewLastRow) {
  // From B in the middle, C moves up into view. Deleting A shows B. Deleting D leaves nothing
  // after it, so the view falls back to C, which is then the last row.
  const struct { const char* moves; const char* shown; QStringList left; } cases[] = {
      {"Next", "C", {"A", "C", "D"}},       // a middle row
      {"", "B", {"B", "C", "D"}},           // the first row
      {"Last", "C", {"A", "B", "C"}},       // the last row
  };
  for (const auto& c : cases) {
    restart();
    // The moves are empty for the case that stays on the first row, where the control starts.
    click(c.moves);
    const QString before = navigation();
    clickDelete(kPassword);
    EXPECT_EQ(shown(), c.shown) << c.moves;
    EXPECT_EQ(storedNames(), c.left) << c.moves;
    EXPECT_EQ(navigation(), before) << c.moves;  // Delete changes no button states
  }
  // Every password was accepted; a refusal would begin with "Sorry".
  EXPECT_EQ(dialogs.texts().filter("Sorry").size(), 0);
}

// With no row left there is nothing to type into, move to or delete, so the boxes, the four moves
// and Delete are all disabled. Add must still work and enable the boxes again; otherwise the table
// could never be filled from the control.
TEST_F(OneRowTest, DeletingTheOnlyRowLeavesAnEmptySetWhereAddStillWorks) {
  clickDelete(kPassword);
  EXPECT_TRUE(storedNames().isEmpty());
  EXPECT_EQ(shown(), "");
  EXPECT_FALSE(box(1)->isEnabled());
  EXPECT_EQ(navigation(), "----");
  EXPECT_FALSE(button(6)->isEnabled());
  clickAdd(kPassword);
  EXPECT_TRUE(box(1)->isEnabled());
  EXPECT_EQ(control->focusWidget(), box(1));
  type(1, "Again");
  type(2, "Back");
  click("Next");
  EXPECT_EQ(storedNames(), QStringList{"Again"});
  EXPECT_EQ(shown(), "Again");
  // The new row is the only one, and Next leaves the buttons as on any last row.
  EXPECT_EQ(navigation(), "F-P-");
}

TEST_F(EmptyTableTest, AddOnAnEmptyTableBringsBackTheMovesThatStoreIt) {
  clickAdd(kPassword);
  // With rows present, Add leaves the move buttons as they are. Here all four would be off and the
  // typed row could not be stored by a move, so Add turns on Next and Last.
  EXPECT_EQ(navigation(), "-N-L");
  type(1, "First ever");
  click("Last");
  EXPECT_EQ(storedNames(), QStringList{"First ever"});
  EXPECT_EQ(shown(), "First ever");
}

// The typed text is given up along with the row: B, the row shown before Add, comes back, and the
// Next that follows must not store "Never mind" after all.
TEST_F(ControlTest, DeleteOfANewRowDropsItAndShowsTheRowBefore) {
  click("Next");
  clickAdd(kPassword);
  type(1, "Never mind");
  clickDelete(kPassword);
  EXPECT_EQ(shown(), "B");
  click("Next");
  EXPECT_EQ(storedNames(), QStringList({"A", "B", "C", "D"}));
}

TEST_F(ControlTest, AnEditAnotherUserOvertookIsToldAndKeptInTheBoxes) {
  // Two counters on the same table.
  deskset::testing::ScriptedDialogs otherBoxes;
  auto other = startControl(otherBoxes);
  // This control reads B before the other one changes it, so it still holds the old text when it
  // comes to store its own edit. With the order reversed there would be no conflict.
  click("Next");
  QTest::mouseClick(other->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  other->findChild<QLineEdit*>("Text2")->setText("Their text");
  // The second press of the other control's Next is what stores "Their text"; until then it is
  // only in that control's box.
  QTest::mouseClick(other->findChild<QPushButton*>("Command2"), Qt::LeftButton);
  ASSERT_TRUE(otherBoxes.shown().empty());

  type(2, "My text");
  click("Next");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.startsWith("Another user changed this row")) << dialogs.last()->text.toStdString();
  EXPECT_TRUE(dialogs.last()->text.contains("table \"Discovery\" of the ODBC data source \"" + source + "\""));
  EXPECT_EQ(dialogs.last()->style, 48);
  EXPECT_EQ(shown(), "B");  // the move was not made
  EXPECT_EQ(box(2)->text(), "My text");
  EXPECT_EQ(db.rows("select Discovery from Discovery where rowid = 2")[0][0].toString(), "Their text");
  // Moving again stores it over their change, now that it was seen.
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(db.rows("select Discovery from Discovery where rowid = 2")[0][0].toString(), "My text");
}

// The conflict is settled box by box: "Bee" was typed and stays, while the untouched second box
// takes the other user's text. The next move then writes both. Had the old "Beta" stayed in the
// box, storing the row would have undone their change unseen.
TEST_F(ControlTest, AnEditOvertakenInTheOtherBoxKeepsTheOtherUsersChange) {
  click("Next");
  db.exec("update Discovery set Discovery = 'Beta decay' where rowid = 2");
  type(1, "Bee");
  click("Next");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.startsWith("Another user changed this row"));
  EXPECT_EQ(shown(), "Bee");
  EXPECT_EQ(box(2)->text(), "Beta decay");  // their change, not the text first shown
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(db.rows("select Name, Discovery from Discovery where rowid = 2"),
            QVector<QVariantList>({{"Bee", "Beta decay"}}));
}

// The first move only reports the deletion and keeps the typed text in view. The second gives that
// text up and goes on to C, without putting the deleted row back.
TEST_F(ControlTest, AnEditOfARowAnotherUserDeletedIsToldThenTheMoveGoesOn) {
  click("Next");
  db.exec("delete from Discovery where rowid = 2");
  type(1, "Lost cause");
  click("Next");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.startsWith("Another user deleted this row"));
  EXPECT_EQ(shown(), "Lost cause");
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(storedNames(), QStringList({"A", "C", "D"}));
}

// Delete compares the stored row with the one shown, so nobody deletes a change they have not
// seen. After the refusal the box shows "Bee", the name now in the table.
TEST_F(ControlTest, DeleteOfARowAnotherUserChangedIsRefusedAndShowsItAsStored) {
  click("Next");
  db.exec("update Discovery set Name = 'Bee' where rowid = 2");
  clickDelete(kPassword);
  EXPECT_TRUE(dialogs.last()->text.contains("so it was not deleted"));
  EXPECT_EQ(shown(), "Bee");
  EXPECT_EQ(storedNames().size(), 4);
}

TEST_F(ControlTest, ClosingStoresATypedRowAndDropsAnUntouchedOne) {
  const struct { const char* name; bool add; QString typed; QStringList stored; } cases[] = {
      {"typed new row", true, "Closing time", {"A", "B", "C", "D", "Closing time"}},
      {"untouched new row", true, "", {"A", "B", "C", "D"}},
      {"typed edit", false, "Changed at close", {"Changed at close", "B", "C", "D"}},
  };
  for (const auto& c : cases) {
    restart();
    if (c.add) clickAdd(kPassword);
    // An empty text means that nothing is typed at all, which leaves the new row untouched.
    if (!c.typed.isEmpty()) type(1, c.typed);
    control->close();
    // Checked before the control is destroyed, so it must be the close that stores the row. The
    // same check after the reset would show a row written twice.
    EXPECT_EQ(storedNames(), c.stored) << c.name;
    // The control going away afterwards writes nothing more.
    control.reset();
    EXPECT_EQ(storedNames(), c.stored) << c.name;
  }
}

// Qt sends the close event to the window and not to the widgets inside it, so a control placed in
// a container has to learn of the close from its window. The fixture's own control goes first,
// which leaves only the placed one working on the table.
TEST_F(ControlTest, ClosingTheContainersWindowStoresTheTypedRow) {
  control.reset();
  QWidget window;
  auto* placed = new UserControl1(dialogs, &window);
  placed->setDataSource(source);
  window.show();
  dialogs.queueInput(kPassword);
  QTest::mouseClick(placed->findChild<QPushButton*>("Command5"), Qt::LeftButton);
  QTest::keyClicks(placed->findChild<QLineEdit*>("Text1"), "From the container");
  window.close();
  // The window still exists here, so the row was stored by the close and not by the control's
  // destruction.
  EXPECT_EQ(storedNames().last(), "From the container");
}

TEST_F(ControlTest, ClosingWithATypedRowThatCannotBeStoredAsksBeforeItIsLost) {
  // 51 characters are more than the Name column takes, so storing the row must fail and the close
  // has to ask.
  const QString tooLong(51, u'x');
  const struct { const char* name; bool add; int answer; QStringList stored; } cases[] = {
      {"new row, kept", true, deskset::AnswerNo, {"A", "B", "C", "D", "Short"}},
      {"new row, given up", true, deskset::AnswerYes, {"A", "B", "C", "D"}},
      {"edit, kept", false, deskset::AnswerNo, {"Short", "B", "C", "D"}},
      {"edit, given up", false, deskset::AnswerYes, {"A", "B", "C", "D"}},
  };
  for (const auto& c : cases) {
    restart();
    if (c.add) clickAdd(kPassword);
    type(1, tooLong);
    dialogs.clear();
    // Queued before the close, because the question is put and answered inside close().
    dialogs.queueAnswer(c.answer);
    const bool closed = control->close();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.name;
    const ShownBox& question = dialogs.shown()[0];
    EXPECT_TRUE(question.text.contains("Name is longer than the table allows.")) << question.text.toStdString();
    EXPECT_TRUE(question.text.endsWith("Close anyway and lose what you typed?")) << question.text.toStdString();
    EXPECT_EQ(question.style, deskset::StyleYesNoExclamation + 256) << c.name;  // No is the default
    EXPECT_EQ(closed, c.answer == deskset::AnswerYes) << c.name;
    // After No the control stays open with the long text still in the box. Once that is shortened,
    // the second close stores it without asking, so the count of boxes stays at one in all four
    // cases.
    if (!closed) {
      EXPECT_TRUE(control->isVisible()) << c.name;
      EXPECT_EQ(shown(), tooLong) << c.name;
      type(1, "Short");
      EXPECT_TRUE(control->close()) << c.name;
    }
    control.reset();
    EXPECT_EQ(dialogs.shown().size(), 1u) << c.name;  // nothing more when it goes away
    EXPECT_EQ(storedNames(), c.stored) << c.name;
  }
}

// Each close asks again while the typed row cannot be stored, until the user
// gives it up; a row another user changed is stored over their change by the
// next close, as the question says.
TEST_F(ControlTest, EveryCloseAsksAgainUntilTheTypedRowIsGivenUpOrStored) {
  const QString tooLong(51, u'x');
  // The cases differ in why the row can't be stored: the text is too long, the row is gone, or
  // another user changed it. Only the last has a second close that stores; the deleted row stays
  // deleted whatever is answered.
  const struct {
    const char* name;
    bool add;
    QString typed;
    const char* elsewhere;  // another user's step after the row was shown
    bool movedFirst;        // a move was refused before the closes
    bool secondCloseStores;
    QStringList stored;
  } cases[] = {
      {"new row too long", true, tooLong, "", false, false, {"A", "B", "C", "D"}},
      {"edit too long", false, tooLong, "", false, false, {"A", "B", "C", "D"}},
      {"edit of a row another user deleted", false, "Mine", "delete from Discovery where rowid = 1", false, false,
       {"B", "C", "D"}},
      {"edit of a row another user deleted, told at a move", false, "Mine", "delete from Discovery where rowid = 1",
       true, false, {"B", "C", "D"}},
      {"edit of a row another user changed", false, "Mine", "update Discovery set Discovery = 'Theirs' where rowid = 1",
       false, true, {"Mine", "B", "C", "D"}},
  };
  // Takes the number of questions expected since the boxes were last cleared, not just the one
  // from this close. A failed ASSERT leaves only the lambda, and the case goes on.
  const auto refusedClose = [&](size_t questions) {
    dialogs.queueAnswer(deskset::AnswerNo);
    EXPECT_FALSE(control->close());
    ASSERT_EQ(dialogs.shown().size(), questions);
    EXPECT_TRUE(dialogs.last()->text.endsWith("Close anyway and lose what you typed?"));
    EXPECT_TRUE(control->isVisible());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.add) clickAdd(kPassword);
    type(1, c.typed);
    // Run after the typing, so the control already holds the row as it was. An empty string means
    // that nobody else touches the table.
    if (*c.elsewhere) db.exec(c.elsewhere);
    if (c.movedFirst) {
      click("Next");
      // A refused move has already told the user about the deleted row. That must not count as the
      // question at closing: the closes below still have to ask.
      ASSERT_TRUE(dialogs.last()->text.contains("It stays in the boxes until you move on"));
    }
    dialogs.clear();
    refusedClose(1);
    if (c.secondCloseStores) {
      EXPECT_TRUE(dialogs.last()->text.contains("Closing again stores it over their change."));
      EXPECT_TRUE(control->close());
      EXPECT_EQ(dialogs.shown().size(), 1u);
    } else {
      refusedClose(2);
      EXPECT_EQ(shown(), c.typed);
      dialogs.queueAnswer(deskset::AnswerYes);
      EXPECT_TRUE(control->close());
      // Two closes answered No and one answered Yes make three questions. In the other branch
      // there is one question, and the second close stores the row without asking again.
      EXPECT_EQ(dialogs.shown().size(), 3u);
    }
    const size_t asked = dialogs.shown().size();
    control.reset();
    EXPECT_EQ(dialogs.shown().size(), asked);  // nothing more when it goes away
    EXPECT_EQ(storedNames(), c.stored);
  }
}

// The placed control must be able to stop its container from closing; otherwise the window would
// vanish along with text that was never stored.
TEST_F(ControlTest, TheContainersWindowStaysOpenWhileTheTypedRowCannotBeStored) {
  control.reset();
  QWidget window;
  auto* placed = new UserControl1(dialogs, &window);
  placed->setDataSource(source);
  window.show();
  auto* name = placed->findChild<QLineEdit*>("Text1");
  // Text set by the program counts as typed here, so the row has to be stored at the close just as
  // after key presses.
  name->setText(QString(51, u'x'));
  dialogs.queueAnswer(deskset::AnswerNo);
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(name->text(), QString(51, u'x'));
  name->setText("Kept");
  EXPECT_TRUE(window.close());
  EXPECT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(storedNames().first(), "Kept");
}

// A conflict is found by comparing the stored row with the one shown. If the accented, Cyrillic or
// symbol characters changed on their way to the database or back, the two would differ and the
// control would report another user who does not exist.
TEST_F(ControlTest, TextBeyondAsciiIsShownAndWrittenBackWithoutAFalseConflict) {
  const QString name = QString::fromUtf8("Marie Skłodowska-Curie");
  const QString found = QString::fromUtf8("Polonium (Po) — named for Poland, 1898 ✓");
  db.exec("update Discovery set Name = ?, Discovery = ? where rowid = 2", {name, found});
  // A new control is started after the update, so it reads the new text instead of the row loaded
  // by the fixture.
  control = startControl(dialogs);
  click("Next");
  EXPECT_EQ(shown(), name);
  EXPECT_EQ(box(2)->text(), found);
  type(2, found + QString::fromUtf8(" · radium"));
  // Next stores the first edit and Previous comes back to the row. The second edit is thus checked
  // against text this control wrote itself, where the lines above tested text written by the
  // database call.
  click("Next,Previous");
  type(1, QString::fromUtf8("Мария Склодовская"));
  click("First");
  // No box at all means that neither of the two saves was taken for a conflict; if one was, its
  // text is printed.
  EXPECT_TRUE(dialogs.shown().empty()) << dialogs.texts().join("|").toStdString();
  EXPECT_EQ(db.rows("select Name, Discovery from Discovery where rowid = 2"),
            QVector<QVariantList>({{QString::fromUtf8("Мария Склодовская"), found + QString::fromUtf8(" · radium")}}));
}
