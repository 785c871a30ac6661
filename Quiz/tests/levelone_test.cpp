// Level one: the submit step, its pictures and messages, the picture click,
// the scores, and the countdown that runs across the question screens.
#include "quiz_fixture.h"

namespace quiz::testing {
namespace {

using deskset::testing::ShownBox;

// Every test starts on Form4 with the countdown running and no time used: SetUp enters a name,
// then clears the boxes that took, so the counts in the tests begin at none.
class LevelOneTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    toNameEntry();
    enterName(QStringLiteral("Asha"));
    dialogs.clear();
  }
};

// Plays ten questions per case, where option 0 means nothing is chosen and counts as wrong. A
// right answer brings five points and no box, a wrong one a box and no points: with only question
// 1 wrong that is 9 times 5, or 45, and one message. The 35 left in the score would make it 80 if
// question 1 did not set it.
TEST_F(LevelOneTest, ScoresOfWholeGames) {
  const std::vector<int> right = rightOptions(), wrong = wrongOptions();
  std::vector<int> firstOnly = wrong, allButFirst = right;
  firstOnly[0] = right[0];
  allButFirst[0] = wrong[0];
  const struct {
    const char* name;
    std::vector<int> options;
    int score;
    int messages;
  } cases[] = {
      {"all right", right, 50, 0},
      {"only question 1 right", firstOnly, 5, 9},
      {"only question 1 wrong", allButFirst, 45, 1},
      {"no option chosen", std::vector<int>(10, 0), 0, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program = std::make_unique<QuizProgram>(dialogs);
    // A score left by an earlier game never carries over.
    program->module1.LevelOneScore = 35;
    dialogs.clear();
    program->show(QStringLiteral("Form4"));
    playLevelOne(c.options);
    EXPECT_EQ(program->module1.LevelOneScore, c.score);
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form14"))->Label4->text(), QString::number(c.score));
    EXPECT_EQ(static_cast<int>(dialogs.shown().size()), c.messages);
  }
}

// Walks through the ten questions in one game, giving a wrong option, or none for question 1. Each
// wrong answer moves on by itself, so the cases must stay in question order.
TEST_F(LevelOneTest, AWrongAnswerNamesTheRightOptionBehindItsPicture) {
  const struct {
    int question;
    int option;
    const char* message;
  } cases[] = {
      {1, 0, "Sorry! Correct Answer Is Gangtok"},
      {2, 3, "Sorry! Correct Answer Is Calcutta"},
      {3, 1, "Sorry! Correct Answer Is Italy"},
      {4, 2, "Sorry! Correct Answer Is Vitamin A"},
      {5, 2, "Sorry! Correct Answer Is Sher Shah Suri"},
      {6, 2, "Sorry! Correct Answer Is Electrolysis"},
      {7, 3, "Sorry! Correct Answer Is 1853. From Bombay to Thana (now called Thane)."},
      {8, 1, "Sorry! Correct Answer Is Chittaranjan"},
      {9, 3, "Sorry! Correct Answer Is Bleaching powder or chloride of lime"},
      {10, 1, "Sorry! Correct Answer Is Lily"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form%1").arg(c.question + 3));
    dialogs.clear();
    bool pictureBehind = false;
    // Runs while the box is open, the only moment to see the picture behind it: afterwards the
    // screen is unloaded. The 126 by 139 size is kLevelOneWrong's, two pixels narrower than the
    // right-answer picture.
    dialogs.onShow([&](const ShownBox&) {
      pictureBehind = q->isVisible() && q->Image1->isVisible() &&
                      q->Image1->size() == QSize(126, 139) && q->Image1->hasPicture();
    });
    if (c.option) (c.option == 1 ? q->Option1 : c.option == 2 ? q->Option2 : q->Option3)->click();
    q->Command1->click();
    // Removed before pictureBehind goes out of scope, since the callback holds a reference to it.
    dialogs.onShow({});
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QLatin1String(c.message));
    EXPECT_EQ(dialogs.shown()[0].style, 48);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Answer"));
    EXPECT_TRUE(pictureBehind);
    // The next question follows at once, ready to answer.
    const QString next = c.question == 10 ? QStringLiteral("Form14") : QStringLiteral("Form%1").arg(c.question + 4);
    EXPECT_EQ(visible(), QStringList{next});
    // Null for Form14, which is no question, so the checks on readiness are skipped there.
    if (auto* n = qobject_cast<LevelOneQuestion*>(program->existing(next))) {
      EXPECT_TRUE(n->Option1->isEnabled() && n->Option2->isEnabled() && n->Option3->isEnabled());
      EXPECT_TRUE(n->Command1->isEnabled());
      EXPECT_FALSE(n->Image1->isVisible());
    }
  }
}

// Follows one right answer on Form4 through three states: picture hidden, picture shown with the
// controls locked, and the next screen. The score must stay at 5 throughout the locked state,
// whatever is clicked or pressed.
TEST_F(LevelOneTest, AfterARightAnswerOnlyThePictureLeadsOn) {
  auto* q = on<LevelOneQuestion>(QStringLiteral("Form4"));
  // Before an answer the picture area is hidden: a click there does nothing.
  EXPECT_FALSE(q->Image1->isVisible());
  QTest::mouseClick(q->client(), Qt::LeftButton, {}, q->Image1->geometry().center());
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form4")});
  q->Option1->click();
  QTest::mouseClick(q->Command1, Qt::LeftButton);
  EXPECT_TRUE(q->Image1->isVisible());
  EXPECT_TRUE(q->Image1->hasPicture());
  EXPECT_EQ(q->Image1->size(), QSize(128, 139));
  EXPECT_EQ(program->module1.LevelOneScore, 5);
  // Options and tick button are dead: nothing changes and no box comes up.
  for (QAbstractButton* b : {static_cast<QAbstractButton*>(q->Option2), static_cast<QAbstractButton*>(q->Option3),
                             static_cast<QAbstractButton*>(q->Command1)}) {
    EXPECT_FALSE(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // Down would choose Option2 if the group still took keys.
  QTest::keyClick(q, Qt::Key_Down);
  EXPECT_TRUE(q->Option1->isChecked());
  EXPECT_EQ(program->module1.LevelOneScore, 5);
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form4")});
  QTest::mouseClick(q->Image1, Qt::LeftButton);
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form5")});
}

// The two screens that differ are the rows with tickButtonFirst set. The right answer at the end
// of a pass brings up the screen the next pass looks for.
TEST_F(LevelOneTest, TheFocusStartsWhereTheTabOrderBegins) {
  // Form4 and Form7 start on the tick button, the others on Option1.
  const std::vector<int> right = rightOptions();
  for (int n = 1; n <= 10; ++n) {
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form%1").arg(n + 3));
    q->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(q));
    QWidget* expected = (n == 1 || n == 4) ? static_cast<QWidget*>(q->Command1) : q->Option1;
    EXPECT_EQ(q->focusWidget(), expected) << n;
    // The focus alone chooses nothing.
    EXPECT_FALSE(q->Option1->isChecked() || q->Option2->isChecked() || q->Option3->isChecked()) << n;
    answerLevelOne(n, right[n - 1]);
  }
}

// Question 2 from the keyboard: its second option is right, so the score goes from question 1's 5
// to 10 with no box.
TEST_F(LevelOneTest, TheKeyboardAnswersAQuestion) {
  answerLevelOne(1, 1);
  auto* q = on<LevelOneQuestion>(QStringLiteral("Form5"));
  q->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(q));
  ASSERT_EQ(QApplication::focusWidget(), q->Option1);
  // An arrow moves among the options, Space chooses, Tab leaves the group.
  QTest::keyClick(q->Option1, Qt::Key_Down);
  ASSERT_EQ(QApplication::focusWidget(), q->Option2);
  QTest::keyClick(q->Option2, Qt::Key_Space);
  EXPECT_TRUE(q->Option2->isChecked());
  QTest::keyClick(q->Option2, Qt::Key_Tab);
  ASSERT_EQ(QApplication::focusWidget(), q->Command1);
  QTest::keyClick(q->Command1, Qt::Key_Return);
  EXPECT_EQ(program->module1.LevelOneScore, 10);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The arrows choose as they move, as in every option group of the suite: a
// player who answers with them is told the answer they chose.
TEST_F(LevelOneTest, TheArrowsChooseTheOptionTheyMoveTo) {
  // Keys lead from the starting focus to the chosen option. Question 1: Tab reaches Option1, Down
  // goes to 2, Up back to 1. Question 5: three Downs go 1 to 2 to 3 and round to 1. Question 3's
  // Up lands on option 3, the one wrong answer.
  const struct {
    int question;
    std::vector<Qt::Key> keys;  // from where the focus starts
    int chosen;                 // 1 to 3
    bool right;
  } cases[] = {
      {1, {Qt::Key_Tab, Qt::Key_Down, Qt::Key_Up}, 1, true},  // the focus starts on the tick button
      {2, {Qt::Key_Down}, 2, true},
      {3, {Qt::Key_Up}, 3, false},  // round from the first to the last
      {4, {Qt::Key_Tab, Qt::Key_Right, Qt::Key_Right}, 3, true},
      {5, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 1, true},
  };
  int score = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form%1").arg(c.question + 3));
    ASSERT_TRUE(q);
    q->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(q));
    // The focus widget is read anew for each key, because the key before may have moved it.
    for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    QRadioButton* options[] = {q->Option1, q->Option2, q->Option3};
    EXPECT_EQ(QApplication::focusWidget(), options[c.chosen - 1]);
    EXPECT_TRUE(options[c.chosen - 1]->isChecked());
    dialogs.clear();
    for (int i = 0; i < 4 && QApplication::focusWidget() != q->Command1; ++i)
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(q->Command1, Qt::Key_Space);
    // A right answer waits for the picture to be pressed; a wrong one has moved on already when
    // its box closed.
    if (c.right) {
      score += 5;
      EXPECT_TRUE(dialogs.shown().empty());
      QTest::keyClick(q->Image1, Qt::Key_Return);
    } else {
      EXPECT_EQ(dialogs.texts().size(), 1);
    }
    EXPECT_EQ(program->module1.LevelOneScore, score);
  }
}

// One key per question: Return, Enter and Space press the picture, Tab and A leave the screen up.
TEST_F(LevelOneTest, AfterARightAnswerTheKeyboardGoesOnFromThePicture) {
  // Options and tick button are disabled then: without the picture taking
  // the focus a keyboard player would be stuck.
  const struct {
    Qt::Key key;
    bool leadsOn;
  } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Enter, true}, {Qt::Key_Space, true}, {Qt::Key_Tab, false},
               {Qt::Key_A, false}};
  const std::vector<int> right = rightOptions();
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    const int n = i + 1;
    SCOPED_TRACE(n);
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form%1").arg(n + 3));
    ASSERT_TRUE(q);
    q->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(q));
    QRadioButton* options[] = {q->Option1, q->Option2, q->Option3};
    options[right[n - 1] - 1]->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    q->Command1->setFocus();
    QTest::keyClick(q->Command1, Qt::Key_Return);
    ASSERT_FALSE(q->Command1->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), q->Image1);
    QTest::keyClick(QApplication::focusWidget(), cases[i].key);
    if (cases[i].leadsOn) {
      EXPECT_EQ(visible(), QStringList{QStringLiteral("Form%1").arg(n + 4)});
    } else {
      EXPECT_EQ(visible(), QStringList{q->objectName()});
      // Goes on by hand, so that the next case finds its question on view.
      QTest::keyClick(q->Image1, Qt::Key_Return);
    }
  }
  EXPECT_EQ(program->module1.LevelOneScore, 25);
  EXPECT_TRUE(dialogs.shown().empty());
}

// The limit is 300 ticks of one second, the 5 minutes named on Form2. After 299 seconds nothing
// has happened, and one more brings the box, ends the program and stops the countdown, whichever
// question is up: Form6 after two answers, Form13 after nine.
TEST_F(LevelOneTest, TheCountdownEndsTheProgramOnItsThreeHundredthTick) {
  const struct {
    int questionsDone;  // the screen showing when time runs out
  } cases[] = {{2}, {9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.questionsDone);
    program = std::make_unique<QuizProgram>(dialogs);
    // Replaced in place, with the new program already holding a reference to it, so that ended()
    // and the boxes of the earlier pass are gone.
    dialogs = deskset::testing::ScriptedDialogs(QStringLiteral("quiz"));
    program->show(QStringLiteral("Form4"));
    const QString showing = QStringLiteral("Form%1").arg(c.questionsDone + 4);
    std::vector<int> answers = rightOptions();
    answers.resize(c.questionsDone);
    playLevelOne(answers);
    ticks.advance(299 * 1000);
    EXPECT_FALSE(dialogs.ended());
    EXPECT_EQ(visible(), QStringList{showing});
    EXPECT_TRUE(dialogs.shown().empty());
    ticks.advance(1000);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Your time is over"));
    EXPECT_EQ(dialogs.shown()[0].style, 0);
    EXPECT_EQ(dialogs.shown()[0].title, QString());  // the program's title, "quiz"
    EXPECT_EQ(program->title(), QStringLiteral("quiz"));
    EXPECT_TRUE(dialogs.ended());
    EXPECT_FALSE(program->countdown().isRunning());
    EXPECT_EQ(program->existing(QStringLiteral("Form14")), nullptr);
  }
}

// Time passes inside the wrong-answer box: 295 seconds before it and 10 during it make 305, so
// tick 300 falls while it is open. The time-over box then opens on top, and when both are closed
// Command1_Click sees ended() and does not move on to Form5.
TEST_F(LevelOneTest, TicksGoOnWhileAnAnswerBoxIsOpen) {
  auto* q = on<LevelOneQuestion>(QStringLiteral("Form4"));
  ticks.advance(295 * 1000);
  // The wrong-answer message stays open for ten seconds.
  dialogs.onShow([&](const ShownBox& box) {
    // The time-over box has an empty title, so it does not advance the clock a second time.
    if (box.title == QStringLiteral("Answer")) ticks.advance(10 * 1000);
  });
  q->Option2->click();
  q->Command1->click();
  EXPECT_EQ(dialogs.texts(), (QStringList{QStringLiteral("Sorry! Correct Answer Is Gangtok"),
                                          QStringLiteral("Your time is over")}));
  EXPECT_TRUE(dialogs.ended());
  // Nothing of the ended game comes up after the box.
  EXPECT_EQ(program->existing(QStringLiteral("Form5")), nullptr);
  EXPECT_EQ(dialogs.shown().size(), 2u);
}

// Form14 must stop the countdown for good: 1000 further seconds, well over the limit, change
// nothing. The next game then runs out at 300 again, not at the 200 that the first left over.
TEST_F(LevelOneTest, TheResultScreenStopsTheCountdownForTheRestOfTheGame) {
  ticks.advance(100 * 1000);
  playLevelOne(rightOptions());
  on<ResultScreen>(QStringLiteral("Form14"));
  EXPECT_FALSE(program->countdown().isRunning());
  ticks.advance(1000 * 1000);
  EXPECT_FALSE(dialogs.ended());
  EXPECT_TRUE(dialogs.shown().empty());

  // The next game gets its full 300 ticks again.
  playLevelTwo({});
  dialogs.queueAnswer(deskset::AnswerYes);
  on<ResultScreen>(QStringLiteral("Form26"))->Command1->click();
  on<WelcomeScreen>(QStringLiteral("Form1"))->Command1->click();
  on<InstructionsScreen>(QStringLiteral("Form2"))->Command1->click();
  enterName(QStringLiteral("Again"));
  dialogs.clear();
  ticks.advance(299 * 1000);
  EXPECT_FALSE(dialogs.ended());
  ticks.advance(1000);
  EXPECT_TRUE(dialogs.ended());
}

// Both cases must behave alike: no picture, but a placeholder at the size from PictureSetting,
// clickable as usual and naming the file it lacks. The backslash path in kLevelOneRight comes out
// as project/correct.bmp under the working directory.
TEST_F(LevelOneTest, AMissingOrUnreadablePictureStillLeadsOn) {
  const struct {
    const char* name;
    bool unreadable;  // a file that is there but is no picture
  } cases[] = {{"missing", false}, {"unreadable", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    withPictures(false);
    if (c.unreadable) {
      QDir(work.path()).mkpath(QStringLiteral("project"));
      for (const char* f : {"project/correct.bmp", "project/incorrect.bmp"}) {
        QFile file(QDir(work.path()).filePath(QLatin1String(f)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Starts with a bitmap's two letters but has no valid header behind them, so the file
        // opens and the decoding fails.
        file.write("BM not really a bitmap");
      }
    }
    program = std::make_unique<QuizProgram>(dialogs);
    dialogs.clear();
    program->show(QStringLiteral("Form4"));
    auto* q = on<LevelOneQuestion>(QStringLiteral("Form4"));
    q->Option1->click();
    q->Command1->click();
    EXPECT_FALSE(q->Image1->hasPicture());
    EXPECT_TRUE(q->Image1->isVisible());
    EXPECT_EQ(q->Image1->size(), QSize(128, 139));
    EXPECT_EQ(q->Image1->missingFile(), QDir(work.path()).filePath(QStringLiteral("project/correct.bmp")));
    QTest::mouseClick(q->Image1, Qt::LeftButton);
    auto* next = on<LevelOneQuestion>(QStringLiteral("Form5"));
    next->Command1->click();  // wrong: the placeholder is behind the message
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Sorry! Correct Answer Is Calcutta")});
    on<LevelOneQuestion>(QStringLiteral("Form6"));
  }
}

}  // namespace
}  // namespace quiz::testing
