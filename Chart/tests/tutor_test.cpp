// The chart-type tutor, driven offscreen: the viewer's pop-up menu of chart
// types, the three questions and their marks, the marks screen, and the ends.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include "chartcontrol.h"
#include "forms/controls.h"
#include "marksscreen.h"
#include "questionscreen.h"
#include "samplecharts.h"
#include "scripted_dialogs.h"
#include "tutor.h"
#include "viewerscreen.h"

using charttutor::MarksScreen;
using charttutor::QuestionScreen;
using charttutor::Tutor;
using charttutor::ViewerScreen;
using deskset::chart::ChartControl;
using deskset::testing::ScriptedDialogs;

namespace {

// The marks screen's closing sentence depends on the total: kRight is expected only with the full
// 15, kNotRight with 10 or less.
const QString kRight = QStringLiteral("So now you have an idea of different types of Chart");
const QString kNotRight = QStringLiteral("You have not observed the chart properly");

// Each test gets its own Tutor, started at the viewer, and boxes scripted by the test instead of
// shown on screen. The dialogs member is declared before the tutor because the tutor is built from
// it; members are destroyed in reverse order, so the dialogs also outlive it.
class TutorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tutor.start();
    // Mouse positions and pop-ups need a window that is really on screen. If it never appears,
    // this fatal failure in SetUp makes GoogleTest skip the test body.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer()));
  }
  void TearDown() override {
    // A test that stops at a failed ASSERT can leave the menu open, and an open pop-up takes the
    // mouse and keyboard input meant for other windows.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }

  ViewerScreen* viewer() { return tutor.screenAs<ViewerScreen>(QStringLiteral("Form1")); }
  QuestionScreen* question(const char* name) { return tutor.screenAs<QuestionScreen>(QString::fromLatin1(name)); }
  MarksScreen* marks() { return tutor.screenAs<MarksScreen>(QStringLiteral("Form5")); }
  // Gives null when no pop-up is open, since qobject_cast passes null through; tests compare with
  // nullptr to say that the menu is closed.
  QMenu* openMenu() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

  // The right button on the viewer's chart, then the item of that caption,
  // picked by the mouse or by the arrow keys and Enter.
  void chooseFromMenu(const QString& caption, bool byKeys) {
    ChartControl* chart = viewer()->MSChart1;
    QTest::mousePress(chart, Qt::RightButton, {}, QPoint(60, 40));
    QMenu* menu = openMenu();
    // A failed ASSERT here leaves only this helper. The calling test goes on, and its own checks
    // then fail as well.
    ASSERT_EQ(menu, viewer()->Chart);
    const QList<QAction*> items = menu->actions();
    const auto it = std::find_if(items.begin(), items.end(), [&](QAction* a) { return a->text() == caption; });
    ASSERT_NE(it, items.end()) << caption.toStdString();
    if (byKeys) {
      // A menu opened by the mouse has no active item, so the first Down lands on the first item
      // and item i needs i + 1 presses. "3d Step" is at index 6 and takes seven.
      for (qsizetype i = 0; i <= it - items.begin(); ++i) QTest::keyClick(menu, Qt::Key_Down);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      // actionGeometry is in the menu's own coordinates, the same ones mouseClick expects for its
      // position.
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(*it).center());
    }
    EXPECT_FALSE(menu->isVisible());
  }

  ScriptedDialogs dialogs{QStringLiteral("chart")};
  Tutor tutor{dialogs};
};

TEST_F(TutorTest, EveryScreenHasTheSharedDesignAndItsOwnChart) {
  struct Case {
    const char* screen;
    int form;
    int startingType;
  };
  // The starting types of the question charts agree with the right answers: type 1 on Form2 is
  // "2dBar", its option 1; type 5 on Form3 is "2dArea", its option 2; type 3 on Form4 is "2dLine",
  // its option 1. Changing a starting type means changing the question too.
  for (const Case& c : {Case{"Form1", 1, 0}, Case{"Form2", 2, 1}, Case{"Form3", 3, 5}, Case{"Form4", 4, 3}}) {
    SCOPED_TRACE(c.screen);
    deskset::forms::Screen* s = tutor.screen(QString::fromLatin1(c.screen));
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Chart"));
    EXPECT_EQ(s->client()->size(), QSize(459, 301));
    // Found by object name, because the viewer and the question screens share only the Screen
    // base, through which their MSChart1 members can't be reached.
    auto* chart = s->findChild<ChartControl*>(QStringLiteral("MSChart1"));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->chartType(), c.startingType);
    EXPECT_EQ(chart->data().rowLabels, (QStringList{"R1", "R2", "R3", "R4", "R5"}));
    EXPECT_EQ(chart->data().columnLabels, (QStringList{"C1", "C2", "C3", "C4"}));
    EXPECT_EQ(chart->data().values, charttutor::sampleChart(c.form).data.values);
    EXPECT_TRUE(chart->toolTipText().isEmpty());
  }
  // The loop compares each chart with sampleChart itself, so an error in the sample data would
  // pass there. These literal rows pin the data down at the first row of the first chart and the
  // last row of the last.
  EXPECT_EQ(charttutor::sampleChart(1).data.values[0], (QList<double>{41, 67, 34, 0}));
  EXPECT_EQ(charttutor::sampleChart(4).data.values[4], (QList<double>{10, 17, 13, 14}));
  EXPECT_EQ(tutor.screen(QStringLiteral("Form5"))->windowTitle(), QStringLiteral("Chart"));
}

TEST_F(TutorTest, TheViewerStartsWithTheChartInFocusAndNoMenuBar) {
  ViewerScreen* v = viewer();
  EXPECT_TRUE(v->isVisible());
  EXPECT_EQ(v->Label1->text(), QStringLiteral("View the Charts by selecting them from the popup menu."));
  EXPECT_EQ(v->Command1->text(), QStringLiteral("&Next"));
  // The menu belongs to the screen but must stay out of the menu bar, so that the chart is the
  // place to open it.
  EXPECT_FALSE(v->menuBar()->actions().contains(v->Chart->menuAction()));
  // QApplication::focusWidget reports a widget only while its window is active, so the window is
  // activated and waited for before the focus is checked.
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  EXPECT_EQ(QApplication::focusWidget(), v->MSChart1);
}

TEST_F(TutorTest, TheChartMenuOffersTwelveTypesInOrder) {
  const QStringList names{"threedBar", "twodBar", "threedLine", "twodLine", "threedArea", "twodArea",
                          "threedStep", "twodStep", "threedCombination", "twodCombination", "twodPie", "twodXY"};
  // "2d  Line" has two spaces and "2dXY" has none. chooseFromMenu compares captions exactly, so
  // tidying one here or in the menu table breaks the tests that pick that item.
  const QStringList captions{"3d Bar", "2d Bar", "3d Line", "2d  Line", "3d Area", "2d Area",
                             "3d Step", "2d Step", "3d Combination", "2d Combination", "2d Pie", "2dXY"};
  QStringList gotNames, gotCaptions;
  for (QAction* a : viewer()->Chart->actions()) {
    gotNames << a->objectName();
    gotCaptions << a->text();
  }
  EXPECT_EQ(gotNames, names);
  EXPECT_EQ(gotCaptions, captions);
}

TEST_F(TutorTest, OnlyTheRightButtonPopsTheMenuUpAtThePointer) {
  ChartControl* chart = viewer()->MSChart1;
  for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
    QTest::mouseClick(chart, b, {}, QPoint(50, 50));
    EXPECT_EQ(openMenu(), nullptr);
  }
  EXPECT_EQ(chart->chartType(), 0);

  const QPoint at(70, 45);
  // Only a press is sent: the menu must open when the button goes down, not when it is released.
  QTest::mousePress(chart, Qt::RightButton, {}, at);
  ASSERT_EQ(openMenu(), viewer()->Chart);
  EXPECT_EQ(viewer()->Chart->pos(), chart->mapToGlobal(at));
  // Letting the button go where it was pressed, now over the menu's edge,
  // picks nothing.
  QTest::mouseRelease(viewer()->Chart, Qt::RightButton, {}, QPoint(2, 2));
  EXPECT_EQ(openMenu(), viewer()->Chart);
  // Closing the menu without a choice leaves the chart as it was.
  QTest::keyClick(openMenu(), Qt::Key_Escape);
  EXPECT_EQ(openMenu(), nullptr);
  EXPECT_EQ(chart->chartType(), 0);
  EXPECT_TRUE(chart->toolTipText().isEmpty());
}

// The chart's menu by keys: the Menu key or Shift+F10 opens it at the chart,
// on its first item, and the arrows and Enter choose.
TEST_F(TutorTest, TheMenuKeysOpenTheChartMenuAtTheChart) {
  ViewerScreen* v = viewer();
  v->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(v));
  // Opened by key, the menu already has its first item active, so each Down moves one further: one
  // press reaches index 1, "2d Bar", type 1, and ten reach index 10, "2d Pie", type 14. This is
  // one press fewer than after a mouse opening.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int downs;
    int type;
  } cases[] = {{Qt::Key_Menu, Qt::NoModifier, 1, 1}, {Qt::Key_F10, Qt::ShiftModifier, 10, 14}};
  for (const auto& c : cases) {
    v->MSChart1->setFocus();
    QTest::keyClick(v->MSChart1, c.key, c.modifiers);
    QMenu* menu = openMenu();
    ASSERT_EQ(menu, v->Chart) << c.key;
    EXPECT_TRUE(menu->geometry().intersects(QRect(v->MSChart1->mapToGlobal(QPoint()), v->MSChart1->size())));
    EXPECT_EQ(menu->activeAction(), menu->actions().first());
    for (int i = 0; i < c.downs; ++i) QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    EXPECT_EQ(openMenu(), nullptr);
    EXPECT_EQ(v->MSChart1->chartType(), c.type);
  }
  EXPECT_EQ(v->MSChart1->toolTipText(), QStringLiteral("2dPie"));
}

// On the questions the arrows move among the options and choose, as Space does.
TEST_F(TutorTest, TheArrowsChooseTheOptionTheyMoveTo) {
  // Next on the viewer brings up Form2; from then on each question's own Next brings up the
  // following one, so the cases must stay in screen order.
  QTest::keyClick(viewer()->Command1, Qt::Key_Space);
  // Form2 gets no arrow key, which shows that reaching an option by Tab does not choose it. On
  // Form3 one Down goes from the first option to the second and checks it. On Form4 Up and then
  // Down must end on the first option again, now checked.
  const struct {
    const char* screen;
    std::vector<Qt::Key> keys;  // after Tab from the chart to the first option
    int chosen;
  } cases[] = {{"Form2", {}, 0}, {"Form3", {Qt::Key_Down}, 2}, {"Form4", {Qt::Key_Up, Qt::Key_Down}, 1}};
  int marks = 0;
  for (const auto& c : cases) {
    QuestionScreen* q = question(c.screen);
    q->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(q));
    ASSERT_EQ(QApplication::focusWidget(), q->MSChart1) << c.screen;
    QTest::keyClick(q->MSChart1, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), q->Option1) << c.screen;
    // The focus is looked up afresh for every key, since the arrow before may have moved it to
    // another option.
    for (Qt::Key key : c.keys) QTest::keyClick(QApplication::focusWidget(), key);
    QRadioButton* options[] = {q->Option1, q->Option2, q->Option3};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(options[i]->isChecked(), i + 1 == c.chosen) << c.screen << i;
    if (c.chosen) marks += 5;  // each choice here is the right one
    dialogs.clear();
    QTest::keyClick(q->Command1, Qt::Key_Return);
    EXPECT_EQ(tutor.Marks, marks) << c.screen;
  }
  // The running total goes 0, 5, 10: Form2 was left unanswered, Form3 and Form4 were right. A
  // table edited so that fewer questions are answered fails here.
  EXPECT_EQ(marks, 10);
}

TEST_F(TutorTest, EachChoiceSetsTheTypeAndTheTooltipAndKeepsTheData) {
  struct Choice {
    const char* caption;
    int type;
    const char* tip;
    bool byKeys;
  };
  ChartControl* chart = viewer()->MSChart1;
  // Taken before the first choice, so every later comparison is with the original values and not
  // with those of the previous type.
  const auto data = chart->data().values;
  EXPECT_TRUE(chart->toolTipText().isEmpty());
  // The caption and the tooltip are separate texts: "2d  Line" gives "2dLine". "2d Pie" is chosen
  // twice with other types in between, once by mouse and once by keys, so both ways must work from
  // a chart that has already been changed.
  for (const Choice& c : {Choice{"2d Pie", 14, "2dPie", false}, Choice{"3d Step", 6, "3dStep", true},
                          Choice{"2d  Line", 3, "2dLine", false}, Choice{"2dXY", 16, "2dXY", true},
                          Choice{"3d Combination", 8, "3dCombination", false}, Choice{"2d Pie", 14, "2dPie", true},
                          Choice{"3d Bar", 0, "3dBar", false}}) {
    SCOPED_TRACE(c.caption);
    chooseFromMenu(QString::fromLatin1(c.caption), c.byKeys);
    EXPECT_EQ(chart->chartType(), c.type);
    EXPECT_EQ(chart->toolTipText(), QString::fromLatin1(c.tip));
    EXPECT_EQ(chart->data().values, data);
  }
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(TutorTest, TheQuestionsCountFiveMarksForEachRightAnswer) {
  struct Case {
    const char* name;
    int chosen[3];  // option per question, 0 for none
    bool byKeys;
    int marks;
    QString sentence;
  };
  const QStringList correct{"Correct Answer", "Correct Answer", "Correct Answer"};
  // The right options are 1, 2, 1. So {1, 2, 3} misses only the last and earns 10, {2, 2, 1}
  // misses only the first and also earns 10, and {0, 0, 1} earns 5 for the last alone.
  for (const Case& c : {Case{"three right", {1, 2, 1}, false, 15, kRight},
                        Case{"three right by keys", {1, 2, 1}, true, 15, kRight},
                        Case{"last wrong", {1, 2, 3}, false, 10, kNotRight},
                        Case{"first wrong", {2, 2, 1}, true, 10, kNotRight},
                        Case{"one right", {0, 0, 1}, false, 5, kNotRight},
                        Case{"none chosen", {0, 0, 0}, false, 0, kNotRight},
                        Case{"all wrong", {3, 3, 2}, false, 0, kNotRight}}) {
    SCOPED_TRACE(c.name);
    // Each case has its own Tutor and boxes, because Marks only adds up and would carry over from
    // one case to the next.
    ScriptedDialogs boxes(QStringLiteral("chart"));
    Tutor t(boxes);
    t.start();
    QTest::mouseClick(t.screenAs<ViewerScreen>(QStringLiteral("Form1"))->Command1, Qt::LeftButton);
    EXPECT_FALSE(t.screen(QStringLiteral("Form1"))->isVisible());

    const char* screens[] = {"Form2", "Form3", "Form4"};
    const int right[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
      auto* q = t.screenAs<QuestionScreen>(QString::fromLatin1(screens[i]));
      ASSERT_TRUE(q->isVisible()) << screens[i];
      QRadioButton* options[] = {q->Option1, q->Option2, q->Option3};
      // No option may be chosen in advance; otherwise the cases with 0 would submit an answer
      // nobody gave.
      for (QRadioButton* o : options) EXPECT_FALSE(o->isChecked());
      if (c.chosen[i] != 0) {
        QRadioButton* o = options[c.chosen[i] - 1];
        if (c.byKeys) {
          o->setFocus();
          QTest::keyClick(o, Qt::Key_Space);
        } else {
          // Clicks near the left edge, on the round indicator. A radio button reacts only over its
          // indicator and text, so the middle of a wide one could miss.
          QTest::mouseClick(o, Qt::LeftButton, {}, QPoint(8, o->height() / 2));
        }
        EXPECT_TRUE(o->isChecked());
      }
      const qint16 before = t.Marks;
      boxes.clear();
      if (c.byKeys) {
        q->Command1->setFocus();
        QTest::keyClick(q->Command1, Qt::Key_Space);
      } else {
        QTest::mouseClick(q->Command1, Qt::LeftButton);
      }
      ASSERT_EQ(boxes.shown().size(), 1u);
      // A 0 never equals a right option, so pressing Next without a choice counts as a wrong
      // answer and still goes on.
      const bool wasRight = c.chosen[i] == right[i];
      EXPECT_EQ(boxes.last()->text, wasRight ? QStringLiteral("Correct Answer") : QStringLiteral("Wrong Choice"));
      EXPECT_EQ(boxes.last()->title, wasRight ? QStringLiteral("Correct") : QStringLiteral("Wrong"));
      EXPECT_EQ(boxes.last()->style, 48);
      EXPECT_EQ(t.Marks, before + (wasRight ? 5 : 0));
      EXPECT_FALSE(q->isVisible());
    }
    auto* m = t.screenAs<MarksScreen>(QStringLiteral("Form5"));
    ASSERT_TRUE(m->isVisible());
    EXPECT_EQ(t.Marks, c.marks);
    EXPECT_EQ(m->Label2->text(), QString::number(c.marks));
    EXPECT_EQ(m->Label1->text(), c.sentence);
    EXPECT_EQ(m->Label3->text(), QStringLiteral("Marks Obtained"));
    // Reaching the marks must not end the program; that waits for the button below. The scripted
    // dialogs record the end instead of leaving the process, so the loop can go on to the next
    // case.
    EXPECT_FALSE(boxes.ended());
    QTest::mouseClick(m->Command1, Qt::LeftButton);
    EXPECT_TRUE(boxes.ended());
    EXPECT_EQ(boxes.endStatus(), 0);
  }
}

TEST_F(TutorTest, TheQuestionScreensShowTheirOptions) {
  struct Case {
    const char* screen;
    QStringList options;
    bool label;
  };
  for (const Case& c : {Case{"Form2", {"2dBar", "3dBar", "2dLine"}, true},
                        Case{"Form3", {"3dArea", "2dArea", "2dCombination"}, false},
                        Case{"Form4", {"2dLine", "2dStep", "3dStep"}, false}}) {
    SCOPED_TRACE(c.screen);
    QuestionScreen* q = question(c.screen);
    EXPECT_EQ((QStringList{q->Option1->text(), q->Option2->text(), q->Option3->text()}), c.options);
    // Checked both by the member and by a search of the children, so a label that was created but
    // not stored in the member would be noticed on Form3 and Form4.
    EXPECT_EQ(q->Label1 != nullptr, c.label);
    EXPECT_EQ(q->findChild<QLabel*>(QStringLiteral("Label1")) != nullptr, c.label);
    EXPECT_EQ(q->Command1->text(), QStringLiteral("&Next"));
  }
  EXPECT_EQ(question("Form2")->Label1->text(), QStringLiteral("Select the Chart name from the options."));
}

// What the pointer resting on the chart shows.
QString hoverTip(QWidget* chart) {
  QToolTip::hideText();
  // Sends the tooltip event straight to the chart instead of resting the pointer and waiting for
  // the delay. The event carries the spot twice, in the chart's coordinates and in the screen's.
  QHelpEvent help(QEvent::ToolTip, QPoint(40, 40), chart->mapToGlobal(QPoint(40, 40)));
  QApplication::sendEvent(chart, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST_F(TutorTest, TheTooltipShowsOnlyAfterAChoice) {
  ChartControl* chart = viewer()->MSChart1;
  EXPECT_EQ(hoverTip(chart), QString());
  chooseFromMenu(QStringLiteral("2d Pie"), false);
  EXPECT_EQ(hoverTip(chart), QStringLiteral("2dPie"));
  chooseFromMenu(QStringLiteral("2d  Line"), true);
  EXPECT_EQ(hoverTip(chart), QStringLiteral("2dLine"));
  QToolTip::hideText();
}

TEST_F(TutorTest, TheViewersChoiceOutlivesTheViewerAndLeavesTheQuestionsAlone) {
  chooseFromMenu(QStringLiteral("2d Pie"), false);
  QTest::mouseClick(viewer()->Command1, Qt::LeftButton);
  // Next only hides the viewer, so its chart can still be read afterwards. The question has a
  // chart of its own, which keeps starting type 1 and an empty tooltip.
  EXPECT_EQ(viewer()->MSChart1->chartType(), 14);
  EXPECT_EQ(viewer()->MSChart1->toolTipText(), QStringLiteral("2dPie"));
  EXPECT_EQ(question("Form2")->MSChart1->chartType(), 1);
  EXPECT_TRUE(question("Form2")->MSChart1->toolTipText().isEmpty());
}

// Qt's quitting on the last closed window is turned off in main, so each screen has to end the
// program itself when closed. Showing a screen by name reaches it without answering the questions
// before it.
TEST_F(TutorTest, ClosingAnyWindowEndsTheProgram) {
  for (const char* name : {"Form1", "Form2", "Form3", "Form4", "Form5"}) {
    SCOPED_TRACE(name);
    ScriptedDialogs boxes(QStringLiteral("chart"));
    Tutor t(boxes);
    t.show(QString::fromLatin1(name));
    deskset::forms::Screen* s = t.screen(QString::fromLatin1(name));
    ASSERT_TRUE(s->isVisible());
    s->close();
    EXPECT_TRUE(boxes.ended());
    EXPECT_TRUE(boxes.shown().empty());
  }
}

}  // namespace
