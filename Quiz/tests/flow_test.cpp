// Around the two levels: the designs, the name entry, both result screens,
// moving on by unloading, and playing again.
#include <QLabel>
#include <QWindow>

#include "quiz_fixture.h"

namespace quiz::testing {
namespace {

using deskset::testing::ShownBox;

// Checks each screen against the values its number implies. Forms 1 to 14 take the highlight
// colour and Forms 15 to 26 light yellow; Form1 alone is 401 pixels high, the others 368, which is
// QuizScreen's default of 5520 twips at 15 to the pixel.
TEST_F(QuizTest, EveryScreenHasItsLevelsDesign) {
  for (const QString& name : allScreens()) {
    deskset::forms::Screen* s = program->screen(name);
    // Drops the four letters of "Form", so "Form14" gives 14.
    const int n = name.mid(4).toInt();
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Quiz")) << name.toStdString();
    EXPECT_EQ(s->client()->size(), n == 1 ? QSize(525, 401) : QSize(525, 368)) << name.toStdString();
    const QColor back = s->client()->palette().color(QPalette::Window);
    EXPECT_EQ(back, n <= 14 ? deskset::colorFromCode(kHighlight) : deskset::colorFromCode(kLightYellow))
        << name.toStdString();
    EXPECT_FALSE(s->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                                     Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint))
        << name.toStdString();
    // No window manager frames it, so none can put its buttons on it; the
    // caption stands in the screen's own title bar.
    EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint) << name.toStdString();
    auto* caption = s->findChild<QLabel*>(QStringLiteral("Caption"));
    ASSERT_NE(caption, nullptr) << name.toStdString();
    EXPECT_EQ(caption->text(), QStringLiteral("Quiz"));
  }
}

// A window manager's own way to minimise (its menu, a key) does not hide a
// screen while the countdown runs: it comes straight back.
TEST_F(QuizTest, AMinimisedScreenComesBack) {
  toNameEntry();
  enterName(QStringLiteral("Asha"));
  auto* q = on<LevelOneQuestion>(QStringLiteral("Form4"));
  q->setWindowState(Qt::WindowMinimized);
  // Lets the window-state change be handled before it is checked.
  QCoreApplication::processEvents();
  EXPECT_FALSE(q->windowState() & Qt::WindowMinimized);
  EXPECT_TRUE(q->isVisible());
  EXPECT_TRUE(program->countdown().isRunning());
}

// Runs each name through FixedText<20> and both result screens. The 25 letters lose their last
// five and "Priya" gains 15 blanks. Nineteen letters and an emoji are already 20 characters in 21
// code units, so the Z is dropped; three emoji take 17 blanks, not 14.
TEST_F(QuizTest, NamesAreStoredAsTwentyCharacters) {
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {
      {" ", "                    "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXY", "ABCDEFGHIJKLMNOPQRST"},
      {"Priya", "Priya               "},
      // Characters, not code units: one written as two units counts once
      // and is never cut in half.
      {"ABCDEFGHIJKLMNOPQRS\xF0\x9F\x98\x80Z", "ABCDEFGHIJKLMNOPQRS\xF0\x9F\x98\x80"},
      {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x88\xF0\x9F\x90\xAF", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x88\xF0\x9F\x90\xAF                 "},
      {"Ann\xF0\x9F\x98\x80 Marie-Claire Bose", "Ann\xF0\x9F\x98\x80 Marie-Claire Bo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The new program is built before the old one is destroyed, so for a moment both use the same
    // dialogs.
    program = std::make_unique<QuizProgram>(dialogs);
    toNameEntry();
    enterName(QString::fromUtf8(c.typed));
    playLevelOne(wrongOptions());
    const QString expected = QString::fromUtf8(c.shown);
    EXPECT_EQ(program->module1.PlayerName.text(), expected);
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form14"))->Label2->text(), expected);
    playLevelTwo({});
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form26"))->Label2->text(), expected);
  }
}

// The second attempt shows that the refusal does not wear off: each click with no name brings the
// message, puts the focus back in Text1, and leaves Form3 up with the countdown stopped.
TEST_F(QuizTest, AnEmptyNameIsAskedForAgainEveryTime) {
  toNameEntry();
  auto* form3 = on<NameEntryScreen>(QStringLiteral("Form3"));
  form3->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form3));
  for (int attempt = 0; attempt < 2; ++attempt) {
    QTest::mouseClick(form3->Command1, Qt::LeftButton);
    ASSERT_TRUE(dialogs.last());
    EXPECT_EQ(dialogs.last()->text, QStringLiteral("Please enter your name to continue"));
    EXPECT_EQ(dialogs.last()->style, 64);
    EXPECT_EQ(dialogs.last()->title, QStringLiteral("Quiz"));
    EXPECT_EQ(form3->focusWidget(), form3->Text1);
  }
  EXPECT_EQ(dialogs.shown().size(), 2u);
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form3")});
  EXPECT_FALSE(program->countdown().isRunning());
}

// Enters the name with key events only. Tab has to reach Command1 straight from Text1, and Return
// there has to press it, store the name padded to 20 characters and lead to Form4.
TEST_F(QuizTest, TheNameIsTypedAndSentWithTheKeyboard) {
  toNameEntry();
  auto* form3 = on<NameEntryScreen>(QStringLiteral("Form3"));
  form3->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form3));
  EXPECT_EQ(form3->focusWidget(), form3->Text1);
  QTest::keyClicks(form3->Text1, QStringLiteral("Ravi"));
  QTest::keyClick(form3->Text1, Qt::Key_Tab);
  EXPECT_EQ(form3->focusWidget(), form3->Command1);
  // The countdown counts from the closing of this box.
  dialogs.onShow([&](const ShownBox& box) {
    if (box.text == QStringLiteral("Your Time Starts Now!")) {
      EXPECT_FALSE(program->countdown().isRunning());
    }
  });
  QTest::keyClick(form3->Command1, Qt::Key_Return);
  // The check in the callback runs only if that box opens; this count and the text below prove
  // that it did.
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Your Time Starts Now!"));
  EXPECT_EQ(dialogs.shown()[0].style, 64);
  EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Time"));
  auto* form4 = on<LevelOneQuestion>(QStringLiteral("Form4"));
  EXPECT_TRUE(form4->Option1->isEnabled());
  EXPECT_TRUE(form4->Command1->isEnabled());
  EXPECT_TRUE(program->countdown().isRunning());
  EXPECT_EQ(program->module1.PlayerName.text(), QStringLiteral("Ravi                "));
}

// existing() gives null for a screen that is not built, while the QPointer turns null only when
// the object itself is destroyed; the test needs both, since unloading defers the deletion.
TEST_F(QuizTest, EveryMoveUnloadsTheScreenItLeaves) {
  toNameEntry();
  QPointer<deskset::forms::Screen> form3 = program->existing(QStringLiteral("Form3"));
  enterName(QStringLiteral("Asha"));
  EXPECT_EQ(program->existing(QStringLiteral("Form1")), nullptr);
  EXPECT_EQ(program->existing(QStringLiteral("Form2")), nullptr);
  EXPECT_EQ(program->existing(QStringLiteral("Form3")), nullptr);
  // Outside the event loop a deferred delete waits, so it is flushed by hand before the pointer is
  // checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(form3.isNull());
  playLevelOne(rightOptions());
  playLevelTwo(rightAnswers());
  // Only the screen on view is built.
  for (const QString& name : allScreens())
    EXPECT_EQ(program->existing(name) != nullptr, name == QStringLiteral("Form26")) << name.toStdString();
}

// The two ends of the range: ten right answers at five points give 50, none gives 0. The levels
// are scored separately, so Form26 reads 50 and not 100.
TEST_F(QuizTest, ResultsShowTheScoresInDecimal) {
  const struct {
    std::vector<int> levelOne;
    QStringList levelTwo;
    const char* first;
    const char* second;
  } cases[] = {
      {rightOptions(), rightAnswers(), "50", "50"},
      {wrongOptions(), {}, "0", "0"},
  };
  for (const auto& c : cases) {
    program = std::make_unique<QuizProgram>(dialogs);
    toNameEntry();
    enterName(QStringLiteral("Asha"));
    playLevelOne(c.levelOne);
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form14"))->Label4->text(), QLatin1String(c.first));
    playLevelTwo(c.levelTwo);
    EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form26"))->Label4->text(), QLatin1String(c.second));
  }
}

// Plays a full-score game, answers yes, then plays a second one with a different result, so that a
// name, a typed text or a score left over from the first would show.
TEST_F(QuizTest, PlayingAgainStartsAFreshGame) {
  toNameEntry();
  enterName(QStringLiteral("First player"));
  playLevelOne(rightOptions());
  playLevelTwo(rightAnswers());
  dialogs.clear();
  // Queued before the click, because the click opens the box and takes its answer before
  // returning.
  dialogs.queueAnswer(deskset::AnswerYes);
  on<ResultScreen>(QStringLiteral("Form26"))->Command1->click();
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Do you want to play again?"));
  EXPECT_EQ(dialogs.shown()[0].style, 52);
  EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Try Again"));
  EXPECT_FALSE(dialogs.ended());

  on<WelcomeScreen>(QStringLiteral("Form1"))->Command1->click();
  on<InstructionsScreen>(QStringLiteral("Form2"))->Command1->click();
  EXPECT_EQ(on<NameEntryScreen>(QStringLiteral("Form3"))->Text1->text(), QString());
  enterName(QStringLiteral("Second"));
  // Question 1 right, the rest wrong, in both levels: this game's 5, not 55.
  std::vector<int> firstOnly = wrongOptions();
  firstOnly[0] = 1;
  playLevelOne(firstOnly);
  auto* form14 = on<ResultScreen>(QStringLiteral("Form14"));
  EXPECT_EQ(form14->Label2->text(), QStringLiteral("Second              "));
  EXPECT_EQ(form14->Label4->text(), QStringLiteral("5"));
  // One answer for ten questions: the nine without one count as wrong, giving 5.
  playLevelTwo({rightAnswers()[0]});
  EXPECT_EQ(on<ResultScreen>(QStringLiteral("Form26"))->Label4->text(), QStringLiteral("5"));
}

// Only yes starts a new game: with no or cancel the program ends and Form1 is not built.
TEST_F(QuizTest, AnyOtherAnswerThanYesEndsTheProgram) {
  for (int answer : {int(deskset::AnswerNo), int(deskset::AnswerCancel)}) {
    SCOPED_TRACE(answer);
    program = std::make_unique<QuizProgram>(dialogs);
    // Assigned in place, so the program's reference to dialogs stays good, and ended() below
    // speaks of this pass alone.
    dialogs = deskset::testing::ScriptedDialogs(QStringLiteral("quiz"));
    toNameEntry();
    enterName(QStringLiteral("Asha"));
    playLevelOne(wrongOptions());
    playLevelTwo({});
    dialogs.queueAnswer(answer);
    on<ResultScreen>(QStringLiteral("Form26"))->Command1->click();
    EXPECT_TRUE(dialogs.ended());
    EXPECT_TRUE(program->ended());
    EXPECT_EQ(program->existing(QStringLiteral("Form1")), nullptr);
  }
}

// close() only asks, and the screen must refuse: main turns off quitting on the last closed
// window, so a closed screen would leave the quiz running unseen.
TEST_F(QuizTest, ACloseRequestLeavesTheScreenOpen) {
  program->start();
  auto* form1 = on<WelcomeScreen>(QStringLiteral("Form1"));
  form1->close();
  EXPECT_FALSE(dialogs.ended());
  EXPECT_EQ(visible(), QStringList{QStringLiteral("Form1")});
}

}  // namespace
}  // namespace quiz::testing
