// Level two: the question asked before its screen shows, the exact
// comparison, the feedback lines and pictures, and the scores.
#include "quiz_fixture.h"

namespace quiz::testing {
namespace {

using deskset::testing::ShownBox;

// Each test starts on Form15 with a finished, all-wrong level one behind it. The boxes recorded up
// to then are cleared, so the counts of shown() below cover level two alone.
class LevelTwoTest : public QuizTest {
 protected:
  void SetUp() override {
    QuizTest::SetUp();
    toNameEntry();
    enterName(QStringLiteral("Asha"));
    playLevelOne(wrongOptions());
    on<ResultScreen>(QStringLiteral("Form14"))->Command1->click();
    dialogs.clear();
  }
  // Starts level two with question 1 answered, and goes to question n.
  LevelTwoQuestion* question(int n, const QString& typed) {
    // Each question takes the next queued text, so the n - 1 empty ones stand for Cancel and typed
    // reaches question n. With n = 2, the click on Form15 uses up the empty text and the click on
    // Form16 uses up typed before Form17 shows. Form15 must be the one screen on view when this is
    // called.
    for (int i = 1; i < n; ++i) dialogs.queueInput(QString());
    dialogs.queueInput(typed);
    on<InstructionsScreen>(QStringLiteral("Form15"))->Command1->click();
    for (int i = 1; i < n; ++i) on<LevelTwoQuestion>(QStringLiteral("Form%1").arg(i + 15))->Command1->click();
    return on<LevelTwoQuestion>(QStringLiteral("Form%1").arg(n + 15));
  }
};

// The tick buttons of two questions stand at one place: a double-click on
// one answers it and shows the next, whose tick the second click must not
// press, or the player would pass a question unseen.
TEST_F(LevelTwoTest, ADoubleClickOnTheTickGoesOnOnce) {
  LevelTwoQuestion* first = question(1, QStringLiteral("ALLAN OCTAVIAN HUME"));
  // Two right answers make 10 points. The third is queued so that a second click getting through
  // would show up as a third box and 15 points.
  dialogs.queueInput(QStringLiteral("TAKKA"));
  dialogs.queueInput(QStringLiteral("R.K. NARAYAN"));
  deskset::testing::doubleClick(first->Command1, [&] { on<LevelTwoQuestion>(QStringLiteral("Form17")); });
  auto* second = on<LevelTwoQuestion>(QStringLiteral("Form17"));
  ASSERT_TRUE(second);
  EXPECT_EQ(program->module1.LevelTwoScore, 10);
  EXPECT_EQ(dialogs.shown().size(), 2u);  // the first two questions, not the third
  // Its own click goes on.
  QTest::mouseClick(second->Command1, Qt::LeftButton);
  // The returned screen is not needed: on() itself expects Form18 to be the one screen on view.
  on<LevelTwoQuestion>(QStringLiteral("Form18"));
}

// Case and outer blanks both count, so "takka" and "TAKKA " are as wrong as an empty answer.
TEST_F(LevelTwoTest, OnlyTheExactAnswerIsRight) {
  const struct {
    const char* typed;
    bool right;
  } cases[] = {
      {"TAKKA", true}, {"takka", false}, {"Takka", false}, {" TAKKA", false}, {"TAKKA ", false}, {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // Level two begins afresh each time from its instructions.
    program->unload(QStringLiteral("Form17"));
    // Form17 is still up from the round before, and on() accepts a single visible screen, so it is
    // unloaded before Form15 is shown again.
    program->show(QStringLiteral("Form15"));
    program->module1.LevelTwoScore = 0;
    dialogs.clear();
    // Question 1 is cancelled on the way and scores nothing, so the 5 points below can come from
    // question 2 alone.
    LevelTwoQuestion* q = question(2, QString::fromLatin1(c.typed));
    EXPECT_EQ(q->Label1->text(), c.right ? QStringLiteral("Congratulation! Correct Answer - move forward")
                                         : QStringLiteral("Sorry ! Incorrect, Answer is TAKKA"));
    EXPECT_EQ(program->module1.LevelTwoScore, c.right ? 5 : 0);
    EXPECT_TRUE(q->Image1->hasPicture());
    EXPECT_EQ(q->Image1->size(), QSize(103, 152));
    EXPECT_TRUE(q->Command1->isEnabled());
  }
}

TEST_F(LevelTwoTest, TheQuestionIsAskedBeforeItsScreenShows) {
  QStringList onView;
  // Notes whichever screens are up at the moment a box asks. The list stays empty only if the
  // screen being left is already gone and the next one is not yet up.
  dialogs.onShow([&](const ShownBox&) { onView << visible(); });
  for (const QString& a : rightAnswers()) dialogs.queueInput(a);
  on<InstructionsScreen>(QStringLiteral("Form15"))->Command1->click();
  // The click on Form15 asks question 1 and those on Form16 to Form24 ask questions 2 to 10. The
  // one on Form25 asks nothing and leads to the result, which makes ten boxes in all.
  for (int n = 16; n <= 25; ++n) on<LevelTwoQuestion>(QStringLiteral("Form%1").arg(n))->Command1->click();
  EXPECT_TRUE(onView.isEmpty()) << onView.join(u',').toStdString();
  ASSERT_EQ(dialogs.shown().size(), 10u);
  for (const ShownBox& box : dialogs.shown()) {
    EXPECT_EQ(box.kind, ShownBox::Input);
    EXPECT_EQ(box.title, QStringLiteral("Question"));
  }
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Who was the founder of Indian National Congress?"));
  EXPECT_EQ(dialogs.shown()[7].text,
            QStringLiteral("In which play of William Shakespeare is the ghost of a king seen on the ramparts of a castle?"));
  EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form26"))->Label4->text(), QStringLiteral("50"));
}

// The wrong-answer texts differ between the questions, "Sorry!" against "Sorry !", and so does the
// alignment, so each is compared as it stands.
TEST_F(LevelTwoTest, FeedbackOfTheFirstTwoQuestions) {
  const struct {
    int question;
    const char* typed;
    const char* feedback;
    Qt::Alignment alignment;
    int score;
  } cases[] = {
      {1, "ALLAN OCTAVIAN HUME", "Congratulation! Correct Answer - move forward", Qt::AlignHCenter, 5},
      {1, "Allan Octavian Hume", "Sorry! Incorrect, Answer is ALLAN OCTAVIAN HUME", Qt::AlignHCenter, 0},
      {2, "", "Sorry ! Incorrect, Answer is TAKKA", Qt::AlignLeft, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    program->unload(QStringLiteral("Form16"));
    program->unload(QStringLiteral("Form17"));
    program->show(QStringLiteral("Form15"));
    program->module1.LevelTwoScore = 35;  // an earlier game's
    LevelTwoQuestion* q = question(c.question, QString::fromLatin1(c.typed));
    EXPECT_EQ(q->Label1->text(), QLatin1String(c.feedback));
    // alignment() may carry a vertical flag as well, so the horizontal one is tested by mask, not
    // by equality.
    EXPECT_TRUE(q->Label1->alignment() & c.alignment);
    // Question 1 sets the score instead of adding to it: from 35, a right answer must leave 5, not
    // 40, and a wrong one 0.
    if (c.question == 1) {
      EXPECT_EQ(program->module1.LevelTwoScore, c.score);
    }
  }
}

// Every right answer is worth 5 points, so nine of them make 45.
TEST_F(LevelTwoTest, ScoresOfWholeLevels) {
  QStringList firstOnly(10, QStringLiteral("x"));
  firstOnly[0] = rightAnswers()[0];
  QStringList allButFirst = rightAnswers();
  allButFirst[0] = QString();
  const struct {
    const char* name;
    QStringList answers;
    const char* score;
  } cases[] = {
      {"all right", rightAnswers(), "50"},
      {"only question 1 right", firstOnly, "5"},
      {"only question 1 wrong", allButFirst, "45"},
      {"all cancelled", QStringList(10, QString()), "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    program->unload(QStringLiteral("Form26"));
    program->show(QStringLiteral("Form15"));
    // A leftover score must not leak into the new level, even when question 1 is wrong: "only
    // question 1 wrong" would then end at 80 instead of 45.
    program->module1.LevelTwoScore = 35;
    for (const QString& a : c.answers) dialogs.queueInput(a);
    on<InstructionsScreen>(QStringLiteral("Form15"))->Command1->click();
    for (int n = 16; n <= 25; ++n) on<LevelTwoQuestion>(QStringLiteral("Form%1").arg(n))->Command1->click();
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form26"))->Label4->text(), QLatin1String(c.score));
  }
}

TEST_F(LevelTwoTest, AMissingPictureShowsItsPlaceholder) {
  // Removes the project folder but keeps the working directory, so the path the picture is looked
  // up by stays the same.
  withPictures(false);
  const struct {
    const char* typed;
    const char* file;
  } cases[] = {{"ALLAN OCTAVIAN HUME", "project/cor.bmp"}, {"", "project/incor.bmp"}};
  for (const auto& c : cases) {
    program->unload(QStringLiteral("Form16"));
    program->show(QStringLiteral("Form15"));
    LevelTwoQuestion* q = question(1, QString::fromLatin1(c.typed));
    EXPECT_FALSE(q->Image1->hasPicture());
    EXPECT_EQ(q->Image1->size(), QSize(103, 152));
    // A right answer looks for cor.bmp and a wrong one for incor.bmp. The image keeps its size and
    // reports the full path of the file it could not find.
    EXPECT_EQ(q->Image1->missingFile(), QDir(work.path()).filePath(QLatin1String(c.file)));
    EXPECT_TRUE(q->Command1->isEnabled());
  }
  // Goes on from the last round's Form16. No answer is queued for question 2, yet Form17 must
  // still come up alone.
  program->existing(QStringLiteral("Form16"))->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form17")});
}

}  // namespace
}  // namespace quiz::testing
