/*
 * Drives the loan screens through focus moves, key presses and clicks, then checks the boxes, the
 * visible screens and the messages recorded by the scripted dialogs. The gates on age, term and
 * guarantor salary run when the focus leaves their box, so those tests enter text with type() and
 * then move on; setText() merely prepares values. Later tests press the calculate buttons, whose
 * figures depend on boxes of several screens. Some cases end the program, so loops that contain
 * them rebuild the desk and its dialogs for each round.
 */
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include "emifactor.h"
#include "fixture.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form7.h"
#include "screen.h"
#include "widget_input.h"

using namespace dwellfund;
using dwellfund::testing::DeskTest;

namespace {

// The widgets Tab visits from `first`, until it comes back round.
QStringList tabChain(QWidget* first, int count) {
  // The result has exactly `count` names, starting with `first` itself. Widgets that are disabled
  // or do not take Tab focus are passed over, as Tab would pass over them.
  QStringList out;
  QWidget* w = first;
  for (int i = 0; i < count; ++i) {
    out << w->objectName();
    w = w->nextInFocusChain();
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled()) w = w->nextInFocusChain();
  }
  return out;
}

}  // namespace

// Starting a new loan displays Form1, which is why its window state and focus can be checked
// below; the other two screens are only asked for their title and focus chain.
TEST_F(DeskTest, ScreensOpenMaximizedWithTheirTabOrder) {
  desk->form7().NLoan->trigger();
  const struct { QWidget* screen; QWidget* first; QStringList order; } cases[] = {
      {&desk->form1(), desk->form1().Text1,
       {"Text1", "Text9", "Text3", "Text11", "Check1", "Check2", "Text4", "Text5", "Text6", "Text7", "Command1"}},
      {&desk->form2(), desk->form2().Text1,
       {"Text1", "Text2", "Text4", "Text5", "Text6", "Text3", "Text7", "Text8", "Text9", "Text10", "Text11",
        "Text13", "Text12", "Command1", "Command3"}},
      {&desk->form3(), desk->form3().Text1,
       {"Text1", "Text6", "Text2", "Text3", "Text4", "Text5", "Command1", "Command3"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.screen->windowTitle(), "Housing Loan");
    EXPECT_EQ(tabChain(c.first, c.order.size()), c.order) << c.screen->objectName().toStdString();
  }
  EXPECT_TRUE(desk->form1().windowState() & Qt::WindowMaximized);
  EXPECT_EQ(desk->form1().focusWidget(), desk->form1().Text1);
  EXPECT_EQ(desk->form1().Check1->text(), "Employed");
  EXPECT_EQ(desk->form1().Check2->text(), "Self Employed");
}

TEST_F(DeskTest, AgeGateAtItsBorders) {
  // The limit is 60 inclusive: 59.99 passes and 60 ends the program. Blanks around a number are
  // ignored, so " 61 " counts as 61, whereas "35 years" is not a number at all. An empty box
  // passes without a message.
  const struct { QString age; bool ends; bool notANumber; } cases[] = {
      {"59", false, false}, {"59.99", false, false}, {"60", true, false}, {"60.5", true, false},
      {" 61 ", true, false}, {"", false, false}, {"abc", false, true}, {"35 years", false, true},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    DeskTest::SetUp();  // a fresh desk each time: the gate may end it
    desk->form7().NLoan->trigger();
    Form1& a = desk->form1();
    type(a.Text9, c.age);
    leaveFor(a.Text3);
    EXPECT_EQ(dialogs.ended(), c.ends) << c.age.toStdString();
    if (c.ends) {
      ASSERT_EQ(dialogs.texts(), QStringList{"Sorry you are not eligible"});
      EXPECT_EQ(dialogs.last()->style, 64);
      EXPECT_EQ(dialogs.last()->title, "Sorry");
      EXPECT_FALSE(a.isVisible());
      // The screen is already hidden here. The count staying at one shows that Continue neither
      // repeats the gate's message nor adds its own.
      a.Command1->click();  // a click that was under way does not go on
      EXPECT_EQ(dialogs.shown().size(), 1u);
    } else if (c.notANumber) {
      ASSERT_EQ(dialogs.shown().size(), 1u);
      EXPECT_TRUE(dialogs.last()->text.contains("number"));
      EXPECT_EQ(a.Text9->text(), "");
      EXPECT_TRUE(a.Text9->hasFocus());
    } else {
      EXPECT_TRUE(dialogs.shown().empty()) << c.age.toStdString();
      EXPECT_TRUE(a.Text3->hasFocus());
    }
    // The desk works through the dialogs object, so it is dropped before that object is replaced.
    desk.reset();
    dialogs = deskset::testing::ScriptedDialogs("Housing Loan");
  }
}

TEST_F(DeskTest, TermGateEmptiesAndRefocusesAboveFifteen) {
  desk->form7().NLoan->trigger();
  // Continue on Form1 needs these four boxes filled before it opens Form2; 30 also keeps the age
  // gate quiet.
  desk->form1().Text1->setText("x");
  desk->form1().Text3->setText("x");
  desk->form1().Text7->setText("1");
  desk->form1().Text9->setText("30");
  desk->form1().Command1->click();
  Form2& p = desk->form2();
  ASSERT_TRUE(p.isVisible());
  // Fifteen itself is allowed and anything above it is refused, fractions included: 15.5 fails. An
  // empty term passes the gate and is left to the required-box check of Continue.
  const struct { QString term; bool refused; } cases[] = {
      {"15", false}, {"5", false}, {"15.5", true}, {"16", true}, {"", false},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    type(p.Text3, c.term);
    tab();
    if (c.refused) {
      ASSERT_EQ(dialogs.texts(), QStringList{"Sorry! Enter the term within 15 yrs "}) << c.term.toStdString();
      EXPECT_EQ(dialogs.last()->style, 64);
      EXPECT_EQ(dialogs.last()->title, "Sorry");
      EXPECT_EQ(p.Text3->text(), "");
      EXPECT_TRUE(p.Text3->hasFocus());
    } else {
      EXPECT_TRUE(dialogs.shown().empty()) << c.term.toStdString();
      EXPECT_EQ(p.Text3->text(), c.term);
      // Text7 follows Text3 in the tab order, so focus there shows that the gate let the Tab
      // through.
      EXPECT_TRUE(p.Text7->hasFocus());
    }
  }
  // Leaving the just emptied box again does nothing.
  type(p.Text3, "16");
  // This Tab raises the refusal and empties the box. The messages are then cleared, so the second
  // Tab is judged alone, leaving a box that is now empty.
  tab();
  dialogs.clear();
  tab();
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DeskTest, GuarantorGateClearsAllSixAtFiveThousandOrLess) {
  Form3& g = desk->form3();
  desk->show(&g);
  // A salary must be above 5000: 5000 is refused and 5000.01 passes.
  const struct { QString salary; bool cleared; } cases[] = {
      {"5000", true}, {"4999.5", true}, {"0", true}, {"5001", false}, {"5000.01", false},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    // The sixth box, Text5, gets the salary under test. Filling the other five first makes it
    // visible whether the gate cleared them.
    for (TextBox* b : {g.Text1, g.Text6, g.Text2, g.Text3, g.Text4}) b->setText("filled");
    type(g.Text5, c.salary);
    leaveFor(g.Command3);
    if (c.cleared) {
      ASSERT_EQ(dialogs.texts(), QStringList{"Sorry this guarantor is not eligible"}) << c.salary.toStdString();
      EXPECT_EQ(dialogs.last()->style, 64);
      EXPECT_EQ(dialogs.last()->title, "Sorry");
      for (TextBox* b : {g.Text1, g.Text2, g.Text3, g.Text4, g.Text5, g.Text6})
        EXPECT_EQ(b->text(), "") << b->objectName().toStdString();
    } else {
      EXPECT_TRUE(dialogs.shown().empty());
      EXPECT_EQ(g.Text1->text(), "filled");
    }
    // Unlike the age and term gates, this one lets the focus go on to the next control even after
    // it has emptied the boxes.
    EXPECT_TRUE(g.Command3->hasFocus());  // the focus is not moved back
  }
}

TEST_F(DeskTest, GateRunsBeforeTheClickedButtonsStep) {
  Form2& p = desk->form2();
  desk->show(&p);
  // Cost and loan are filled so that the term is the one required box left empty. The gate refuses
  // 16 and empties it, and Continue then finds it empty, which gives the two messages in this
  // order.
  p.Text1->setText("1000000");
  p.Text6->setText("800000");
  type(p.Text3, "16");
  QTest::mouseClick(p.Command1, Qt::LeftButton);
  EXPECT_EQ(dialogs.texts(),
            QStringList({"Sorry! Enter the term within 15 yrs ", "Please fill the details properly"}));
  EXPECT_TRUE(p.isVisible());
  EXPECT_FALSE(desk->form3().isVisible());
}

// The three gates, each with a value it refuses, the screen's Continue, the
// boxes shown and the screen up afterwards; the other required boxes filled.
class GateTest : public DeskTest {
 protected:
  // One refused value and what pressing Continue must lead to. The messages are listed in the
  // order they appear, and shownAfter is null where the gate ends the program.
  struct Case {
    QWidget* screen;
    QLineEdit* box;
    QString text;
    QPushButton* button;
    QStringList messages;
    QWidget* shownAfter;
  };
  // The age case stays last because it ends the program, after which the other screens could not
  // be tried. The pointers belong to the current desk, so the list has to be made again for each
  // new one.
  std::vector<Case> gateCases() {
    Form1& a = desk->form1();
    Form2& p = desk->form2();
    Form3& g = desk->form3();
    for (QLineEdit* b : {a.Text1, a.Text3, a.Text7}) b->setText("1");
    p.Text1->setText("1000000");
    p.Text6->setText("800000");
    return {
        {&p, p.Text3, "16", p.Command1,
         {"Sorry! Enter the term within 15 yrs ", "Please fill the details properly"}, &p},
        {&g, g.Text5, "5000", g.Command1,
         {"Sorry this guarantor is not eligible", "Please click on Calculate to find out your eligibility!"},
         &desk->form4()},
        {&a, a.Text9, "60", a.Command1, {"Sorry you are not eligible"}, nullptr},
    };
  }
};

// A real click on a button while a gate's box is up: the box takes the mouse
// release, and the button's step must still run once the box is closed.
TEST_F(GateTest, GateBoxDuringAMouseClickStillRunsTheButtonsStep) {
  const auto cases = gateCases();
  for (const Case& c : cases) {
    desk->show(c.screen);
    type(c.box, c.text);
    dialogs.clear();
    // Mouse events go to the window rather than to the button, so that an open modal box can hold
    // them back as it would for a user.
    QWindow* window = c.screen->windowHandle();
    const QPoint at = c.button->mapTo(c.screen, c.button->rect().center());
    // Pressing the button takes the focus from the box, so the gate's message comes up while the
    // mouse is still down, and the release is sent from inside that message. Messages that come
    // later, such as the button step's own, find the mouse up and return at once.
    dialogs.onShow([&](const deskset::testing::ShownBox&) {
      if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) return;
      // A modal box is up while the user lets go of the mouse.
      QDialog box;
      box.setModal(true);
      box.show();
      QTest::mouseRelease(window, Qt::LeftButton, {}, at);
    });
    // No release follows this line, since the callback has sent it. The messages of both the gate
    // and the step must be there when the press returns.
    QTest::mousePress(window, Qt::LeftButton, {}, at);
    EXPECT_EQ(dialogs.texts(), c.messages) << c.text.toStdString();
    // The modal box swallowed the release, so the button must have been let up by other means.
    EXPECT_FALSE(c.button->isDown()) << c.text.toStdString();
    if (c.shownAfter) {
      EXPECT_TRUE(c.shownAfter->isVisible()) << c.text.toStdString();
    }
    // The callback refers to locals of this round and must be removed before they go out of scope.
    dialogs.onShow({});
  }
  EXPECT_TRUE(dialogs.ended());
}

// Continue pressed with the cursor still in a gate's box, by its access key,
// by Tab and then Enter or Space, by the mouse, or by a screen reader's press
// action (which moves no focus of its own): the gate runs first, every time.
TEST_F(GateTest, EveryWayOfPressingContinueRunsTheGateFirst) {
  for (deskset::testing::PressWay way : deskset::testing::kPressWays) {
    SCOPED_TRACE(deskset::testing::pressWayName(way));
    // The age gate ends the program: each way starts afresh.
    desk.reset();
    dialogs = deskset::testing::ScriptedDialogs("Housing Loan");
    // Built on the same database file as the fixture's own desk, with the test data source for
    // reports.
    desk = std::make_unique<LoanDesk>(dialogs, db.path(), dwellfund::testing::kTestDataSource);
    ASSERT_TRUE(desk->start());
    const auto cases = gateCases();
    for (const Case& c : cases) {
      desk->show(c.screen);
      type(c.box, c.text);
      dialogs.clear();
      deskset::testing::pressBy(way, c.button);
      EXPECT_EQ(dialogs.texts(), c.messages) << c.text.toStdString();
      if (c.shownAfter) {
        EXPECT_TRUE(c.shownAfter->isVisible()) << c.text.toStdString();
      }
    }
    EXPECT_TRUE(dialogs.ended());
    // Both gates emptied the box they refused, and the values stay readable because ending the
    // program hides the screens without destroying them.
    EXPECT_EQ(desk->form2().Text3->text(), "");
    EXPECT_EQ(desk->form3().Text5->text(), "");
    // Form2 was still up after its own case; the age gate in the last case must hide it along with
    // Form1.
    EXPECT_FALSE(desk->form1().isVisible());
    EXPECT_FALSE(desk->form2().isVisible());
  }
}

// Enter and Space on a focused button press it.
TEST_F(DeskTest, EnterOrSpaceOnAFocusedButtonPressesIt) {
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    Form3& g = desk->form3();
    desk->show(&g);
    // A salary of 6000 passes the guarantor gate, so the message checked below can come only from
    // Continue.
    type(g.Text5, "6000");
    tab();
    ASSERT_TRUE(g.Command1->hasFocus());
    dialogs.clear();
    QTest::keyClick(g.Command1, key);
    EXPECT_EQ(dialogs.texts(), QStringList{"Please click on Calculate to find out your eligibility!"}) << key;
    EXPECT_FALSE(g.isVisible()) << key;
    EXPECT_TRUE(desk->form4().isVisible()) << key;
    // Hidden again so that the next key has to bring it up itself.
    desk->form4().hide();
  }
}

TEST_F(DeskTest, ContinueRefusesEmptyRequiredBoxes) {
  desk->form7().NLoan->trigger();
  Form1& a = desk->form1();
  QLineEdit* const required[] = {a.Text1, a.Text3, a.Text7, a.Text9};
  for (QLineEdit* missing : required) {
    dialogs.clear();
    // One box is empty and the other three hold a single blank, so the refusal can be due to the
    // empty one alone.
    for (QLineEdit* b : required) b->setText(b == missing ? "" : " ");  // blanks count as filled
    a.Command1->click();
    ASSERT_EQ(dialogs.texts(), QStringList{"Please fill the details properly"}) << missing->objectName().toStdString();
    EXPECT_EQ(dialogs.last()->style, 48);
    EXPECT_EQ(dialogs.last()->title, "Details");
    EXPECT_TRUE(a.isVisible());
  }
  // The last round left Text9 empty and the others blank, so this completes the four required
  // boxes.
  a.Text9->setText("40");  // contact number and the rest stay empty
  dialogs.clear();
  a.Command1->click();
  EXPECT_TRUE(dialogs.shown().empty());
  EXPECT_FALSE(a.isVisible());

  Form2& p = desk->form2();
  QLineEdit* const propertyRequired[] = {p.Text1, p.Text3, p.Text6};
  for (QLineEdit* missing : propertyRequired) {
    dialogs.clear();
    for (QLineEdit* b : propertyRequired) b->setText(b == missing ? "" : "5");
    p.Command1->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"Please fill the details properly"});
    EXPECT_TRUE(p.isVisible());
  }
  // Text6 was the box left empty by the last round; with it filled, all three are complete.
  p.Text6->setText("5");
  dialogs.clear();
  p.Command1->click();
  EXPECT_TRUE(desk->form3().isVisible());

  // No box of the guarantor screen is required.
  desk->form3().Command1->click();
  EXPECT_TRUE(desk->form4().isVisible());
  EXPECT_EQ(dialogs.texts(), QStringList{"Please click on Calculate to find out your eligibility!"});
  EXPECT_EQ(dialogs.last()->title, "Calculation");
}

// Walks back from Form4 to Form1, then from Form5 to Form4. The text put into Form3 before the
// walk must survive the screen being shown and hidden.
TEST_F(DeskTest, BackButtonsKeepEveryBox) {
  Form4& e = desk->form4();
  desk->show(&e);
  desk->form3().Text1->setText("kept");
  e.Command4->click();
  EXPECT_TRUE(desk->form3().isVisible());
  desk->form3().Command3->click();
  EXPECT_TRUE(desk->form2().isVisible());
  desk->form2().Command3->click();
  EXPECT_TRUE(desk->form1().isVisible());
  EXPECT_EQ(desk->form3().Text1->text(), "kept");
  desk->show(&desk->form5());
  desk->form5().Command3->click();
  EXPECT_TRUE(e.isVisible());
}

// The factor is looked up by the term's exact text and not by its value: "5" gives 18.25, while
// "05", " 5" and "5.0" give none. Terms outside 5 to 15 have no factor.
TEST(EmiFactor, WholeTextMatchesOnly) {
  const struct { const char* term; const char* factor; } cases[] = {
      {"5", "18.25"}, {"6", "17.25"}, {"7", "16"},     {"8", "15.45"}, {"9", "14.25"}, {"10", "13"},
      {"11", "12.65"}, {"12", "11.55"}, {"13", "11.42"}, {"14", "11"},   {"15", "11"},
      {"05", nullptr}, {" 5", nullptr}, {"5 ", nullptr}, {"4", nullptr}, {"16", nullptr}, {"", nullptr},
      {"5.0", nullptr},
  };
  for (const auto& c : cases) {
    const auto f = emiFactor(c.term);
    if (c.factor)
      EXPECT_EQ(f.value_or("none"), c.factor) << c.term;
    else
      EXPECT_FALSE(f.has_value()) << c.term;
  }
}

// Eligibility is 80 % of the property cost, and the instalment is that amount times the factor per
// thousand: 1000000 gives 800000, and with factor 18.25 that is 800 * 18.25 = 14600.
TEST_F(DeskTest, EligibilityCalculation) {
  Form4& e = desk->form4();
  desk->form1().Text1->setText("Neha");
  desk->form2().Text1->setText("1000000");
  // The order of the rows matters, because a term without a factor leaves the previous one in
  // place. "05" comes first and finds none, giving 0; " 5" and "4" reuse the 18.25 of "5"; "5 "
  // reuses the 11 of "14".
  const struct { QString term; QString factor; QString instalment; } cases[] = {
      {"05", "", "0"},  // the first case: no factor yet
      {"5", "18.25", "14600"},
      {" 5", "18.25", "14600"},  // kept from before
      {"4", "18.25", "14600"},
      {"15", "11", "8800"},
      {"14", "11", "8800"},
      {"5 ", "11", "8800"},
  };
  for (const auto& c : cases) {
    desk->form2().Text3->setText(c.term);
    e.Command2->click();
    EXPECT_EQ(e.Text1->text(), "Neha");
    EXPECT_EQ(e.Text3->text(), c.term);
    EXPECT_EQ(e.Text2->text(), "800000");
    EXPECT_EQ(e.Text6->text(), c.factor) << c.term.toStdString();
    EXPECT_EQ(e.Text4->text(), c.instalment) << c.term.toStdString();
  }
  // Reading stops at the first comma, so this cost counts as 5 and 80 % of it is 4. No message is
  // shown.
  desk->form2().Text1->setText("5,00,000");
  e.Command2->click();
  EXPECT_EQ(e.Text2->text(), "4");
  EXPECT_TRUE(dialogs.shown().empty());
}

// The instalment is loan * factor / 1000 and may be at most half the salary. For 1000 at factor 13
// it is 13: a salary of 26 just suffices, while 25 allows 12.5 and ends the program. A loan above
// the eligible amount brings a message but does not stop the case, as with 900000 against 800000.
// Empty eligibility and factor count as 0, so the loan is reported as high and the instalment is
// 0.
TEST_F(DeskTest, InstalmentCheck) {
  const struct {
    QString loan, maxElig, factor, salary;
    QString loanShown, emi;
    bool high, eligible;
  } cases[] = {
      {"1000", "800000", "13", "26", "1000", "13", false, true},  // equal to half counts
      {"1000", "800000", "13", "26.5", "1000", "13", false, true},
      {"900000", "800000", "11", "100000", "900000", "9900", true, true},
      {"5,00,000", "800000", "13", "100", "5", "0.065", false, true},
      {"1000", "", "", "0", "1000", "0", true, true},  // no eligibility calculated yet
      {"1000", "800000", "13", "25", "1000", "13", false, false},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    DeskTest::SetUp();
    Form5& i = desk->form5();
    desk->show(&i);
    // Continue is off on the first display and is turned on by a calculation that finds the case
    // eligible.
    EXPECT_FALSE(i.Command2->isEnabled());
    desk->form2().Text6->setText(c.loan);
    desk->form4().Text2->setText(c.maxElig);
    desk->form4().Text6->setText(c.factor);
    desk->form1().Text7->setText(c.salary);
    i.Command4->click();
    EXPECT_EQ(i.Text1->text(), c.loanShown);
    EXPECT_EQ(i.Text2->text(), c.emi) << c.loan.toStdString();
    QStringList expected;
    if (c.high) expected << "Your Loan Requirement is high";
    if (!c.eligible) expected << "You are not eligible";
    EXPECT_EQ(dialogs.texts(), expected) << c.loan.toStdString() << " " << c.salary.toStdString();
    EXPECT_EQ(i.Command2->isEnabled(), c.eligible);
    EXPECT_EQ(dialogs.ended(), !c.eligible);
    if (!c.eligible) {
      EXPECT_EQ(dialogs.last()->style, 48);
      EXPECT_EQ(dialogs.last()->title, "Eligibility");
    }
    desk.reset();
    dialogs = deskset::testing::ScriptedDialogs("Housing Loan");
  }
}

TEST_F(DeskTest, InstalmentContinueStaysEnabledOnceEnabled) {
  Form5& i = desk->form5();
  desk->form4().Command1->click();  // hides the eligibility screen, shows this one
  EXPECT_EQ(dialogs.texts(), QStringList{"Please click on Calculate to find out your monthly E.M.I!"});
  EXPECT_FALSE(i.Command2->isEnabled());
  i.Command4->click();  // loan 0: eligible
  EXPECT_TRUE(i.Command2->isEnabled());
  i.Command3->click();
  desk->form4().Command1->click();
  // Continue is switched off by the load step, which runs on the first display alone, so coming
  // back to the screen leaves it on.
  EXPECT_TRUE(i.Command2->isEnabled());
}

// Amounts whose calculation overflows a number are refused before any figure
// is shown, so no box ever reads "INF" and nothing of it reaches the case;
// the name, the term and the factor are copied all the same, and no figure of
// an earlier case stays beside them.
TEST_F(DeskTest, CalculationsThatOverflowAreRefusedBeforeAnyFigureIsShown) {
  // A double ends near 1.8e308. The cost 1e308 still fits and is refused for what the calculation
  // makes of it, whereas 1e400 is too large as typed. In the last row the eligible 800000 at
  // factor 1e306 would give 8e308. Term "X" has no factor, so the typed one stays in use.
  const struct {
    const char* name;
    const char* cost;
    const char* term;
    const char* factorTyped;  // kept where the term has no factor
    const char* factorShown;
    const char* loan;
    const char* salary;
    bool eligibilityRefused;
    bool instalmentRefused;  // else the instalment screen goes on without an eligibility
  } cases[] = {
      {"cost 1e308", "1e308", "10", "", "13", "1000", "26", true, false},
      {"cost past a double", "1e400", "X", "13", "13", "1000", "26", true, false},
      {"loan past a double", "1000000", "X", "13", "13", "1e400", "26", false, true},
      {"instalment overflows", "1000000", "X", "1e306", "1e306", "1e306", "26", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs.clear();
    DeskTest::SetUp();
    Form4& e = desk->form4();
    Form5& i = desk->form5();
    // An earlier case, calculated.
    desk->form1().Text1->setText("Arun");
    // 80 % of 2000000 gives the 1600000 checked below, a figure that must not remain beside the
    // next case.
    desk->form2().Text1->setText("2000000");
    desk->form2().Text3->setText("5");
    e.Command2->click();
    ASSERT_EQ(e.Text2->text(), "1600000");
    desk->form1().Text1->setText("Neha");
    desk->form1().Text7->setText(c.salary);
    desk->form2().Text1->setText(c.cost);
    desk->form2().Text3->setText(c.term);
    desk->form2().Text6->setText(c.loan);
    // Replaces the 18.25 left by the earlier case. Where the term has a factor, as "10" does, the
    // calculation overwrites this again with 13.
    e.Text6->setText(c.factorTyped);
    e.Command2->click();
    EXPECT_EQ(e.Text1->text(), "Neha");
    EXPECT_EQ(e.Text3->text(), c.term);
    EXPECT_EQ(e.Text6->text(), c.factorShown);
    desk->show(&i);  // its first display turns Continue off
    i.Command4->click();
    for (QLineEdit* box : {e.Text1, e.Text2, e.Text3, e.Text4, i.Text1, i.Text2})
      EXPECT_FALSE(box->text().contains("INF") || box->text().contains("NAN")) << box->text().toStdString();
    EXPECT_TRUE(dialogs.texts().contains(
        "The amounts of this case are too large to calculate. Please check them."));
    // The two figures are empty exactly when the eligibility was refused, so neither an old nor a
    // partial result stays in view.
    EXPECT_EQ(e.Text2->text().isEmpty(), c.eligibilityRefused);
    EXPECT_EQ(e.Text4->text().isEmpty(), c.eligibilityRefused);
    if (c.instalmentRefused) {
      EXPECT_TRUE(i.Text1->text().isEmpty());
    }
    // After a refused eligibility the instalment can still succeed: 1000 at factor 13 gives 13,
    // half of the salary 26, and Continue is turned on. After a refused instalment it stays off.
    EXPECT_NE(i.Command2->isEnabled(), c.instalmentRefused);
    EXPECT_FALSE(dialogs.ended());
    desk.reset();
    dialogs = deskset::testing::ScriptedDialogs("Housing Loan");
  }
}
