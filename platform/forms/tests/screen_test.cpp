// The forms runtime: load once, hide and unload, the close rule, the end of the
// program, designed places, buddies, and the press rules of command buttons.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "file_edges.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/look.h"
#include "forms/program.h"
#include "forms/rowlayout.h"
#include "forms/screen.h"
#include "forms/timer.h"
#include "scripted_dialogs.h"
#include "widget_input.h"

using namespace deskset::forms;
using deskset::testing::ScriptedDialogs;

namespace {

// A small designed screen: a box whose lost-focus step may refuse, and a
// button whose click is counted.
class Sample : public Screen {
 public:
  explicit Sample(Program& p) : Screen(p, QStringLiteral("Form1")) {
    setCaption(QStringLiteral("Sample"));
    setClientSize(4800, 3600);
    Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("&Age"), {120, 120, 1200, 300});
    Text1 = addTextBox(QStringLiteral("Text1"), {1440, 120, 1500, 300}, Label1);
    Text2 = addTextBox(QStringLiteral("Text2"), {1440, 600, 1500, 300});
    Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Continue"), {1440, 1200, 1215, 495});
    Timer1 = addTimer(QStringLiteral("Timer1"), 1000);
    // The flags are read when the focus leaves, so a test sets them just before the press it wants
    // to influence. More than one may be set: with refuse and endOnLeave the message comes first
    // and then the end.
    connect(Text1, &TextBox::lostFocus, this, [this] {
      ++lostFocus;
      if (refuse) {
        dialogs().messageBox(QStringLiteral("refused"), 48, QStringLiteral("Gate"));
        // Taking the focus back is what makes this a refusal. Command1 then drops the press,
        // unless setRefocusStopsPress(false) told it to go on.
        Text1->setFocus();
      }
      if (forward) Text2->setFocus();
      if (endOnLeave) program().end(0);
    });
    connect(Command1, &QPushButton::clicked, this, [this] { order << QStringLiteral("click"); ++clicks; });
    connect(Timer1, &Timer::tick, this, [this] { ++ticks; });
  }
  void load() override { ++loads; }

  Label* Label1;
  TextBox* Text1;
  TextBox* Text2;
  CommandButton* Command1;
  Timer* Timer1;
  int loads = 0, clicks = 0, lostFocus = 0, ticks = 0;
  bool refuse = false, endOnLeave = false, forward = false;
  // The button adds "click" here and some tests add "lost" from their own connection, so the list
  // shows which of the two came first.
  QStringList order;
};

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installed before any screen is built, so that Timer1 runs on the test's time and can be
    // driven with ticks.advance.
    TickSource::install(&ticks);
    program.registerScreen<Sample>(QStringLiteral("Form1"));
  }
  // The source is a member of the fixture, so it is taken out before the fixture is destroyed.
  void TearDown() override { TickSource::install(nullptr); }

  // Waits for the window to become active, because in an inactive window setFocus is just
  // remembered and the lost-focus steps that these tests rely on would not run as they do for a
  // user.
  Sample* shown() {
    program.show(QStringLiteral("Form1"));
    auto* s = program.screenAs<Sample>(QStringLiteral("Form1"));
    s->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(s));
    return s;
  }

  // Members are destroyed in reverse order, so the program goes first, while the dialogs and the
  // ticks it was given still exist.
  ManualTicks ticks;
  ScriptedDialogs dialogs{QStringLiteral("sample")};
  Program program{QStringLiteral("sample"), dialogs};
};

TEST_F(FormsTest, LoadRunsOnceAcrossHideAndShow) {
  Sample* s = shown();
  s->Text1->setText(QStringLiteral("kept"));
  program.hide(QStringLiteral("Form1"));
  program.show(QStringLiteral("Form1"));
  EXPECT_EQ(s->loads, 1);
  // The same object comes back after a hide, which is why the typed text is still there and the
  // load count stays at one.
  EXPECT_EQ(program.screen(QStringLiteral("Form1")), s);
  EXPECT_EQ(s->Text1->text(), QStringLiteral("kept"));
}

TEST_F(FormsTest, UnloadBuildsAfreshAndStopsTimers) {
  // A guarded pointer, since the test has to see the screen being deleted.
  QPointer<Sample> first = shown();
  first->Text1->setText(QStringLiteral("gone"));
  program.unload(QStringLiteral("Form1"));
  EXPECT_FALSE(first->isVisible());
  // The screen object still exists at this point. Its timer must be disarmed by the unload itself
  // and not wait for the destructor.
  EXPECT_FALSE(ticks.isArmed(*first->Timer1));
  // Deferred deletions are not run by ordinary event processing at this level, so they are asked
  // for by their type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(first.isNull());
  Sample* second = shown();
  EXPECT_EQ(second->loads, 1);
  EXPECT_TRUE(second->Text1->text().isEmpty());
}

TEST_F(FormsTest, CloseBoxEndsTheProgramByDefault) {
  Sample* s = shown();
  s->close();
  EXPECT_TRUE(dialogs.ended());
  // The ended program keeps the screen object but disables it, so it takes no more input.
  EXPECT_FALSE(s->isEnabled());
}

TEST_F(FormsTest, CloseRuleIsTheProgramsChoice) {
  int asked = 0;
  // The rule replaces the default: the close box hides the screen here and the program does not
  // end.
  program.setCloseRule([&](Screen& s) {
    ++asked;
    s.hide();
  });
  Sample* s = shown();
  s->close();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(dialogs.ended());
  EXPECT_FALSE(s->isVisible());
}

TEST_F(FormsTest, EndingLeavesNothingQueuedToRun) {
  Sample* s = shown();
  // A click already queued when the program ends goes nowhere.
  QTest::mousePress(s->Command1, Qt::LeftButton);
  program.end(0);
  QTest::mouseRelease(s->Command1, Qt::LeftButton);
  // Five times the interval of Timer1, which would give ticks if the timer were still running.
  ticks.advance(5000);
  EXPECT_EQ(s->clicks, 0);
  EXPECT_EQ(s->ticks, 0);
  EXPECT_TRUE(dialogs.ended());
  // Asking for a screen after the end must not bring it back to life.
  program.show(QStringLiteral("Form1"));
  EXPECT_FALSE(s->isEnabled());
}

TEST_F(FormsTest, ControlsStandAtTheirTwipsPlaces) {
  Sample* s = shown();
  EXPECT_EQ(s->client()->size(), QSize(320, 240));
  EXPECT_EQ(s->Text1->geometry(), QRect(96, 8, 100, 20));
  // 1440, 1200, 1215 and 495 twips divided by fifteen give 96, 80, 81 and 33 pixels.
  EXPECT_EQ(s->Command1->geometry(), QRect(96, 80, 81, 33));
  EXPECT_EQ(s->Text1->objectName(), QStringLiteral("Text1"));
  EXPECT_EQ(s->Label1->buddy(), s->Text1);
  EXPECT_EQ(s->Text1->accessibleName(), QStringLiteral("Age"));
  EXPECT_EQ(s->Command1->accessibleName(), QStringLiteral("Continue"));
  EXPECT_EQ(s->findChild<QWidget*>(QStringLiteral("Command1")), s->Command1);
}

TEST_F(FormsTest, LabelsShowMarkupAsTyped) {
  Sample* s = shown();
  s->Label1->setText(QStringLiteral("<b>Ann</b>"));
  // The format is checked and not the text, because text() returns the same string whether or not
  // a label draws it as markup.
  EXPECT_EQ(s->Label1->textFormat(), Qt::PlainText);
}

// Every way of pressing the button runs the box's lost-focus step first.
struct PressCase {
  const char* name;
  std::function<void(Sample&)> press;
  // GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure,
  // where it would otherwise dump the object's bytes.
  friend void PrintTo(const PressCase& c, std::ostream* os) { *os << c.name; }
};

class PressTest : public FormsTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressTest, LostFocusRunsBeforeTheStep) {
  Sample* s = shown();
  s->Text1->setFocus();
  QObject::connect(s->Text1, &TextBox::lostFocus, s, [s] { s->order << QStringLiteral("lost"); });
  GetParam().press(*s);
  EXPECT_EQ(s->order, (QStringList{QStringLiteral("lost"), QStringLiteral("click")}));
}

TEST_P(PressTest, ARefusingStepStopsThePress) {
  Sample* s = shown();
  s->Text1->setFocus();
  s->refuse = true;
  GetParam().press(*s);
  EXPECT_EQ(s->clicks, 0);
  // Exactly one message shows that the box's step ran once, although the focus left the box and
  // came back.
  EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("refused")});
  EXPECT_FALSE(s->Command1->isDown());
  // The next press checks again.
  s->refuse = false;
  GetParam().press(*s);
  EXPECT_EQ(s->clicks, 1);
}

TEST_P(PressTest, AStepThatEndsTheProgramStopsThePress) {
  Sample* s = shown();
  s->Text1->setFocus();
  s->endOnLeave = true;
  GetParam().press(*s);
  EXPECT_EQ(s->clicks, 0);
  EXPECT_TRUE(dialogs.ended());
}

// A step that sends the focus on to another box refuses nothing.
TEST_P(PressTest, AStepThatMovesTheFocusOnLetsThePressGoOn) {
  if (std::string(GetParam().name).starts_with("Tab")) GTEST_SKIP() << "Tab lands in the box the step chose";
  Sample* s = shown();
  s->Text1->setFocus();
  s->forward = true;
  GetParam().press(*s);
  EXPECT_EQ(s->clicks, 1);
  EXPECT_FALSE(s->Command1->isDown());
}

// A screen whose steps run after its gates, whatever the gate did with the
// focus: the press goes on unless the screen was disabled or the program ended.
TEST_P(PressTest, WithRefocusAllowedTheStepRunsAfterTheRefusal) {
  Sample* s = shown();
  s->Command1->setRefocusStopsPress(false);
  s->Text1->setFocus();
  s->refuse = true;
  GetParam().press(*s);
  EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("refused")});
  // Tab never leaves the refusing box, so only a press on the button goes on.
  EXPECT_EQ(s->clicks, std::string(GetParam().name).starts_with("Tab") ? 0 : 1);
  EXPECT_FALSE(s->Command1->isDown());
  s->refuse = false;
  s->endOnLeave = true;
  // The press must start from Text1 again, or no lost-focus step would run and nothing would end
  // the program.
  s->Text1->setFocus();
  // The first press may have clicked already, once or not at all depending on the case, so the
  // second is measured from here.
  const int before = s->clicks;
  GetParam().press(*s);
  EXPECT_EQ(s->clicks, before);
  EXPECT_TRUE(dialogs.ended());
}

// Each of the five tests above runs with each of these six cases. The access key is the C of
// "&Continue" and goes to whichever widget has the focus. Two of the tests tell the tab cases by a
// name that starts with "Tab", so a new case that tabs to the button needs that prefix. The last
// argument makes the case's name part of the test's name.
INSTANTIATE_TEST_SUITE_P(
    Forms, PressTest,
    ::testing::Values(
        PressCase{"Mouse", [](Sample& s) { QTest::mouseClick(s.Command1, Qt::LeftButton); }},
        PressCase{"AccessKey", [](Sample&) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier); }},
        PressCase{"TabThenEnter",
                  [](Sample& s) {
                    s.Text2->hide();  // the button is next in the tab order
                    QTest::keyClick(s.Text1, Qt::Key_Tab);
                    // If the step refused or ended the program, Tab did not reach the button, and
                    // no key is sent to it. Pressing it regardless would hide the very thing the
                    // tests look for.
                    if (QApplication::focusWidget() == s.Command1) QTest::keyClick(s.Command1, Qt::Key_Return);
                  }},
        PressCase{"TabThenSpace",
                  [](Sample& s) {
                    s.Text2->hide();
                    QTest::keyClick(s.Text1, Qt::Key_Tab);
                    if (QApplication::focusWidget() == s.Command1) QTest::keyClick(s.Command1, Qt::Key_Space);
                  }},
        // A screen reader's or a switch device's press moves no focus itself.
        PressCase{"Accessibility", [](Sample& s) { deskset::testing::pressByAccessibility(s.Command1); }},
        PressCase{"Program", [](Sample& s) { s.Command1->click(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// An assistive tool can press a button of a window that is not the active
// one: the box it leaves still runs its lost-focus step first, and may refuse.
TEST_F(FormsTest, APressInAWindowThatIsNotActiveRunsTheLostFocusStepFirst) {
  Sample* s = shown();
  s->Text1->setFocus();
  QWidget other;
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  ASSERT_FALSE(s->isActiveWindow());
  QObject::connect(s->Text1, &TextBox::lostFocus, s, [s] { s->order << QStringLiteral("lost"); });
  s->refuse = true;
  deskset::testing::pressByAccessibility(s->Command1);
  EXPECT_EQ(s->order, QStringList{QStringLiteral("lost")});
  EXPECT_EQ(s->clicks, 0);
  // This asks the window and not the application, since another window is active; it is the box
  // that would get the keyboard when the screen becomes active again.
  EXPECT_EQ(s->focusWidget(), s->Text1);
  s->refuse = false;
  deskset::testing::pressByAccessibility(s->Command1);
  // The list keeps growing over both presses: the first "lost" is from the refused one, the second
  // "lost" and the "click" are from the one that went through.
  EXPECT_EQ(s->order, (QStringList{QStringLiteral("lost"), QStringLiteral("lost"), QStringLiteral("click")}));
}

TEST_F(FormsTest, EnterAndSpacePressAFocusedButton) {
  Sample* s = shown();
  s->Command1->setFocus();
  QTest::keyClick(s->Command1, Qt::Key_Return);
  // Qt reports the keypad's Enter as a different key from Return, so each is tried on its own.
  QTest::keyClick(s->Command1, Qt::Key_Enter, Qt::KeypadModifier);
  QTest::keyClick(s->Command1, Qt::Key_Space);
  EXPECT_EQ(s->clicks, 3);
}

TEST_F(FormsTest, AMessageDuringTheMouseDownStillClicksOnce) {
  // A gate's box swallows the mouse release; the press still becomes a click.
  Sample* s = shown();
  s->Text1->setFocus();
  QObject::connect(s->Text1, &TextBox::lostFocus, s, [this, s] {
    dialogs.messageBox(QStringLiteral("note"), 48, QStringLiteral("Gate"));
    QTest::mouseRelease(s->Text2, Qt::LeftButton);  // the release lands elsewhere
  });
  // No release is ever sent to the button, so the click must have come by the time mousePress
  // returns.
  QTest::mousePress(s->Command1, Qt::LeftButton);
  EXPECT_EQ(s->clicks, 1);
  EXPECT_FALSE(s->Command1->isDown());
}

TEST_F(FormsTest, MenusCarryNamesCaptionsAndShortcuts) {
  Sample* s = shown();
  QMenu* file = s->addMenu(QStringLiteral("File"), QStringLiteral("&File"));
  QAction* open = s->addMenuItem(file, QStringLiteral("Open"), QStringLiteral("&Open"), QKeySequence(QStringLiteral("Ctrl+O")));
  QMenu* popup = s->addMenu(QStringLiteral("Chart"), QStringLiteral("Chart"), false);
  int opened = 0;
  QObject::connect(open, &QAction::triggered, s, [&] { ++opened; });
  // menuBar() can be used here because Sample keeps its control box and so has no header of its
  // own in the menu's place.
  EXPECT_TRUE(s->menuBar()->actions().contains(file->menuAction()));
  EXPECT_FALSE(s->menuBar()->actions().contains(popup->menuAction()));
  s->Text1->setFocus();
  // The key goes to a text box while the menu is closed, so the item can be reached through its
  // shortcut alone.
  QTest::keyClick(s->Text1, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(opened, 1);
}

TEST_F(FormsTest, AMissingPictureShowsAPlaceholderThatTakesClicks) {
  Sample* s = shown();
  Image* image = s->addImage(QStringLiteral("Image1"), {0, 0, 1500, 1500});
  EXPECT_FALSE(image->loadPicture(QStringLiteral("/nonexistent/correct.bmp"), QSize(40, 30)));
  // The size given with the path replaces the designed one, which would be 100 by 100 pixels.
  EXPECT_EQ(image->size(), QSize(40, 30));
  EXPECT_EQ(image->missingFile(), QStringLiteral("/nonexistent/correct.bmp"));
  QSignalSpy clicked(image, &Image::clicked);
  // A child added to a window that is already visible stays hidden until it is shown.
  image->show();
  QTest::mouseClick(image, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  // A named pipe or a folder in the picture's place is a missing picture, at once.
  QTemporaryDir dir;
  // Opening a named pipe for reading normally waits for a writer, so a load that simply opened the
  // path could hang.
  const deskset::testing::NamedPipe pipe(dir.filePath("pipe.bmp"));
  for (const QString& path : {pipe.path(), dir.path()}) {
    EXPECT_FALSE(image->loadPicture(path, QSize(40, 30)));
    EXPECT_EQ(image->missingFile(), path);
  }
  EXPECT_FALSE(pipe.released()) << "the load waited on the pipe";
}

TEST_F(FormsTest, AnImageGivenTheFocusIsClickedByEnterOrSpace) {
  Sample* s = shown();
  Image* image = s->addImage(QStringLiteral("Image1"), {0, 0, 1500, 1500});
  image->show();
  QSignalSpy clicked(image, &Image::clicked);
  // By default it takes no focus, so it stays out of the tab order.
  EXPECT_EQ(image->focusPolicy(), Qt::NoFocus);
  image->setFocusPolicy(Qt::StrongFocus);
  image->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), image);
  // Each row gives a key, its modifiers and the clicks expected. Return with Ctrl must not click,
  // and neither must an ordinary letter.
  const struct {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int clicks;
  } cases[] = {
      {Qt::Key_Return, Qt::NoModifier, 1}, {Qt::Key_Enter, Qt::KeypadModifier, 1}, {Qt::Key_Space, Qt::NoModifier, 1},
      {Qt::Key_Return, Qt::ControlModifier, 0}, {Qt::Key_A, Qt::NoModifier, 0},
  };
  for (const auto& c : cases) {
    clicked.clear();
    QTest::keyClick(image, c.key, c.modifiers);
    EXPECT_EQ(clicked.count(), c.clicks) << c.key;
  }
  clicked.clear();
  // The last argument marks the event as an auto-repeat, which keyClick cannot send. A key held
  // down must not turn into a row of clicks.
  QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
  QApplication::sendEvent(image, &held);
  EXPECT_EQ(clicked.count(), 0);
}

TEST_F(FormsTest, AnImageIsSizedToItsPictureUnlessStretched) {
  Sample* s = shown();
  QPixmap picture(28, 26);
  picture.fill(Qt::red);
  Image* sized = s->addImage(QStringLiteral("Image1"), {150, 150, 3000, 3000}, picture);
  Image* stretched = s->addImage(QStringLiteral("Image2"), {150, 150, 3000, 3000}, picture, true);
  // 150 twips are 10 pixels and 3000 are 200. Both images keep the designed corner, but the first
  // takes the picture's 28 by 26 and the second the full 200 by 200.
  EXPECT_EQ(sized->geometry(), QRect(10, 10, 28, 26));
  EXPECT_EQ(stretched->geometry(), QRect(10, 10, 200, 200));
}

TEST_F(FormsTest, DesignedColoursReachEveryKindOfControl) {
  Sample* s = shown();
  QWidget* controls[] = {s->Label1, s->Text1, s->Command1};
  for (QWidget* c : controls) {
    // The lowest byte of a colour code is red and the next is green, so 0x0000FFFF is red and
    // green together, which is yellow.
    setForeColor(c, 0x000000FFu);  // red
    setBackColor(c, 0x0000FFFFu);  // yellow
    // Labels, buttons and text boxes each draw their text with a different palette role, so all
    // three are expected to carry the colour on every control.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      EXPECT_EQ(c->palette().color(role), QColor(255, 0, 0)) << c->objectName().toStdString();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
      EXPECT_EQ(c->palette().color(role), QColor(255, 255, 0)) << c->objectName().toStdString();
    EXPECT_TRUE(c->autoFillBackground());
  }
  // An option's caption takes the colour; its mark stays dark in its white box.
  QRadioButton* option = s->addOption(QStringLiteral("Option1"), QStringLiteral("Gangtok"), {0, 0, 1500, 300});
  setForeColor(option, 0x0080FF80u);
  EXPECT_EQ(option->palette().color(QPalette::WindowText), QColor(0x80, 0xFF, 0x80));
  EXPECT_EQ(option->palette().color(QPalette::Text), QApplication::palette().color(QPalette::Text));
  // A label drawn with its colours, not the screen's.
  const QImage drawn = s->Label1->grab().toImage();
  // The caption starts at the top left, so the bottom right pixel shows the label's background.
  EXPECT_EQ(drawn.pixelColor(drawn.width() - 1, drawn.height() - 1), QColor(255, 255, 0));
}

}  // namespace

// A screen without designed places: label and box rows, then the buttons.
TEST_F(FormsTest, RowLayoutGivesBuddiesNamesAndTheFocusOrder) {
  class Rows : public Screen {
   public:
    explicit Rows(Program& p) : Screen(p, QStringLiteral("Form2")) {
      // The empty rectangles are placeholders, as layOutRows decides where the boxes stand.
      Text1 = addTextBox(QStringLiteral("Text1"), {});
      Text2 = addTextBox(QStringLiteral("Text2"), {});
      Text3 = addTextBox(QStringLiteral("Text3"), {});
      Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Continue"), {});
      RowLook look;
      look.title = QStringLiteral("Title here");
      look.columns = 2;
      layOutRows(this, look,
                 {{QStringLiteral("Name"), Text1}, {QStringLiteral("Age "), Text2}, {QStringLiteral("Town"), Text3}},
                 {Command1});
    }
    TextBox *Text1, *Text2, *Text3;
    CommandButton* Command1;
  };
  program.registerScreen<Rows>(QStringLiteral("Form2"));
  program.show(QStringLiteral("Form2"));
  auto* r = program.screenAs<Rows>(QStringLiteral("Form2"));
  const QList<QLabel*> labels = r->client()->findChildren<QLabel*>();
  QStringList buddies;
  for (QLabel* l : labels)
    if (l->buddy()) buddies << l->text() + "=" + l->buddy()->objectName();
  EXPECT_EQ(buddies, (QStringList{"Name=Text1", "Age =Text2", "Town=Text3"}));
  // The label keeps its trailing blank, as the list above shows, but the accessible name is
  // trimmed.
  EXPECT_EQ(r->Text2->accessibleName(), "Age");
  EXPECT_EQ(r->findChild<QLabel*>("Title")->text(), "Title here");
  // A window remembers its focus widget even while it is not active, so there is no wait here.
  EXPECT_EQ(r->focusWidget(), r->Text1);
  QStringList order;
  // The focus chain is a ring that also holds widgets Tab does not stop at, so those are passed
  // over. With fewer than four stops the walk would come round to Text1 again and the comparison
  // would fail, not loop for ever.
  for (QWidget* w = r->Text1; order.size() < 4; w = w->nextInFocusChain())
    if (w->focusPolicy() & Qt::TabFocus) order << w->objectName();
  EXPECT_EQ(order, (QStringList{"Text1", "Text2", "Text3", "Command1"}));
  // Two columns: the third row stands to the right of the first.
  EXPECT_GT(r->Text3->mapTo(r, QPoint()).x(), r->Text1->mapTo(r, QPoint()).x());
}
