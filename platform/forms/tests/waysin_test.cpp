// The ways into a screen beside the press path: errors escaping handlers,
// the second click of a double-click, options by arrows, the frame of a
// screen without a control box, pop-up menus and pictures by keys.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <stdexcept>

#include "datacontrol.h"
#include "design.h"
#include "dialogs.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/program.h"
#include "forms/screen.h"
#include "forms/step.h"
#include "forms/timer.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "widget_input.h"

using namespace deskset::forms;
using deskset::testing::ScriptedDialogs;

namespace {

// A screen with one control of each kind whose handler can fail.
class Failing : public Screen {
 public:
  // Builds one control per step and ties each to a handler that counts its run and fails on
  // demand. The handlers are connected last, so none of the setup above can run one.
  explicit Failing(Program& p) : Screen(p, QStringLiteral("Form1")) {
    setCaption(QStringLiteral("Failing"));
    setClientSize(6000, 4000);
    Text1 = addTextBox(QStringLiteral("Text1"), {120, 120, 1500, 300});
    Text2 = addTextBox(QStringLiteral("Text2"), {120, 600, 1500, 300});
    // The ampersand makes Alt+S the access key, which the ButtonByAccessKey way sends while the
    // focus is in Text2.
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Save"), {120, 1200, 1215, 495});
    Check1 = addCheck(QStringLiteral("Check1"), QStringLiteral("Paid"), {1800, 1200, 1215, 300});
    List1 = addList(QStringLiteral("List1"), {3000, 120, 1500, 1500});
    List1->addItems({QStringLiteral("one"), QStringLiteral("two")});
    Image1 = addImage(QStringLiteral("Image1"), {120, 2000, 600, 600});
    Image1->setPressable(QStringLiteral("Go on"));
    // The interval equals the 1000 by which the Timer way advances the ticks, so one act gives one
    // tick.
    Timer1 = addTimer(QStringLiteral("Timer1"), 1000);
    Save = addMenuItem(addMenu(QStringLiteral("File"), QStringLiteral("&File")), QStringLiteral("Save"),
                       QStringLiteral("&Save"));
    // Makes the handler for a named step. It counts the run before it may throw, so a failing run
    // is counted like a good one. The name is compared by content, since failing is a std::string.
    auto fail = [this](const char* what) {
      return [this, what] {
        ++runs[what];
        if (failing == what) fault(what);
      };
    };
    connect(Command1, &QPushButton::clicked, this, fail("button"));
    connect(Text1, &TextBox::lostFocus, this, fail("box"));
    connect(Timer1, &Timer::tick, this, fail("timer"));
    connect(List1, &ListBox::Click, this, fail("list"));
    connect(Image1, &Image::clicked, this, fail("picture"));
    // The check box and the menu item are plain Qt classes and go through connectStep, while the
    // runtime's own controls above use connect. HandlerErrorTest expects an error to be reported
    // alike on both routes.
    connectStep(Check1, &QCheckBox::clicked, this, fail("check"));
    connectStep(Save, &QAction::triggered, this, fail("menu"));
  }

  // Cleared, it matches no step, and then every handler only counts.
  std::string failing;  // the one step that fails
  // Picks which of two exception types fault() throws, so that both kinds are driven through the
  // same handlers.
  bool dataError = true;
  // Runs by step name. Reading a step that has not run yet inserts it with 0, so the tests can
  // take a starting count at any time.
  std::map<std::string, int> runs;

  TextBox* Text1;
  TextBox* Text2;
  CommandButton* Command1;
  QCheckBox* Check1;
  ListBox* List1;
  Image* Image1;
  Timer* Timer1;
  QAction* Save;

 private:
  // Leaves only by throwing. Each message has a fixed part by which the test tells the two kinds
  // apart in the message box.
  [[noreturn]] void fault(const char* what) const {
    if (dataError)
      throw deskset::DataError(QStringLiteral("The table is missing (%1).").arg(QLatin1String(what)),
                               deskset::DataError::NoTable);
    throw std::runtime_error(std::string("no such step: ") + what);
  }
};

// One way to set off a handler: act does what the user would do, and step names the counter in
// Failing::runs that must rise by one. PrintTo makes a failed test show the way's name.
struct Way {
  const char* name;
  const char* step;  // whose handler runs
  std::function<void(Failing&, ManualTicks&)> act;
  friend void PrintTo(const Way& way, std::ostream* os) { *os << way.name; }
};

// Shows a Failing screen with a hand-driven clock and scripted message boxes. Members are
// destroyed in reverse order, so program goes first, while the dialogs it was given and the ticks
// still exist.
class HandlerErrorTest : public ::testing::TestWithParam<Way> {
 protected:
  void SetUp() override {
    // Installed before the screen and its timer are made, so that no real clock is involved when
    // the Timer way advances the ticks.
    TickSource::install(&ticks);
    program.registerScreen<Failing>(QStringLiteral("Form1"));
    program.show(QStringLiteral("Form1"));
    screen = program.screenAs<Failing>(QStringLiteral("Form1"));
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // Every way starts from Text2, so a press moves the focus out of a box without a lost-focus
    // handler and only the step under test runs.
    screen->Text2->setFocus();
  }
  // Takes the tick source out while ticks still exists, because the fixture's members are
  // destroyed after this.
  void TearDown() override { TickSource::install(nullptr); }

  ManualTicks ticks;
  ScriptedDialogs dialogs{QStringLiteral("Failing")};
  Program program{QStringLiteral("Failing"), dialogs};
  Failing* screen = nullptr;
};

// Each way runs four times: failing and then healthy, first with a DataError and then with a
// std::exception. The failing run must show exactly one message and leave the screen usable; the
// healthy one must show none.
TEST_P(HandlerErrorTest, IsToldAndTheProgramGoesOn) {
  const std::string step = GetParam().step;
  for (bool dataError : {true, false}) {
    SCOPED_TRACE(dataError ? "DataError" : "std::exception");
    screen->dataError = dataError;
    screen->failing = step;
    dialogs.clear();
    // Runs are compared with a count taken just before the act, because setup and earlier rounds
    // may already have raised it.
    const int before = screen->runs[step];
    GetParam().act(*screen, ticks);
    EXPECT_EQ(screen->runs[step], before + 1);
    // An ASSERT, since the next line reads the first message and must not do so on an empty list.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    const auto& box = dialogs.shown()[0];
    EXPECT_TRUE(dataError ? box.text.startsWith(QStringLiteral("The table is missing"))
                          : box.text.contains(QStringLiteral("no such step")))
        << box.text.toStdString();
    EXPECT_EQ(box.style, deskset::StyleOkExclamation);
    EXPECT_EQ(box.title, QStringLiteral("Failing"));
    EXPECT_FALSE(dialogs.ended());
    EXPECT_TRUE(screen->isVisible() && screen->isEnabled());
    // The same way works again once the fault is gone.
    screen->failing.clear();
    dialogs.clear();
    // The failed act may have left the focus elsewhere. Going back to Text2 can itself run the
    // lost-focus handler of Text1, so the fault is cleared before this and the count is read after
    // it.
    screen->Text2->setFocus();
    const int again = screen->runs[step];
    GetParam().act(*screen, ticks);
    EXPECT_EQ(screen->runs[step], again + 1);
    EXPECT_TRUE(dialogs.shown().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HandlerErrorTest,
    ::testing::Values(
        Way{"ButtonByMouse", "button", [](Failing& s, ManualTicks&) { QTest::mouseClick(s.Command1, Qt::LeftButton); }},
        Way{"ButtonByAccessKey", "button",
            [](Failing& s, ManualTicks&) { QTest::keyClick(s.Text2, Qt::Key_S, Qt::AltModifier); }},
        Way{"ButtonByAccessibility", "button",
            [](Failing& s, ManualTicks&) { deskset::testing::pressByAccessibility(s.Command1); }},
        Way{"LostFocus", "box",
            [](Failing& s, ManualTicks&) {
              // Two moves are needed: the focus starts in Text2, enters Text1, and only on leaving
              // Text1 does the handler run.
              s.Text1->setFocus();
              s.Text2->setFocus();
            }},
        Way{"Timer", "timer", [](Failing&, ManualTicks& t) { t.advance(1000); }},
        Way{"ListLine", "list", [](Failing& s, ManualTicks&) {
              // Both rounds click from the same state, with no line selected. Clearing and
              // clicking together must run the Click handler just once.
              s.List1->clearSelection();
              deskset::testing::clickLine(s.List1, 1);
            }},
        Way{"Picture", "picture", [](Failing& s, ManualTicks&) { QTest::mouseClick(s.Image1, Qt::LeftButton); }},
        Way{"CheckBox", "check", [](Failing& s, ManualTicks&) { QTest::mouseClick(s.Check1, Qt::LeftButton); }},
        Way{"Menu", "menu", [](Failing& s, ManualTicks&) { s.Save->trigger(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A lost-focus step stopped by an error refuses the press that moved the focus.
TEST(HandlerError, AFailedLostFocusStepStopsThePress) {
  ScriptedDialogs dialogs{QStringLiteral("Failing")};
  Program program{QStringLiteral("Failing"), dialogs};
  program.registerScreen<Failing>(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form1"));
  auto* s = program.screenAs<Failing>(QStringLiteral("Form1"));
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  // Both presses below must still be refused with this turned off, so the refusal has to come from
  // the failed step and not from this setting.
  s->Command1->setRefocusStopsPress(false);
  s->failing = "box";
  // The unary plus turns each lambda into a plain function pointer. Without it the two have
  // different types and the braced list cannot be deduced. The two presses are a mouse click and a
  // call of click().
  for (auto press : {+[](Failing& f) { QTest::mouseClick(f.Command1, Qt::LeftButton); },
                     +[](Failing& f) { f.Command1->click(); }}) {
    s->Text1->setFocus();
    const int boxRuns = s->runs["box"];
    press(*s);
    EXPECT_EQ(s->runs["box"], boxRuns + 1);
    // An absolute count, since in neither round may the button's handler run at all.
    EXPECT_EQ(s->runs["button"], 0);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    EXPECT_TRUE(s->Text1->hasFocus());
    // Emptied so that the second press can again be checked for exactly one message.
    dialogs.clear();
  }
}

// Two screens with a button at the same place: the first one's click shows
// the second in its stead, as a quiz's or a game's next screen.
class Step : public Screen {
 public:
  // The size, placement and control positions are the same whatever the name, so a screen that
  // replaces another has its button and picture under the same point of the display.
  Step(Program& p, const QString& name, const QString& next) : Screen(p, name) {
    setCaption(name);
    setClientSize(4800, 3600);
    setPlacement(Placement::CenterScreen);
    Command1 = addButton(QStringLiteral("Command1"), name, {2400, 2400, 1215, 495});
    Image1 = addImage(QStringLiteral("Image1"), {360, 2400, 600, 600});
    Image1->setPressable(QStringLiteral("Next"));
    // Shared by the button and the picture. It counts the press first, then hides its own screen
    // before showing the next, so the count holds even when the screen is gone from view. With no
    // next screen it stops after counting.
    auto go = [this, next] {
      ++presses;
      if (next.isEmpty()) return;
      program().hide(objectName());
      program().show(next);
    };
    connect(Command1, &QPushButton::clicked, this, go);
    connect(Image1, &Image::clicked, this, go);
  }
  CommandButton* Command1;
  Image* Image1;
  int presses = 0;
};

class DoubleClickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.registerScreen(QStringLiteral("Form1"), [](Program& p) { return new Step(p, "Form1", "Form2"); });
    program.registerScreen(QStringLiteral("Form2"), [](Program& p) { return new Step(p, "Form2", "Form3"); });
    program.registerScreen(QStringLiteral("Form3"), [](Program& p) { return new Step(p, "Form3", ""); });
    program.show(QStringLiteral("Form1"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(step(1)));
  }
  // Looks the screen up afresh on each call. A kept pointer would not do, since Form2 is unloaded
  // and made again between rounds.
  Step* step(int n) { return program.screenAs<Step>(QStringLiteral("Form%1").arg(n)); }

  ScriptedDialogs dialogs{QStringLiteral("steps")};
  Program program{QStringLiteral("steps"), dialogs};
};

// Runs once for the button and once for the picture. The first click swaps Form1 for Form2, and
// the second then lands on Form2, which must not count it.
TEST_F(DoubleClickTest, TheSecondClickPressesNothingOnTheScreenTheFirstBroughtUp) {
  const std::function<QWidget*(Step*)> controls[] = {[](Step* s) -> QWidget* { return s->Command1; },
                                                     [](Step* s) -> QWidget* { return s->Image1; }};
  for (const auto& control : controls) {
    // Drops the Form2 of the round before, whose count has reached 1, so that the new one starts
    // at 0 as checked below.
    program.unload(QStringLiteral("Form2"));
    program.show(QStringLiteral("Form1"));
    const int before = step(1)->presses;
    // The callback runs between the two clicks and proves that the second would really hit Form2.
    // An ASSERT inside it leaves only the callback, so the checks after the double-click still
    // run.
    deskset::testing::doubleClick(control(step(1)), [&] {
      ASSERT_TRUE(step(2)->isVisible());
      ASSERT_EQ(QGuiApplication::topLevelAt(control(step(1))->mapToGlobal(control(step(1))->rect().center())),
                step(2)->windowHandle());
    });
    EXPECT_EQ(step(1)->presses, before + 1);
    EXPECT_EQ(step(2)->presses, 0);
    EXPECT_TRUE(step(2)->isVisible());
    // A click of its own presses as ever.
    QTest::mouseClick(control(step(2)), Qt::LeftButton);
    EXPECT_EQ(step(2)->presses, 1);
    EXPECT_TRUE(step(3)->isVisible());
    // Leaves no later screen over Form1 when the next round shows it.
    program.hide(QStringLiteral("Form3"));
  }
}

// The counterpart of the test above: swallowing the second click must be tied to the change of
// screen, or quick presses on one screen would be lost.
TEST_F(DoubleClickTest, ADoubleClickOnAScreenThatStaysIsTwoPresses) {
  program.registerScreen(QStringLiteral("Form4"), [](Program& p) { return new Step(p, "Form4", ""); });
  program.hide(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form4"));
  deskset::testing::doubleClick(step(4)->Command1);
  EXPECT_EQ(step(4)->presses, 2);
}

// Options: the arrows move and choose within their group.
class Options : public Screen {
 public:
  explicit Options(Program& p) : Screen(p, QStringLiteral("Form1")) {
    setClientSize(6000, 4000);
    setBackColor(0x8000000Du);  // the quiz's blue
    // The tops are 240, 740, 1240 and 1740, which leaves 80 between options 420 high.
    for (int i = 0; i < 4; ++i)
      group << addOption(QStringLiteral("Option%1").arg(i + 1), QStringLiteral("Choice %1").arg(i + 1),
                         {240, 240 + i * 500, 3000, 420});
    Frame1 = addFrame(QStringLiteral("Frame1"), QString(), {3600, 240, 2000, 1500});
    // Placed in the frame and not on the screen itself, which puts it in a group of its own.
    Other = addOption(QStringLiteral("Option5"), QStringLiteral("Elsewhere"), {120, 240, 1500, 420}, Frame1);
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("OK"), {240, 2400, 1215, 495});
  }
  QList<QRadioButton*> group;
  QWidget* Frame1;
  QRadioButton* Other;
  CommandButton* Command1;
};

// Relative luminance, as contrast ratios are reckoned.
double luminance(const QColor& c) {
  // Undoes the sRGB curve for one channel between 0 and 1. Dark values are on its straight part;
  // 0.5, for example, gives (0.555 / 1.055) to the power 2.4, about 0.214.
  auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  // The weights add up to 1, so black gives 0 and white gives 1.
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

class OptionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    program.registerScreen<Options>(QStringLiteral("Form1"));
    program.show(QStringLiteral("Form1"));
    s = program.screenAs<Options>(QStringLiteral("Form1"));
    s->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  }
  // Names the first chosen option of the screen's own group, or "none". Other is not in the list
  // and has to be checked by itself.
  QString chosen() const {
    for (QRadioButton* o : s->group)
      if (o->isChecked()) return o->objectName();
    return QStringLiteral("none");
  }

  ScriptedDialogs dialogs{QStringLiteral("options")};
  Program program{QStringLiteral("options"), dialogs};
  Options* s = nullptr;
};

TEST_F(OptionTest, ArrowsMoveAndChooseWithinTheGroup) {
  s->group[0]->setFocus(Qt::TabFocusReason);
  EXPECT_EQ(chosen(), "none");  // the focus alone chooses nothing
  s->group[2]->setEnabled(false);
  const struct {
    Qt::Key key;
    const char* focused;
  } steps[] = {
      {Qt::Key_Down, "Option2"}, {Qt::Key_Down, "Option4"},  // past the disabled one
      {Qt::Key_Right, "Option1"},                            // round from the last
      {Qt::Key_Up, "Option4"},   {Qt::Key_Left, "Option2"},
  };
  for (const auto& step : steps) {
    // The key goes to whichever option has the focus now, so each step starts where the last one
    // ended: Option1, 2, 4, 1, 4, 2.
    QTest::keyClick(QApplication::focusWidget(), step.key);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), step.focused) << step.key;
    EXPECT_EQ(chosen(), step.focused) << step.key;
  }
  // Five arrow steps, including two wraps round the ends, must not have reached into the frame.
  EXPECT_FALSE(s->Other->isChecked());
  // The option of another group is a group of one: an arrow leaves it chosen.
  s->Other->setFocus();
  QTest::keyClick(s->Other, Qt::Key_Down);
  EXPECT_TRUE(s->Other->isChecked());
  // Choosing in the frame's group leaves the choice of the first group as the walk ended it.
  EXPECT_EQ(chosen(), "Option2");
}

// Grabs the same option with and without the focus on each background and takes the differing
// pixels as the focus mark.
TEST_F(OptionTest, TheFocusMarkShowsOnEveryBackgroundOfTheSuite) {
  const quint32 backgrounds[] = {0x8000000Du, 0x00C0FFFFu, 0x80000009u, 0x00FFFF00u, 0x00000000u};
  QRadioButton* option = s->group[1];
  for (quint32 code : backgrounds) {
    s->setBackColor(code);
    option->setFocus();
    ASSERT_TRUE(option->hasFocus());
    const QImage focused = option->grab().toImage();
    // Moves the focus off the option for the comparison picture, with nothing else changed on the
    // screen.
    s->Command1->setFocus();
    const QImage plain = option->grab().toImage();
    // Where the mark differs from the unfocused look, some of it stands out
    // from the background as plainly as text must (a contrast of 3 to 1).
    const double back = luminance(deskset::colorFromCode(code));
    // 1 is the lowest possible contrast. If the two pictures do not differ at all it stays 1 and
    // the check fails.
    double best = 1;
    for (int y = 0; y < focused.height(); ++y)
      for (int x = 0; x < focused.width(); ++x) {
        // Unchanged pixels are skipped, as the option's own text could otherwise reach the
        // contrast by itself.
        if (focused.pixel(x, y) == plain.pixel(x, y)) continue;
        const double l = luminance(QColor(focused.pixel(x, y)));
        // The lighter luminance goes on top, so the ratio is at least 1 for light and dark marks
        // alike. On black, a mark of luminance 0.1 gives 0.15 / 0.05 = 3, which just passes.
        best = std::max(best, (std::max(l, back) + 0.05) / (std::min(l, back) + 0.05));
      }
    EXPECT_GE(best, 3.0) << std::hex << code;
  }
}

// A screen without a control box.
class Boxless : public Screen {
 public:
  explicit Boxless(Program& p) : Screen(p, QStringLiteral("Form1")) {
    setCaption(QStringLiteral("Quiz"));
    setControlBox(false);
    setClientSize(7875, 5520);
    setPlacement(Placement::CenterScreen);
  }
};

// Takes one screen through three frames in turn: its own title bar, no bar at all, and the window
// manager's frame. Each stage builds on the state the last one left.
TEST(ControlBox, WithoutOneNoWindowManagerDrawsAButton) {
  ScriptedDialogs dialogs{QStringLiteral("quiz")};
  Program program{QStringLiteral("quiz"), dialogs};
  program.registerScreen<Boxless>(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form1"));
  Screen* s = program.screen(QStringLiteral("Form1"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(s));
  // Read from the native window, which exists once the screen has been shown, and so tells what
  // the window manager is asked for.
  const Qt::WindowFlags flags = s->windowHandle()->flags();
  EXPECT_TRUE(flags & Qt::FramelessWindowHint);
  for (Qt::WindowType hint : {Qt::WindowSystemMenuHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                              Qt::WindowCloseButtonHint})
    EXPECT_FALSE(flags & hint) << hint;
  // The caption stands in the screen's own title bar, above the client area
  // of the designed size, and follows the caption.
  auto* caption = s->findChild<QLabel*>(QStringLiteral("Caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->isVisible());
  EXPECT_EQ(caption->text(), QStringLiteral("Quiz"));
  s->setCaption(QStringLiteral("Quiz again"));
  EXPECT_EQ(caption->text(), QStringLiteral("Quiz again"));
  // Sizes are set in units of 15 to the pixel here: 7875 / 15 = 525 and 5520 / 15 = 368. The title
  // bar must not take its height from the client area.
  EXPECT_EQ(s->client()->size(), QSize(525, 368));
  // Both corners are mapped into the screen's coordinates, so they compare even if the two widgets
  // have different parents.
  EXPECT_LT(caption->mapTo(s, QPoint()).y(), s->client()->mapTo(s, QPoint()).y());
  // Borderless, as the screen saver: no title bar either.
  s->setBorderless(true);
  // Qt hides a window whose flags are changed, so it is shown again. Otherwise the caption would
  // count as invisible merely because its window was.
  s->show();
  EXPECT_FALSE(caption->isVisible());
  EXPECT_TRUE(s->windowFlags() & Qt::FramelessWindowHint);
  // With a control box the window manager's frame is back.
  s->setBorderless(false);
  s->setControlBox(true);
  s->show();
  EXPECT_FALSE(s->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(s->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(caption->isVisible());
}

// A control with a pop-up menu, by keys.
TEST(PopUpMenu, OpensAtTheControlOnTheMenuKeyAndShiftF10) {
  ScriptedDialogs dialogs{QStringLiteral("menus")};
  Program program{QStringLiteral("menus"), dialogs};
  program.registerScreen(QStringLiteral("Form1"), [](Program& p) {
    auto* s = new Screen(p, QStringLiteral("Form1"));
    s->setClientSize(6000, 4000);
    s->addTextBox(QStringLiteral("Text1"), {120, 120, 1500, 300});
    auto* chart = s->addImage(QStringLiteral("Chart1"), {2000, 120, 3000, 3000});
    // Lets the picture take the keyboard focus, without which the key presses below would not be
    // its own.
    chart->setFocusPolicy(Qt::StrongFocus);
    QMenu* menu = s->addMenu(QStringLiteral("Chart"), QStringLiteral("Chart"), false);
    // Put first on purpose for the check below: the menu must open with threedBar active, the
    // first real item and not the separator.
    s->addMenuSeparator(menu);
    s->addMenuItem(menu, QStringLiteral("threedBar"), QStringLiteral("3d Bar"));
    s->addMenuItem(menu, QStringLiteral("twodBar"), QStringLiteral("2d Bar"));
    popUpOnMenuKeys(chart, menu);
    return s;
  });
  program.show(QStringLiteral("Form1"));
  Screen* s = program.screen(QStringLiteral("Form1"));
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  auto* chart = s->findChild<QWidget*>(QStringLiteral("Chart1"));
  auto* menu = s->findChild<QMenu*>(QStringLiteral("Chart"));
  // Plain F10 and Space are there to show that neither the key without Shift nor any key at all is
  // enough to open the menu.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool opens;
  } cases[] = {{Qt::Key_Menu, Qt::NoModifier, true},
               {Qt::Key_F10, Qt::ShiftModifier, true},
               {Qt::Key_F10, Qt::NoModifier, false},
               {Qt::Key_Space, Qt::NoModifier, false}};
  for (const auto& c : cases) {
    chart->setFocus();
    QTest::keyClick(chart, c.key, c.modifiers);
    EXPECT_EQ(menu->isVisible(), c.opens) << c.key;
    if (!c.opens) continue;
    // The menu opens at the middle of the control. The point one pixel further right and down is
    // tested so as to lie inside the menu and not on its corner.
    EXPECT_TRUE(menu->geometry().contains(chart->mapToGlobal(chart->rect().center()) + QPoint(1, 1)));
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->objectName(), QStringLiteral("threedBar"));
    // Closes the menu before the next case, as an open pop-up takes the keyboard and would still
    // be visible when a key that opens nothing is checked.
    QTest::keyClick(menu, Qt::Key_Escape);
    EXPECT_FALSE(menu->isVisible());
  }
  // The keys belong to the control: in another one they open nothing.
  auto* box = s->findChild<QWidget*>(QStringLiteral("Text1"));
  box->setFocus();
  QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_FALSE(menu->isVisible());
}

// What assistive tools see of the runtime's controls.
TEST(Accessibility, ButtonsAndPicturesAreNamedAndPressable) {
  ScriptedDialogs dialogs{QStringLiteral("seen")};
  Program program{QStringLiteral("seen"), dialogs};
  program.registerScreen(QStringLiteral("Form1"), [](Program& p) { return new Step(p, "Form1", ""); });
  program.show(QStringLiteral("Form1"));
  auto* s = program.screenAs<Step>(QStringLiteral("Form1"));
  s->Command1->setText(QStringLiteral("&Next"));
  // With no name set by hand, the accessible name has to come from the button's text, without the
  // ampersand.
  s->Command1->setAccessibleName(QString());
  // Not made pressable, so it must be seen as a graphic and offer no press action, unlike Image1.
  Image* still = s->addImage(QStringLiteral("Image2"), {2000, 120, 600, 600});
  still->setAccessibleName(QStringLiteral("Butterfly"));
  const struct {
    QWidget* control;
    QAccessible::Role role;
    const char* name;
    bool pressable;
  } cases[] = {
      {s->Command1, QAccessible::Button, "Next", true},
      {s->Image1, QAccessible::Button, "Next", true},
      {still, QAccessible::Graphic, "Butterfly", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control->objectName().toStdString());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(c.control);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), c.role);
    EXPECT_EQ(face->text(QAccessible::Name), QLatin1String(c.name));
    // Even the still picture must have an action interface; what sets it apart is that its list
    // lacks the press action.
    ASSERT_NE(face->actionInterface(), nullptr);
    EXPECT_EQ(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()),
              c.pressable);
  }
  EXPECT_EQ(QAccessible::queryAccessibleInterface(s->Command1)->text(QAccessible::Accelerator),
            QKeySequence(QStringLiteral("Alt+N")).toString(QKeySequence::NativeText));
  // The picture's press goes the way of its click.
  deskset::testing::pressByAccessibility(s->Image1);
  // The one shared counter shows that the press reached the same handler as a click, and the next
  // check that it also moved the focus as a click does.
  EXPECT_EQ(s->presses, 1);
  EXPECT_TRUE(s->Image1->hasFocus());
  // A picture in the tab order: Tab reaches it, Enter and Space press it.
  s->Command1->setFocus();
  // Image1 was added after the button, so going back from the button wraps round to it, passing
  // over the still picture, which was added later.
  QTest::keyClick(s->Command1, Qt::Key_Backtab);
  ASSERT_EQ(QApplication::focusWidget(), s->Image1);
  QTest::keyClick(s->Image1, Qt::Key_Return);
  QTest::keyClick(s->Image1, Qt::Key_Space);
  // One press by accessibility, one by Enter and one by Space.
  EXPECT_EQ(s->presses, 3);
  // Disabled, nothing presses it.
  s->Image1->setEnabled(false);
  // The count must stay at 3, so being disabled also closes the way that uses neither mouse nor
  // keys.
  deskset::testing::pressByAccessibility(s->Image1);
  EXPECT_EQ(s->presses, 3);
}

}  // namespace
