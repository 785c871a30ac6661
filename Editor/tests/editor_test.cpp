// The editor window driven offscreen, with scripted message boxes and a
// scripted common dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include "commondialog/commondialog.h"
#include "dialogs.h"
#include "file_edges.h"
#include "form1.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "richtext/richtextbox.h"
#include "richtext/rtf.h"
#include "scripted_common_dialog.h"
#include "qt_print.h"
#include "scripted_dialogs.h"
#include "paths.h"
#include "settings.h"
#include "temp_database.h"

using deskset::commondialog::FontChoice;
using deskset::commondialog::testing::Kind;
using deskset::commondialog::testing::ScriptedBackend;
using editor::Form1;

namespace {

// Runs the editor's window for real while its message boxes and common dialogs are answered from
// queues, then checks the caption, the Modified flag, the text, the clipboard and the files on
// disk. A fresh fixture makes a temporary folder with two RTF files and one Desk, which holds the
// scripted dialogs, the program and the window. Table tests call restart for a new Desk before
// each row, and many then call reach to bring the document into one of the Start states. Answers
// have to be queued after reach, which empties both scripts, and before the command that asks for
// them.
enum class Start { Untitled0, Untitled1, Named0, Named1 };
// Gives the state's wording for failure messages. The switch has no default, so a compiler can
// warn when a new enumerator is not handled; the final return is reached only by a value outside
// the enum.
const char* name(Start s) {
  switch (s) {
    case Start::Untitled0: return "untitled, 0";
    case Start::Untitled1: return "untitled, 1";
    case Start::Named0: return "named, 0";
    case Start::Named1: return "named, 1";
  }
  return "?";
}

// One run of the program: its boxes, its dialogs and its window.
struct Desk {
  // The screen is registered before show, which finds it by name. The lambda captures this, so a
  // Desk has to stay at one address; the fixture keeps it behind a unique_ptr and never moves the
  // object itself.
  Desk() {
    program.registerScreen(QStringLiteral("Form1"), [this](deskset::forms::Program& p) {
      return new Form1(p, backend);
    });
    program.show(QStringLiteral("Form1"));
    form = program.screenAs<Form1>(QStringLiteral("Form1"));
  }
  // The declaration order matters. Members are destroyed in reverse, so program goes first, while
  // the dialogs it was given and the backend handed to the window still exist.
  deskset::testing::ScriptedDialogs dialogs{QStringLiteral("editor")};
  ScriptedBackend backend;
  deskset::forms::Program program{QStringLiteral("editor"), dialogs};
  // Borrowed from program, which is asked for it by screen name; Desk never deletes it.
  Form1* form = nullptr;
};

class EditorTest : public ::testing::Test {
 protected:
  // The manual tick source goes in before restart builds the window, so time in the window moves
  // only when a test calls ticks.advance.
  void SetUp() override {
    deskset::forms::TickSource::install(&ticks);
    // The blank after \f0 ends the control word and is not text, so this file reads as "Dear Ann".
    // The same holds for the blank after \b in the next one, which reads as "Other text".
    writeFile("letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear Ann}");
    writeFile("other.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Other text}");
    restart();
  }
  // The window goes before the tick source is taken out, and the source is taken out before the
  // fixture's ticks member dies, so no pointer to it is left installed. The clipboard belongs to
  // the whole application and would otherwise carry text into the next test.
  void TearDown() override {
    desk.reset();
    deskset::forms::TickSource::install(nullptr);
    QApplication::clipboard()->clear();
  }
  // A fresh run of the program.
  void restart() {
    // Resetting first matters: plain assignment would build the new Desk while the old one still
    // existed, and two programs would be alive at once.
    desk.reset();
    desk = std::make_unique<Desk>();
    // These shortcuts point into the new Desk, and the old values dangle from the reset on.
    // Lambdas in the tables reach them through this, so they see the current window even though
    // they were created before the restart.
    form = desk->form;
    dialogs = &desk->dialogs;
    backend = &desk->backend;
    box = form->RichTextBox1;
    form->activateWindow();
    // A widget reports focus only while its window is active, so the wait comes before setFocus.
    // Tests of keys, shortcuts and hasFocus depend on this order.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    box->setFocus();
  }

  // Takes names relative to the temporary folder, subfolders included. QTemporaryDir rejects
  // absolute paths, which is why a test using a device path has to bypass this helper.
  QString path(const QString& file) const { return dir.filePath(file); }
  // Replaces whatever the file held. The file is flushed and closed when f goes out of scope, so
  // the bytes are on disk before the caller goes on.
  void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(path(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  // Returns a marker for a file that cannot be opened, so that an absent file is told apart from
  // an empty one in comparisons.
  QByteArray fileBytes(const QString& file) const {
    QFile f(path(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  // Parses the file into a separate document, so the result shows what was written and does not
  // depend on the editor's own box. It is meant for RTF files; the result of readRtf is not looked
  // at.
  QString fileText(const QString& file) const {
    QTextDocument doc;
    deskset::richtext::readRtf(fileBytes(file), doc);
    return doc.toPlainText();
  }
  // Sends a press and a release for each character instead of setting the text, because Modified
  // is raised by key presses; text pasted in leaves it alone.
  void type(const QString& text) { QTest::keyClicks(box, text); }
  // The key is a plain int so that the test tables can hold it; the cast back to Qt::Key happens
  // here.
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(box, static_cast<Qt::Key>(k), mods);
  }
  // Brings the window into one of the four states of the document.
  void reach(Start s) {
    // Expects a window fresh from restart. With nothing typed yet, Open asks no question, so only
    // the file dialog needs an answer. The typed states come second because typing after opening
    // is what gives Named1.
    if (s == Start::Named0 || s == Start::Named1) {
      backend->queueOpen(path("letter.rtf"));
      form->Open_Click();
      ASSERT_EQ(form->caption(), "letter.rtf");
    }
    if (s == Start::Untitled1 || s == Start::Named1) {
      // With the caret at the end, the typed states have known texts: " typed" for Untitled1 and
      // "Dear Ann typed" for Named1. Several tests compare with these literally.
      box->moveCursor(QTextCursor::End);
      type(" typed");
      ASSERT_EQ(form->Modified, 1);
    }
    // Drops what the setup showed, so tests can count boxes and dialogs from zero. It also drops
    // queued answers, so anything queued before reach is lost.
    dialogs->clear();
    backend->clear();
  }
  // Joins the caption and the flag into one string, such as "letter.rtf, 1", so that one
  // comparison covers both and the tables stay short.
  QString state() const { return form->caption() + QStringLiteral(", ") + QString::number(form->Modified); }
  // Positions count from 0, and a length of 0 only places the caret: select(2, 3) in "x abc y"
  // takes "abc".
  void select(int start, int length) { box->setSelection(start, length); }

  deskset::forms::ManualTicks ticks;
  QTemporaryDir dir;
  std::unique_ptr<Desk> desk;
  // This pointer and the three below are borrowed from *desk and hold only until the next restart
  // or TearDown.
  Form1* form = nullptr;
  deskset::testing::ScriptedDialogs* dialogs = nullptr;
  ScriptedBackend* backend = nullptr;
  deskset::richtext::RichTextBox* box = nullptr;
};

}  // namespace

// Toolbar buttons count from 1, and 4 and 5 are Cut and Copy. The menu's Cut and Copy start
// enabled although nothing is selected, because menu items and toolbar buttons are updated at
// different moments.
TEST_F(EditorTest, StartsUntitledWithTheToolbarsCutAndCopyDisabled) {
  EXPECT_EQ(form->caption(), "Untitled");
  EXPECT_EQ(form->Modified, 0);
  EXPECT_FALSE(form->changedSinceFile());
  EXPECT_FALSE(form->button(4)->isEnabled());
  EXPECT_FALSE(form->button(5)->isEnabled());
  for (int i : {1, 2, 3, 6, 7}) EXPECT_TRUE(form->button(i)->isEnabled()) << i;
  for (QAction* a : {form->Cut, form->Copy, form->Paste, form->Select, form->Delete, form->Font,
                     form->BackColor, form->FontColor})
    EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
  EXPECT_TRUE(box->hasFocus());
  EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
  EXPECT_FALSE(form->windowIcon().isNull());
}

TEST_F(EditorTest, ControlsAtTheirDesignedSizes) {
  EXPECT_EQ(box->objectName(), "RichTextBox1");
  EXPECT_EQ(box->geometry(), QRect(0, 0, 793, 497));
  // QRect::bottom is top + height - 1, the last row inside the rectangle, so the first row below
  // the toolbar is bottom() + 1.
  EXPECT_EQ(box->mapTo(form, QPoint(0, 0)).y(), form->Toolbar1->geometry().bottom() + 1)
      << "the box lies just below the toolbar";
  EXPECT_EQ(form->Toolbar1->height(), 32);
  EXPECT_EQ(form->StatusBar1->height(), 25);
  EXPECT_EQ(box->document()->defaultFont().family(), "Liberation Serif");
  EXPECT_DOUBLE_EQ(box->document()->defaultFont().pointSizeF(), 9.75);
  const int widths[] = {96, 53, 133, 67};
  for (int i = 0; i < 4; ++i) {
    // The widths are lower bounds, not exact sizes: a panel may grow with the font, but it may
    // neither shrink below its design nor cut off its text.
    EXPECT_GE(form->panels[i]->width(), widths[i]) << i;
    EXPECT_GE(form->panels[i]->width(), form->panels[i]->sizeHint().width()) << "the whole text shows " << i;
  }
  EXPECT_EQ(form->panels[1]->text(), "CAPS");
  EXPECT_EQ(form->panels[2]->text(), "Press F1 to view the Help");
}

TEST_F(EditorTest, RestoredTheWindowTakesItsDesignedClientArea) {
  ASSERT_TRUE(form->windowState() & Qt::WindowMaximized);
  form->setWindowState(Qt::WindowNoState);
  // The new size arrives through the event loop after the state change, so the comparison is
  // retried until it holds or times out. The box, at 793 by 497, is larger than this area and is
  // expected not to shrink with it.
  QTRY_COMPARE(form->centralWidget()->size(), QSize(428, 292));
  EXPECT_EQ(box->size(), QSize(793, 497)) << "the box keeps its size";
}

TEST_F(EditorTest, ToolbarButtonsWithTheirKeysTipsAndPictures) {
  const char* keys[] = {"New", "Open", "Save", "Cut", "Copy", "Paste", "Font"};
  ASSERT_EQ(form->Toolbar1->actions().size(), 7);
  for (int i = 1; i <= 7; ++i) {
    QAction* b = form->button(i);
    // Buttons count from 1 and the array from 0, hence i - 1: button 4 is compared with keys[3],
    // "Cut". The same word serves as the button's data and as its tip.
    EXPECT_EQ(b->data().toString(), keys[i - 1]);
    EXPECT_EQ(b->toolTip(), keys[i - 1]);
    EXPECT_FALSE(b->icon().isNull()) << keys[i - 1];
    EXPECT_FALSE(b->icon().pixmap(16, 16).isNull()) << keys[i - 1];
    auto* tb = qobject_cast<QToolButton*>(form->Toolbar1->widgetForAction(b));
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->toolButtonStyle(), Qt::ToolButtonIconOnly);
  }
}

TEST_F(EditorTest, MenusWithTheirCaptionsAccessKeysAndShortcuts) {
  QStringList bar;
  for (QAction* a : form->menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, (QStringList{"&File", "&Edit", "F&ormat"}));
  struct Item {
    QAction* action;
    const char* caption;
    const char* shortcut;
  } items[] = {
      {form->New, "&New", "Ctrl+N"},         {form->Open, "&Open", "Ctrl+O"},
      {form->Save, "&Save", "Ctrl+S"},       {form->Print, "&Print", "Ctrl+P"},
      {form->Exit, "E&xit", "Ctrl+Q"},       {form->Cut, "Cu&t", "Ctrl+X"},
      {form->Copy, "&Copy", "Ctrl+C"},       {form->Paste, "&Paste", "Ctrl+V"},
      {form->Select, "Select &All", "Ctrl+A"}, {form->Delete, "&Delete", "Ctrl+D"},
      {form->Font, "&Font", "Ctrl+F"},       {form->BackColor, "Bac&kColor", "Ctrl+K"},
      {form->FontColor, "FontColo&r", "Ctrl+R"},
  };
  for (const Item& i : items) {
    EXPECT_EQ(i.action->text(), i.caption);
    // QKeySequence::toString gives the portable form by default, so "Ctrl+N" matches whatever the
    // language of the desktop.
    EXPECT_EQ(i.action->shortcut().toString(), i.shortcut) << i.caption;
  }
  const QList<QAction*> file = form->File->actions();
  // Five commands and one separator make six entries; the separator at index 4 stands between
  // Print and Exit. The size is asserted first because the next line indexes into the list.
  ASSERT_EQ(file.size(), 6);
  EXPECT_TRUE(file[4]->isSeparator());
  EXPECT_EQ(form->Format->actions().size(), 2);
  EXPECT_EQ(form->Format->actions()[1]->text(), "Co&lor");
  EXPECT_EQ(form->Format->actions()[1]->menu(), form->Color);
  QStringList color;
  for (QAction* a : form->Color->actions()) color << a->text();
  EXPECT_EQ(color, (QStringList{"Bac&kColor", "FontColo&r"}));
}

// Every cell of the document's state table, and each prompt with each answer.
TEST_F(EditorTest, StateTable) {
  const int Y = deskset::AnswerYes, N = deskset::AnswerNo, C = deskset::AnswerCancel;
  // The values index the prompts table further down, so the order here and the order of its rows
  // have to change together: OpenCmd is 2 and reads prompts[2].
  enum Cmd { KeyIn, NewCmd, OpenCmd, SaveCmd, PrintCmd, ExitCmd };
  // One row is one run: start state, command, answer to the question, and what has to hold
  // afterwards. The dialogs string is used twice, first to queue replies in order and then as the
  // exact expected record, so "Save Open" also fixes the order of the two.
  struct Cell {
    Start start;
    Cmd cmd;
    int answer;         // 0: no question expected
    const char* state;  // caption, Modified afterwards
    const char* text;   // the box afterwards; nullptr: as it was
    bool ends;
    const char* dialogs;  // the common dialogs shown
    const char* saved;    // the file written, if any
  } cells[] = {
      {Start::Untitled0, KeyIn, 0, "Untitled, 1", nullptr, false, "", nullptr},
      {Start::Untitled1, KeyIn, 0, "Untitled, 1", nullptr, false, "", nullptr},
      {Start::Named0, KeyIn, 0, "letter.rtf, 1", nullptr, false, "", nullptr},
      {Start::Named1, KeyIn, 0, "letter.rtf, 1", nullptr, false, "", nullptr},

      {Start::Untitled0, NewCmd, 0, "Untitled, 0", " ", false, "", nullptr},
      {Start::Untitled1, NewCmd, Y, "Untitled, 0", " ", false, "Save", "saved.rtf"},
      {Start::Untitled1, NewCmd, N, "Untitled, 1", " ", false, "", nullptr},
      {Start::Untitled1, NewCmd, C, "Untitled, 1", nullptr, false, "", nullptr},
      {Start::Named0, NewCmd, 0, "Untitled, 0", " ", false, "", nullptr},
      // Named and typed in: asked as an untitled document is.
      {Start::Named1, NewCmd, Y, "Untitled, 0", " ", false, "Save", "saved.rtf"},
      {Start::Named1, NewCmd, N, "Untitled, 1", " ", false, "", nullptr},
      {Start::Named1, NewCmd, C, "letter.rtf, 1", nullptr, false, "", nullptr},

      {Start::Untitled0, OpenCmd, 0, "other.rtf, 0", "Other text", false, "Open", nullptr},
      {Start::Untitled1, OpenCmd, Y, "other.rtf, 1", "Other text", false, "Save Open", "saved.rtf"},
      {Start::Untitled1, OpenCmd, N, "other.rtf, 1", "Other text", false, "Open", nullptr},
      {Start::Untitled1, OpenCmd, C, "Untitled, 1", nullptr, false, "", nullptr},
      {Start::Named0, OpenCmd, 0, "other.rtf, 0", "Other text", false, "Open", nullptr},
      {Start::Named1, OpenCmd, Y, "other.rtf, 1", "Other text", false, "Save Open", "saved.rtf"},
      {Start::Named1, OpenCmd, N, "other.rtf, 1", "Other text", false, "Open", nullptr},
      {Start::Named1, OpenCmd, C, "letter.rtf, 1", nullptr, false, "", nullptr},

      {Start::Untitled0, SaveCmd, 0, "saved.rtf, 0", nullptr, false, "Save", "saved.rtf"},
      {Start::Untitled1, SaveCmd, 0, "saved.rtf, 1", nullptr, false, "Save", "saved.rtf"},
      {Start::Named0, SaveCmd, 0, "saved.rtf, 0", nullptr, false, "Save", "saved.rtf"},
      {Start::Named1, SaveCmd, 0, "saved.rtf, 1", nullptr, false, "Save", "saved.rtf"},

      {Start::Untitled0, PrintCmd, 0, "Untitled, 0", nullptr, false, "Printer", nullptr},
      {Start::Untitled1, PrintCmd, 0, "Untitled, 1", nullptr, false, "Printer", nullptr},
      {Start::Named0, PrintCmd, 0, "letter.rtf, 0", nullptr, false, "Printer", nullptr},
      {Start::Named1, PrintCmd, 0, "letter.rtf, 1", nullptr, false, "Printer", nullptr},

      {Start::Untitled0, ExitCmd, 0, "Untitled, 0", nullptr, true, "", nullptr},
      {Start::Untitled1, ExitCmd, Y, "Untitled, 1", nullptr, true, "Save", "saved.rtf"},
      {Start::Untitled1, ExitCmd, N, "Untitled, 1", nullptr, true, "", nullptr},
      {Start::Untitled1, ExitCmd, C, "Untitled, 1", nullptr, false, "", nullptr},
      {Start::Named0, ExitCmd, 0, "letter.rtf, 0", nullptr, true, "", nullptr},
      // Named and typed in: the typing is not thrown away unasked.
      {Start::Named1, ExitCmd, Y, "letter.rtf, 1", nullptr, true, "Save", "saved.rtf"},
      {Start::Named1, ExitCmd, N, "letter.rtf, 1", nullptr, true, "", nullptr},
      {Start::Named1, ExitCmd, C, "letter.rtf, 1", nullptr, false, "", nullptr},
  };
  // One row per Cmd. Null rows belong to commands whose cells have answer 0, so they are never
  // read. New and Exit share a wording, while Open's has a question mark and its own title.
  const char* prompts[][2] = {{nullptr, nullptr}, {"Do you want to save", "Save"},  {"Do you want to save?", "Open"},
                              {nullptr, nullptr}, {nullptr, nullptr},               {"Do you want to save", "Save"}};
  // Traced for Untitled1, NewCmd, Yes: the box holds " typed", Yes and saved.rtf are queued, and
  // New runs. The state becomes "Untitled, 0", the box holds a single blank, the dialogs shown are
  // "Save", and saved.rtf reads back as " typed". With No the flag stays 1.
  for (const Cell& c : cells) {
    // A saved.rtf left by an earlier cell would satisfy a cell that expects a save, and would fail
    // one that expects none.
    QFile::remove(path("saved.rtf"));
    restart();
    const std::string where = std::string(name(c.start)) + " / cmd " + std::to_string(c.cmd) + " / answer " +
                              std::to_string(c.answer);
    reach(c.start);
    // Taken after reach and before the command, so it is both the text that has to survive and the
    // text a save has to have written, even where the box is cleared afterwards.
    const QString before = box->Text();
    if (c.answer) dialogs->queueAnswer(c.answer);
    // The dialogs the cell expects, answered in order.
    for (const QString& k : QString(c.dialogs).split(' ', Qt::SkipEmptyParts)) {
      if (k == "Save") backend->queueSave(path("saved.rtf"));
      if (k == "Open") backend->queueOpen(path("other.rtf"));
      // The printer dialog is cancelled here, so these cells show only that Print leaves the state
      // alone; real output has its own test.
      if (k == "Printer") backend->queueCancel(Kind::Printer);
    }
    switch (c.cmd) {
      case KeyIn: type("x"); break;
      case NewCmd: form->New_Click(); break;
      case OpenCmd: form->Open_Click(); break;
      case SaveCmd: form->Save_Click(); break;
      case PrintCmd: form->Print_Click(); break;
      case ExitCmd: form->Exit_Click(); break;
    }
    EXPECT_EQ(state(), c.state) << where;
    // A null text means unchanged. KeyIn is left out of that check because its "x" does change the
    // box; for it only the state is compared.
    if (c.text) {
      EXPECT_EQ(box->Text(), c.text) << where;
    } else if (c.cmd != KeyIn) {
      EXPECT_EQ(box->Text(), before) << where;
    }
    EXPECT_EQ(dialogs->ended(), c.ends) << where;
    EXPECT_EQ(backend->kinds(), c.dialogs) << where;
    // Together with the kinds check this catches both directions: a dialog shown beyond the
    // expected ones and a queued reply nobody asked for.
    EXPECT_EQ(backend->unanswered(), 0) << where;
    if (c.answer) {
      // Asserted rather than expected, because the lines below index the first box.
      ASSERT_EQ(dialogs->shown().size(), 1u) << where;
      EXPECT_EQ(dialogs->shown()[0].text, prompts[c.cmd][0]) << where;
      EXPECT_EQ(dialogs->shown()[0].style, 35) << where;
      EXPECT_EQ(dialogs->shown()[0].title, prompts[c.cmd][1]) << where;
    } else {
      EXPECT_TRUE(dialogs->shown().empty()) << where << " " << dialogs->texts().join("|").toStdString();
    }
    if (c.saved) {
      EXPECT_TRUE(deskset::richtext::isRtf(fileBytes(c.saved))) << where;
      // The file is read back into a new document and compared with the text from before the
      // command, since New and Open have replaced the box's content by now.
      QTextDocument back;
      deskset::richtext::readRtf(fileBytes(c.saved), back);
      EXPECT_EQ(back.toPlainText(), before) << where;
    } else {
      EXPECT_FALSE(QFile::exists(path("saved.rtf"))) << where;
    }
  }
}

// The Part's edge cases of the file commands.
TEST_F(EditorTest, NewAfterNoAsksAgainAndAfterYesAsksNothing) {
  // Answering No clears the box but leaves Modified at 1, so the second New asks again although
  // only a blank is left. Yes then saves that blank and brings the flag to 0, and the third New
  // has nothing to ask.
  type("abc");
  dialogs->queueAnswer(deskset::AnswerNo);
  form->New_Click();
  EXPECT_EQ(box->Text(), " ");
  dialogs->queueAnswer(deskset::AnswerYes);
  backend->queueSave(path("kept.rtf"));
  form->New_Click();
  EXPECT_EQ(dialogs->texts(), (QStringList{"Do you want to save", "Do you want to save"}));
  EXPECT_EQ(fileText("kept.rtf"), " ");
  EXPECT_EQ(state(), "Untitled, 0");
  dialogs->clear();
  form->New_Click();
  EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(EditorTest, OpenAsksAgainAfterASaveAndSaveStartsWithTheOpenedPath) {
  reach(Start::Named0);
  backend->queueSave(path("letter.rtf"));
  form->Save_Click();
  ASSERT_EQ(backend->shown().size(), 1u);
  // The recorded fileName is what the dialog started with, not what it returned, so this shows
  // that Open handed its path on to Save.
  EXPECT_EQ(backend->shown()[0].fileName, path("letter.rtf"));
  type("x");
  backend->queueSave(path("letter.rtf"));
  form->Save_Click();
  // Saving does not bring Modified back to 0, so Open still asks after the "x" has been saved.
  // Cancel stops it before a file dialog is shown, and so none is queued.
  dialogs->queueAnswer(deskset::AnswerCancel);
  form->Open_Click();
  EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save?"});
  EXPECT_EQ(backend->shown()[1].filter, "text(*.txt;*.doc)|*.txt;*.doc");
}

TEST_F(EditorTest, BareFileNameSplitsAtTheLastBackslashOrSlash) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"C:\\Docs\\letter.txt", "letter.txt"}, {"/home/ann/letter.txt", "letter.txt"},
      {"letter.txt", "letter.txt"},         {"C:\\a/b\\c.rtf", "c.rtf"},
      {"/home/ann/odd\\name.rtf", "name.rtf"}, {"C:\\Docs\\", ""},
  };
  // The later of the two separators wins, whichever kind it is: "C:\a/b\c.rtf" gives "c.rtf", and
  // a path ending in a separator gives an empty name. A backslash also splits a Unix path, where
  // it could be part of a file name.
  for (const Case& c : cases) EXPECT_EQ(editor::bareFileName(c.path), c.name) << c.path;
  // And as the caption, from both kinds of path the dialog may give.
  writeFile("letter.txt", "plain letter");
  backend->queueOpen(path("letter.txt"));
  form->Open_Click();
  EXPECT_EQ(form->caption(), "letter.txt");
}

TEST_F(EditorTest, APlainTextFileOpensAsTextAndSavesAsRtf) {
  // The accented letter and the euro sign take several bytes in UTF-8, so a wrong decoding would
  // show in the text. The final line break has to survive the trip through RTF as well.
  writeFile("notes.txt", "first line\ncafé €5\n");
  backend->queueOpen(path("notes.txt"));
  form->Open_Click();
  EXPECT_EQ(box->Text(), "first line\ncafé €5\n");
  EXPECT_EQ(state(), "notes.txt, 0");
  backend->queueSave(path("notes.txt"));
  form->Save_Click();
  // The format does not follow the extension: a file opened as plain text under a .txt name is
  // written back as RTF under the same name.
  EXPECT_TRUE(deskset::richtext::isRtf(fileBytes("notes.txt")));
  EXPECT_EQ(fileText("notes.txt"), "first line\ncafé €5\n");
}

// A file that cannot be read or written: a message naming it and why, and the
// document, caption and flag as they were, and the file on the disk as it was.
TEST_F(EditorTest, FilesThatCannotBeReadOrWritten) {
  // In UTF-8 the byte E9 opens a sequence of three bytes, so as the last byte of the file it makes
  // the text invalid.
  writeFile("latin1.txt", "caf\xe9");
  // The length is given because the literal holds zero bytes; without it the array would end at
  // the first of them. It counts 8 bytes up to the second line feed, then 4, then the 4 letters.
  writeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.rtf"));
  // Lives for the whole table, so the check after the loop covers every row. Opening a named pipe
  // normally waits for the other end, which would hang the editor instead of giving a message.
  const deskset::testing::NamedPipe pipe(path("pipe.rtf"));
  // The saved document is larger than this, so its write fails part-way.
  constexpr rlim_t kNearlyFull = 100;
  // Builds a step that queues the file name and then runs the click. The queueing happens inside
  // the step because restart and reach run after the table is built and would discard it. The
  // inner lambda copies file and click, which are gone by the time it runs.
  const auto saveTo = [&](const QString& file, std::function<void()> click) {
    return [=, this] {
      backend->queueSave(path(file));
      click();
    };
  };
  // Wraps a step so that the file size limit holds only while the step runs; the limit object ends
  // with the call, and later rows can write their files again.
  const auto full = [](std::function<void()> step) {
    return [=] {
      const deskset::testing::FileSizeLimit limit(kNearlyFull);
      step();
    };
  };
  // Makes the folder and letter.rtf read-only, then runs the step as another user. The inner block
  // ends that user's part before the permissions are put back, and they have to be put back so the
  // folder can be written and removed afterwards.
  const auto asOrdinaryUser = [&](std::function<void()> step) {
    return [=, this] {
      deskset::testing::makeReadOnlyForOthers(dir.path(), path("letter.rtf"));
      {
        const deskset::testing::AsOrdinaryUser user;
        step();
      }
      QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
      QFile::setPermissions(path("letter.rtf"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    };
  };
  // The file is the name the message has to contain. The initialisers let a row leave out the
  // start state and the reason; without a reason, only the presence of a second line is checked.
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* file;
    Start start = Start::Named1;
    const char* reason = nullptr;  // the message's second line, where it matters
  } cases[] = {
      {"open a missing file", [&] { backend->queueOpen(path("missing.rtf")); form->Open_Click(); }, "missing.rtf",
       Start::Named0, "There is no such file."},
      {"open a text file that is not UTF-8", [&] { backend->queueOpen(path("latin1.txt")); form->Open_Click(); },
       "latin1.txt", Start::Named0},
      {"open a picture", [&] { backend->queueOpen(path("picture.png")); form->Open_Click(); }, "picture.png",
       Start::Named0},
      {"open on the No path",
       [&] {
         // The row starts in Named1, where Open asks first. After No the refused file still has to
         // leave the old text in place, so the box may not be cleared before the new file has been
         // read.
         dialogs->queueAnswer(deskset::AnswerNo);
         backend->queueOpen(path("picture.png"));
         form->Open_Click();
       },
       "picture.png"},
      {"open a named pipe", [&] { backend->queueOpen(pipe.path()); form->Open_Click(); }, "pipe.rtf", Start::Named0,
       "It is a named pipe, not a file."},
      {"open a named pipe on the No path",
       [&] {
         dialogs->queueAnswer(deskset::AnswerNo);
         backend->queueOpen(pipe.path());
         form->Open_Click();
       },
       "pipe.rtf", Start::Untitled1, "It is a named pipe, not a file."},
      {"open a folder", [&] { backend->queueOpen(path("folder.rtf")); form->Open_Click(); }, "folder.rtf",
       Start::Named0, "It is a folder, not a file."},
      {"open a device", [&] { backend->queueOpen("/dev/null"); form->Open_Click(); }, "/dev/null", Start::Named0,
       "It is a device, not a file."},
      {"save under a file", saveTo("letter.rtf/x.rtf", [&] { form->Save_Click(); }), "letter.rtf/x.rtf",
       Start::Named1, "A part of its path is a file, not a folder."},
      {"new's save under a file",
       [&] {
         // New would clear the box after a successful save. Here the save cannot succeed, so the
         // typed text has to stay.
         dialogs->queueAnswer(deskset::AnswerYes);
         backend->queueSave(path("letter.rtf/x.rtf"));
         form->New_Click();
       },
       "letter.rtf/x.rtf"},
      {"save over a named pipe", saveTo("pipe.rtf", [&] { form->Save_Click(); }), "pipe.rtf", Start::Named1,
       "It is a named pipe, not a file."},
      {"save over a folder", saveTo("folder.rtf", [&] { form->Save_Click(); }), "folder.rtf", Start::Named1,
       "It is a folder, not a file."},
      {"save cut off by a full disk", full(saveTo("letter.rtf", [&] { form->Save_Click(); })), "letter.rtf",
       Start::Named1, "The file would be larger than this system allows."},
      {"open's save cut off by a full disk",
       full([&] {
         dialogs->queueAnswer(deskset::AnswerYes);
         backend->queueSave(path("letter.rtf"));
         // Queued so that Open could go on if it ignored the failed save. In that case the box
         // would show "Other text" and the comparison with the old text would fail.
         backend->queueOpen(path("other.rtf"));
         form->Open_Click();
       }),
       "letter.rtf", Start::Named1, "The file would be larger than this system allows."},
      {"exit's save cut off by a full disk",
       full([&] {
         dialogs->queueAnswer(deskset::AnswerYes);
         backend->queueSave(path("letter.rtf"));
         // A failed save has to stop the exit as well; the loop checks for each row that the
         // program has not ended. The next row does the same through the window's close.
         form->Exit_Click();
       }),
       "letter.rtf", Start::Untitled1, "The file would be larger than this system allows."},
      {"the close box's save cut off by a full disk",
       full([&] {
         dialogs->queueAnswer(deskset::AnswerYes);
         backend->queueSave(path("letter.rtf"));
         form->close();
       }),
       "letter.rtf", Start::Untitled1, "The file would be larger than this system allows."},
      {"save in a folder that may not be written",
       asOrdinaryUser(saveTo("letter.rtf", [&] { form->Save_Click(); })), "letter.rtf", Start::Named1,
       "You are not allowed to write there."},
  };
  for (const Case& c : cases) {
    restart();
    reach(c.start);
    const QString before = state();
    const QString text = box->Text();
    const QByteArray letter = fileBytes("letter.rtf");
    // Hidden shows temporary files with a leading dot, and System includes named pipes. The same
    // listing after the step has to be equal, so a half-written helper file would be noticed.
    const QStringList files = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                                         QDir::System);
    QElapsedTimer t;
    t.start();
    c.run();
    // Generous for a local file operation, but it still exposes a step that blocks, for instance
    // on the pipe.
    EXPECT_LT(t.elapsed(), 2000) << c.name << ": the step waited";
    EXPECT_EQ(box->Text(), text) << c.name;
    EXPECT_EQ(state(), before) << c.name;
    EXPECT_EQ(form->changedSinceFile(), c.start == Start::Named1 || c.start == Start::Untitled1) << c.name;
    EXPECT_EQ(fileBytes("letter.rtf"), letter) << c.name;
    // Reported without ending the test, so that the remaining rows still run; the continue keeps
    // back() away from an empty list.
    if (dialogs->shown().empty()) {
      ADD_FAILURE() << c.name << ": no message";
      continue;
    }
    // The last box is the one to check, because rows with a Yes or No have shown their question
    // before it.
    const deskset::testing::ShownBox& m = dialogs->shown().back();
    EXPECT_EQ(m.style, deskset::StyleOkExclamation) << c.name;
    // An absolute name such as /dev/null is used as it stands; the others are completed with the
    // temporary folder.
    const QString named = QString(c.file).startsWith('/') ? QString(c.file) : path(c.file);
    EXPECT_TRUE(m.text.contains(named)) << c.name << ": " << m.text.toStdString();
    // QStringList::value gives an empty string when there is no second line, so a message without
    // a reason fails the check instead of crashing.
    EXPECT_GT(m.text.split('\n').value(1).size(), 3) << c.name << ": the reason is given";
    if (c.reason) {
      EXPECT_EQ(m.text.split('\n').value(1), c.reason) << c.name;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              files)
        << c.name << ": nothing left beside the files";
    EXPECT_FALSE(dialogs->ended()) << c.name;
  }
  EXPECT_FALSE(pipe.released()) << "a step waited on the named pipe";
}

// A cancelled dialog ends its command with nothing changed.
TEST_F(EditorTest, ACancelledDialogChangesNothing) {
  struct Case {
    const char* name;
    Start start;
    int answer;
    Kind cancelled;
    std::function<void(Form1*)> run;
    bool saveFirst;  // a Save dialog answered before the cancelled one
  } cases[] = {
      {"Save", Start::Named1, 0, Kind::Save, [](Form1* f) { f->Save_Click(); }, false},
      {"New, Yes", Start::Untitled1, deskset::AnswerYes, Kind::Save, [](Form1* f) { f->New_Click(); }, false},
      {"Exit, Yes", Start::Untitled1, deskset::AnswerYes, Kind::Save, [](Form1* f) { f->Exit_Click(); }, false},
      {"Open, Yes, its Save", Start::Named1, deskset::AnswerYes, Kind::Save, [](Form1* f) { f->Open_Click(); },
       false},
      {"Open", Start::Named0, 0, Kind::Open, [](Form1* f) { f->Open_Click(); }, false},
      {"Open, No", Start::Named1, deskset::AnswerNo, Kind::Open, [](Form1* f) { f->Open_Click(); }, false},
      {"Print", Start::Named1, 0, Kind::Printer, [](Form1* f) { f->Print_Click(); }, false},
  };
  // Each row queues an answer if a question is due and then one cancelled dialog. Afterwards
  // state, text and folder have to be as before: a name listing of exactly letter.rtf and
  // other.rtf shows that no file was created.
  for (const Case& c : cases) {
    restart();
    reach(c.start);
    const QString before = state();
    const QString text = box->Text();
    if (c.answer) dialogs->queueAnswer(c.answer);
    backend->queueCancel(c.cancelled);
    c.run(form);
    EXPECT_EQ(state(), before) << c.name;
    EXPECT_EQ(box->Text(), text) << c.name;
    EXPECT_FALSE(dialogs->ended()) << c.name;
    EXPECT_TRUE(backend->allAnswered()) << c.name;
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"letter.rtf", "other.rtf"})) << c.name;
  }
  // Open's Yes path: saved, then the Open dialog cancelled: the document is
  // the file just saved.
  restart();
  // Here two steps succeed before the cancel: the answer Yes and the save. The caption has
  // therefore moved to saved.rtf, while the flag is still 1 because saving does not reset it.
  reach(Start::Untitled1);
  dialogs->queueAnswer(deskset::AnswerYes);
  backend->queueSave(path("saved.rtf"));
  backend->queueCancel(Kind::Open);
  form->Open_Click();
  EXPECT_EQ(state(), "saved.rtf, 1");
  EXPECT_EQ(fileText("saved.rtf"), " typed");
}

TEST_F(EditorTest, ACancelledFontOrColourDialogChangesNothing) {
  type("abc");
  select(0, 3);
  const QTextCharFormat before = box->textCursor().charFormat();
  const QColor back = box->backColor();
  // Replies are taken in the order queued, so it has to match the clicks: Font, then FontColor,
  // then BackColor.
  backend->queueCancel(Kind::Font);
  backend->queueCancel(Kind::Color);
  backend->queueCancel(Kind::Color);
  form->Font_Click();
  form->FontColor_Click();
  form->BackColor_Click();
  EXPECT_EQ(backend->kinds(), "Font Color Color");
  // A cursor reports the format of the character before it, so position 1 reads the "a", which was
  // inside the selection the cancelled dialogs were meant for.
  select(1, 0);
  EXPECT_TRUE(box->textCursor().charFormat() == before);
  EXPECT_EQ(box->backColor(), back);
}

// Print prints: OK on the printer dialog sends the document to the printer.
TEST_F(EditorTest, PrintPrintsTheDocumentAndChangesNothing) {
  reach(Start::Named1);
  const QString pdf = path("printed.pdf");
  backend->queuePrintToPdf(pdf);
  form->Print_Click();
  EXPECT_EQ(state(), "letter.rtf, 1");
  EXPECT_EQ(box->Text(), "Dear Ann typed");
  EXPECT_TRUE(dialogs->shown().empty());
  ASSERT_TRUE(fileBytes("printed.pdf").startsWith("%PDF-"));
  EXPECT_EQ(form->CommonDialog1->Orientation, 2);
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // GTEST_SKIP returns from the test at once. The checks above do not need the tool and have run
  // by now; only the look at the printed text depends on it.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QProcess p;
  // The dash makes pdftotext write to standard output, where the test can read it without another
  // file.
  p.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Dear Ann typed"));
}

// Printing to a file that cannot be written whole says so, keeps the old file
// and leaves the document alone.
TEST_F(EditorTest, PrintToAFileThatCannotBeWrittenKeepsTheOldFile) {
  writeFile("printed.pdf", "old pdf");
  const deskset::testing::NamedPipe pipe(path("pipe.pdf"));
  const struct {
    const char* name;
    const char* file;
    bool full;
    const char* reason;
  } cases[] = {
      {"cut off by a full disk", "printed.pdf", true, "The file would be larger than this system allows."},
      {"a named pipe", "pipe.pdf", false, "It is a named pipe, not a file."},
  };
  for (const auto& c : cases) {
    restart();
    reach(Start::Named1);
    backend->queuePrintToPdf(path(c.file));
    QElapsedTimer t;
    t.start();
    {
      // The optional applies the limit only to the row marked full. The block ends it right after
      // printing, before the checks.
      std::optional<deskset::testing::FileSizeLimit> limit;
      if (c.full) limit.emplace(1000);
      form->Print_Click();
    }
    EXPECT_LT(t.elapsed(), 2000) << c.name << ": the step waited";
    EXPECT_EQ(state(), "letter.rtf, 1") << c.name;
    EXPECT_EQ(box->Text(), "Dear Ann typed") << c.name;
    // Compared in both rows: the cut-off print may not damage the file it was replacing, and
    // printing to the pipe has no business with it.
    EXPECT_EQ(fileBytes("printed.pdf"), "old pdf") << c.name;
    if (dialogs->shown().size() != 1u) {
      ADD_FAILURE() << c.name << ": " << dialogs->shown().size() << " messages";
      continue;
    }
    EXPECT_TRUE(dialogs->last()->text.contains(path(c.file))) << c.name << ": " << dialogs->last()->text.toStdString();
    EXPECT_EQ(dialogs->last()->text.split('\n').value(1), c.reason) << c.name;
    EXPECT_EQ(dialogs->last()->style, deskset::StyleOkExclamation);
  }
  EXPECT_FALSE(pipe.released()) << "printing waited on the named pipe";
}

// Unsaved work is never thrown away without a question.
TEST_F(EditorTest, ChangesAreNotThrownAwayUnasked) {
  // Pasting through the menu leaves Modified at 0, as does formatting, so a question after either
  // has to come from another record of change than that flag.
  const auto paste = [this] {
    QApplication::clipboard()->setText("pasted");
    form->Paste_Click();
  };
  // Queues its colour inside the step, because reach clears the backend just before the step runs.
  const auto format = [this] {
    form->Select_Click();
    backend->queueColor(Qt::red);
    form->FontColor_Click();
  };
  // The defaults are the wording of New, Exit and the close box; the rows for Open give their own
  // prompt and title.
  struct Case {
    const char* name;
    Start start;
    std::function<void()> change;
    std::function<void()> discard;
    bool asks;
    const char* prompt = "Do you want to save";
    const char* title = "Save";
  } cases[] = {
      {"Exit after pasting", Start::Untitled0, paste, [this] { form->Exit_Click(); }, true},
      {"Exit after formatting", Start::Named0, format, [this] { form->Exit_Click(); }, true},
      {"Exit after typing in a named document", Start::Named0, [this] { type("x"); },
       [this] { form->Exit_Click(); }, true},
      {"the close box after typing", Start::Untitled0, [this] { type("x"); }, [this] { form->close(); }, true},
      {"the close box after typing in a named document", Start::Named0, [this] { type("x"); },
       [this] { form->close(); }, true},
      {"the close box after pasting", Start::Named0, paste, [this] { form->close(); }, true},
      {"New on a named document after pasting", Start::Named0, paste, [this] { form->New_Click(); }, true},
      {"Open after pasting", Start::Untitled0, paste, [this] { form->Open_Click(); }, true, "Do you want to save?",
       "Open"},
      {"Open on a named document after formatting", Start::Named0, format, [this] { form->Open_Click(); }, true,
       "Do you want to save?", "Open"},
      {"the close box with nothing changed", Start::Named0, [] {}, [this] { form->close(); }, false},
      {"the close box after a save", Start::Named1,
       [this] {
         // The counterpart to typing: after this save Modified is still 1, yet closing has to go
         // through without a question because the file holds the current text.
         backend->queueSave(path("letter.rtf"));
         form->Save_Click();
       },
       [this] { form->close(); }, false},
  };
  for (const Case& c : cases) {
    // Rows that ask are run once for each answer, each time in a new window. Cancel has to keep
    // text and state, and Yes has to leave the text in saved.rtf.
    for (int answer : {deskset::AnswerCancel, deskset::AnswerNo, deskset::AnswerYes}) {
      restart();
      reach(c.start);
      c.change();
      const QString text = box->Text();
      const QString before = state();
      // Anything shown while the change was made is dropped, so the count of one below concerns
      // only the discarding command.
      dialogs->clear();
      if (c.asks) dialogs->queueAnswer(answer);
      if (c.asks && answer == deskset::AnswerYes) backend->queueSave(path("saved.rtf"));
      c.discard();
      const std::string where = std::string(c.name) + " / answer " + std::to_string(answer);
      if (!c.asks) {
        EXPECT_TRUE(dialogs->shown().empty()) << where;
        EXPECT_TRUE(dialogs->ended() || box->Text() == " ") << where;
        // Without a question the answer plays no part, so one pass is enough for such a row.
        break;
      }
      ASSERT_EQ(dialogs->shown().size(), 1u) << where;
      EXPECT_EQ(dialogs->shown()[0].text, c.prompt) << where;
      EXPECT_EQ(dialogs->shown()[0].style, 35) << where;
      EXPECT_EQ(dialogs->shown()[0].title, c.title) << where;
      if (answer == deskset::AnswerCancel) {
        EXPECT_FALSE(dialogs->ended()) << where;
        EXPECT_EQ(box->Text(), text) << where;
        EXPECT_EQ(state(), before) << where;
      }
      if (answer == deskset::AnswerYes) {
        EXPECT_EQ(fileText("saved.rtf"), text) << where;
      }
      // Otherwise the copy from this row could satisfy the next row's check even if nothing had
      // been saved there.
      QFile::remove(path("saved.rtf"));
    }
  }
}

// The Part keeps its own rule where it asks nothing: an untitled document
// pasted into but never typed in clears without a question.
TEST_F(EditorTest, EditAndFormatCommandsLeaveModifiedAlone) {
  // The clipboard is filled and the text pasted by command, so no key is pressed in the box. That
  // is what keeps Modified at 0 through all four commands, and New then clears an untitled
  // document without asking.
  QApplication::clipboard()->setText("pasted");
  form->Paste_Click();
  form->Select_Click();
  backend->queueFont({"Liberation Sans", 12, true, false, false, false, Qt::red});
  form->Font_Click();
  form->Cut_Click();
  EXPECT_EQ(form->Modified, 0);
  form->New_Click();
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_EQ(box->Text(), " ");
}

// Edit commands.
TEST_F(EditorTest, CutAndDeleteLeaveOneBlankAndTheTextOnTheClipboard) {
  for (const char* name : {"Cut", "Delete"}) {
    restart();
    // The actions are looked up by object name, so one body serves both commands; trigger runs
    // them as a menu choice would.
    QAction* command = form->findChild<QAction*>(name);
    ASSERT_NE(command, nullptr);
    type("x abc y");
    // Takes "abc" out of "x abc y". The blank that replaces it joins the two around it, giving "x
    // y" with three blanks; the second run, with nothing selected, adds a fourth. Delete fills the
    // clipboard just as Cut does.
    select(2, 3);
    command->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), "abc") << command->objectName().toStdString();
    EXPECT_EQ(box->Text(), "x   y") << command->objectName().toStdString();
    // Nothing selected: a blank at the caret and an empty clipboard.
    select(1, 0);
    command->trigger();
    EXPECT_EQ(box->Text(), "x    y");
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
  }
}

TEST_F(EditorTest, CopyPasteAndSelectAll) {
  type("one two");
  select(4, 3);
  form->Copy_Click();
  EXPECT_EQ(QApplication::clipboard()->text(), "two");
  EXPECT_EQ(box->Text(), "one two");
  select(0, 3);
  form->Paste_Click();
  EXPECT_EQ(box->Text(), "two two");
  QApplication::clipboard()->clear();
  // Selects "two " with its blank, so pasting from the empty clipboard leaves just "two".
  select(0, 4);
  form->Paste_Click();
  EXPECT_EQ(box->Text(), "two") << "an empty clipboard removes the selection";
  key(Qt::Key_End);
  key(Qt::Key_Return);
  type("line");
  form->Select_Click();
  EXPECT_EQ(box->SelStart(), 0);
  // The text is "two", a line break and "line": 3 + 1 + 4 = 8, so the break counts as one
  // character.
  EXPECT_EQ(box->SelLength(), 8);
}

TEST_F(EditorTest, PasteTakesOnlyPlainTextInTheFormatAtTheCaret) {
  // Nothing is selected, so the chosen font becomes the format at the caret, which the pasted text
  // has to take on.
  backend->queueFont({"Liberation Mono", 14, true, false, false, false, Qt::blue});
  form->Font_Click();
  // The clipboard takes ownership of the object in setMimeData, so it is not deleted here. It
  // offers both HTML and plain text, and only the plain text may arrive.
  auto* rich = new QMimeData;
  rich->setHtml("<span style='color:red;font-style:italic'>rich</span>");
  rich->setText("rich");
  QApplication::clipboard()->setMimeData(rich);
  form->Paste_Click();
  key(Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(box->Text(), "richrich");
  // The first paste came from the command and the second from Ctrl+V. A cursor reads the character
  // before it, so 1 is the first letter of the first "rich" and 5 the first letter of the second.
  for (int at : {1, 5}) {
    QTextCursor c(box->document());
    c.setPosition(at);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), "Liberation Mono") << at;
    EXPECT_FALSE(c.charFormat().fontItalic()) << at;
    EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::blue)) << at;
  }
}

TEST_F(EditorTest, CutAndCopyEnablingInItsTwoPlaces) {
  type("abc");
  // The toolbar follows the selection, by keyboard and by the mouse.
  key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_TRUE(form->button(4)->isEnabled());
  EXPECT_TRUE(form->button(5)->isEnabled());
  key(Qt::Key_Right);
  EXPECT_FALSE(form->button(4)->isEnabled());
  EXPECT_FALSE(form->button(5)->isEnabled());
  // The caret is still behind the last letter here, and the point named end is taken after moving
  // to the front. The drag therefore runs from end to start, left to right across the text.
  const QPoint start = box->cursorRect(box->textCursor()).center();
  box->moveCursor(QTextCursor::Start);
  const QPoint end = box->cursorRect(box->textCursor()).center();
  QTest::mousePress(box->viewport(), Qt::LeftButton, {}, end);
  QTest::mouseMove(box->viewport(), start);
  QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, start);
  EXPECT_GT(box->SelLength(), 0);
  EXPECT_TRUE(form->button(4)->isEnabled());
  // The menu items keep their state until the Edit menu opens again.
  EXPECT_TRUE(form->Cut->isEnabled());
  select(0, 0);
  // Emitting the signal stands in for opening the menu, without a popup that would take the
  // keyboard. This is the moment at which the menu's Cut and Copy are brought up to date.
  emit form->Edit->aboutToShow();
  EXPECT_FALSE(form->Cut->isEnabled());
  EXPECT_FALSE(form->Copy->isEnabled());
  for (QAction* a : {form->Paste, form->Select, form->Delete}) EXPECT_TRUE(a->isEnabled());
  select(0, 2);
  EXPECT_FALSE(form->Cut->isEnabled()) << "a selection change leaves the menu items alone";
  EXPECT_TRUE(form->button(4)->isEnabled());
  // A disabled Cut does nothing by its key either, not even the box's own cut.
  key(Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(box->Text(), "abc");
  emit form->Edit->aboutToShow();
  EXPECT_TRUE(form->Cut->isEnabled());
  EXPECT_TRUE(form->Copy->isEnabled());
}

TEST_F(EditorTest, TheEditMenuOpensByItsAccessKey) {
  type("abc");
  QTest::keyClick(form, Qt::Key_E, Qt::AltModifier);
  // The popup appears through the event loop, so its visibility is polled. Cut is then disabled,
  // because typing left no selection. Escape closes the menu again so that it does not keep hold
  // of the keyboard.
  QTRY_VERIFY(form->Edit->isVisible());
  EXPECT_FALSE(form->Cut->isEnabled());
  QTest::keyClick(form->Edit, Qt::Key_Escape);
  QTRY_VERIFY(!form->Edit->isVisible());
}

// Keys: what counts as a key press, and the menus' shortcuts by key.
TEST_F(EditorTest, KeyPressIsAKeyThatTypesACharacter) {
  struct Case {
    int key;
    Qt::KeyboardModifiers mods;
    int modified;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, 1},     {Qt::Key_Return, Qt::NoModifier, 1},
      {Qt::Key_Tab, Qt::NoModifier, 1},   {Qt::Key_Backspace, Qt::NoModifier, 1},
      {Qt::Key_Space, Qt::NoModifier, 1}, {Qt::Key_Left, Qt::NoModifier, 0},
      {Qt::Key_Down, Qt::NoModifier, 0},  {Qt::Key_Shift, Qt::ShiftModifier, 0},
      {Qt::Key_Control, Qt::ControlModifier, 0}, {Qt::Key_Home, Qt::NoModifier, 0},
  };
  // A new window per row keeps one key's flag out of the next. Backspace counts even though the
  // box is empty and nothing changes, while arrows, Home and bare modifier keys do not count.
  for (const Case& c : cases) {
    restart();
    key(c.key, c.mods);
    EXPECT_EQ(form->Modified, c.modified) << c.key;
  }
  restart();
  key(Qt::Key_Tab);
  EXPECT_EQ(box->Text(), "\t") << "Tab types into the box";
  EXPECT_TRUE(box->hasFocus());
}

TEST_F(EditorTest, ShortcutsRunTheCommandsByKey) {
  struct Case {
    int key;
    std::function<void()> before;
    const char* dialog;  // common dialog shown
    const char* box;     // message box shown
    const char* text;    // the box afterwards
    const char* clipboard;
  } cases[] = {
      {Qt::Key_N, [this] { type("ab"); }, "", "Do you want to save", "ab", nullptr},
      {Qt::Key_O, [] {}, "Open", "", "", nullptr},
      {Qt::Key_S, [] {}, "Save", "", "", nullptr},
      {Qt::Key_P, [] {}, "Printer", "", "", nullptr},
      {Qt::Key_X, [this] { type("abc"); select(0, 2); }, "", "", " c", "ab"},
      {Qt::Key_D, [this] { type("abc"); select(0, 2); }, "", "", " c", "ab"},
      {Qt::Key_C, [this] { type("abc"); select(1, 2); }, "", "", "abc", "bc"},
      {Qt::Key_V, [this] { type("abc"); QApplication::clipboard()->setText("Z"); select(0, 1); }, "", "", "Zbc",
       nullptr},
      {Qt::Key_F, [] {}, "Font", "", "", nullptr},
      {Qt::Key_R, [] {}, "Color", "", "", nullptr},
      {Qt::Key_K, [] {}, "Color", "", "", nullptr},
      {Qt::Key_Q, [this] { type("ab"); }, "", "Do you want to save", "ab", nullptr},
  };
  for (const Case& c : cases) {
    restart();
    c.before();
    // Queued for each row, although only some ask: Cancel keeps the text, so the rows for New and
    // Quit can expect "ab" to remain.
    dialogs->queueAnswer(deskset::AnswerCancel);
    // Turns the dialog's name in the row into its Kind and cancels that one. An empty name matches
    // none, so nothing is queued for commands that show no dialog.
    for (Kind k : {Kind::Open, Kind::Save, Kind::Printer, Kind::Font, Kind::Color})
      if (QString(c.dialog) == deskset::commondialog::testing::kindName(k)) backend->queueCancel(k);
    key(c.key, Qt::ControlModifier);
    const std::string where = QKeySequence(c.key | Qt::ControlModifier).toString().toStdString();
    EXPECT_EQ(backend->kinds(), c.dialog) << where;
    EXPECT_EQ(dialogs->texts().join('|'), c.box) << where;
    EXPECT_EQ(box->Text(), c.text) << where;
    if (c.clipboard) {
      EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard) << where;
    }
    EXPECT_FALSE(dialogs->ended()) << where;
  }
  // Select All by its key.
  restart();
  type("abcd");
  key(Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(box->SelStart(), 0);
  EXPECT_EQ(box->SelLength(), 4);
}

// Format commands.
TEST_F(EditorTest, FontSetsTheSevenAttributesAndItsFlagsStay) {
  type("plain chosen");
  select(6, 6);
  // After the family and size come bold, italic, the two flags for underline and strikeout, and
  // the colour. Italic is the one left false, so the checks below can tell it from its neighbours.
  backend->queueFont({"Arial", 12, true, false, true, true, Qt::red});
  form->Font_Click();
  ASSERT_EQ(backend->shown().size(), 1u);
  EXPECT_EQ(backend->shown()[0].flags, 258);
  // "chosen" fills positions 6 to 11. A cursor at 7 reads its first letter and one at 12 its last,
  // so both ends of the selection are covered; the cursor at 3 below reads a letter of "plain".
  for (int at : {7, 12}) {
    QTextCursor c(box->document());
    c.setPosition(at);
    const QTextCharFormat f = c.charFormat();
    EXPECT_EQ(f.fontFamilies().toStringList().value(0), "Arial");
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 12);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_FALSE(f.fontItalic());
    EXPECT_TRUE(f.fontUnderline());
    EXPECT_TRUE(f.fontStrikeOut());
    EXPECT_EQ(f.foreground().color(), QColor(Qt::red));
  }
  QTextCursor plain(box->document());
  plain.setPosition(3);
  EXPECT_NE(plain.charFormat().fontWeight(), QFont::Bold);
  EXPECT_EQ(form->CommonDialog1->Flags, 258);
  // The dialogs go through one CommonDialog1 object, so the flags set for the font dialog are
  // still there when Save shows its own.
  backend->queueSave(path("f.rtf"));
  form->Save_Click();
  EXPECT_EQ(backend->shown()[1].flags, 258) << "later dialogs see the flags";
  EXPECT_EQ(form->Modified, 1);
}

TEST_F(EditorTest, FontColorColoursTheSelectionAndBackColorTheWholeBox) {
  type("abc");
  select(0, 1);
  backend->queueColor(Qt::green);
  form->FontColor_Click();
  QTextCursor c(box->document());
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::green));
  backend->queueColor(Qt::yellow);
  form->BackColor_Click();
  EXPECT_EQ(box->backColor(), QColor(Qt::yellow));
  c.setPosition(1);
  EXPECT_EQ(c.charFormat().foreground().color(), QColor(Qt::green)) << "the text keeps its colours";
  EXPECT_EQ(form->CommonDialog1->Color, QColor(Qt::yellow));
  form->New_Click();
  EXPECT_EQ(box->backColor(), QColor(Qt::yellow));
  backend->queueOpen(path("other.rtf"));
  form->Open_Click();
  EXPECT_EQ(box->backColor(), QColor(Qt::yellow));
  // The point lies far to the right of and below the short text, so the pixel shows the background
  // as it is really painted, not only the stored colour.
  EXPECT_EQ(box->viewport()->grab().toImage().pixelColor(700, 400), QColor(Qt::yellow));
}

// The toolbar runs the menu commands of the same key.
TEST_F(EditorTest, ToolbarDispatchByKey) {
  type("abc");
  select(0, 2);
  // Clicks the actual button widget that belongs to the action, so the toolbar's own dispatch is
  // exercised. Indexes count from 1: New, Open, Save, Cut, Copy, Paste, Font.
  auto click = [this](int index) {
    QWidget* b = form->Toolbar1->widgetForAction(form->button(index));
    QTest::mouseClick(b, Qt::LeftButton);
  };
  click(5);
  EXPECT_EQ(QApplication::clipboard()->text(), "ab");
  // The selection "ab" becomes one blank, leaving " c", and goes to the clipboard again. With the
  // caret moved to 2, behind the "c", Paste then gives " cab".
  click(4);
  EXPECT_EQ(box->Text(), " c");
  select(2, 0);
  click(6);
  EXPECT_EQ(box->Text(), " cab");
  backend->queueFont({"Liberation Sans", 20, false, true, false, false, Qt::black});
  click(7);
  EXPECT_EQ(backend->kinds(), "Font");
  backend->queueSave(path("a.rtf"));
  backend->queueSave(path("b.rtf"));
  click(3);
  click(3);
  EXPECT_EQ(backend->kinds(), "Font Save Save") << "Save asks for the file every time";
  EXPECT_EQ(state(), "b.rtf, 1");
  // Saving has not reset Modified, so Open still asks. Cancel ends it there, and the New that
  // follows finds the document named and saved.
  dialogs->queueAnswer(deskset::AnswerCancel);
  click(2);
  EXPECT_EQ(dialogs->texts(), QStringList{"Do you want to save?"});
  click(1);
  EXPECT_EQ(box->Text(), " ") << "named and saved: New clears it";
  EXPECT_EQ(form->Modified, 1);
  EXPECT_EQ(backend->unanswered(), 0);
}

// F1 and the help file setting.
TEST_F(EditorTest, HelpOpensTheHelpFileOrNamesItWhenMissing) {
  QList<QUrl> opened;
  // Replaces the call that would open the file outside the program with one that records the
  // address; returning true reports success.
  form->openHelp = [&](const QUrl& url) {
    opened << url;
    return true;
  };
  deskset::setSetting("editor", "HelpFile", path("missing.chm"));
  key(Qt::Key_F1);
  EXPECT_TRUE(opened.isEmpty());
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_TRUE(dialogs->shown()[0].text.contains(path("missing.chm")));
  writeFile("editor.chm", "help");
  // The window is still the same one, so the next F1 shows that a changed setting takes effect
  // without a restart.
  deskset::setSetting("editor", "HelpFile", path("editor.chm"));
  key(Qt::Key_F1);
  EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(path("editor.chm"))});
  // Still the one box from the first key press: a help file that exists is opened without a
  // message.
  EXPECT_EQ(dialogs->shown().size(), 1u);
  deskset::setSetting("editor", "HelpFile", QString());
}

TEST_F(EditorTest, TheDefaultHelpFileIsResolvedFromItsWindowsPath) {
  deskset::setSetting("editor", "HelpFile", QStringLiteral("C:\\My Documents\\editor.chm"));
  key(Qt::Key_F1);
  ASSERT_EQ(dialogs->shown().size(), 1u);
  // The message has to name the file as looked for on this system, not as written in the setting.
  // The literal path checked next fixes the outcome of resolvePath too, with drive C as drive_c
  // and backslashes turned into slashes.
  EXPECT_TRUE(dialogs->shown()[0].text.contains(deskset::resolvePath("C:\\My Documents\\editor.chm")))
      << dialogs->shown()[0].text.toStdString();
  EXPECT_TRUE(dialogs->shown()[0].text.contains("drive_c/My Documents/editor.chm"))
      << dialogs->shown()[0].text.toStdString();
}

// The status bar.
TEST_F(EditorTest, StatusBarShowsTheDateTimeAndCapsLock) {
  const QLocale locale;
  EXPECT_EQ(form->panels[0]->text(), locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  // The time is shown to the minute, so a panel that never updated would usually still look right.
  // Writing a wrong text first proves that the tick replaced it.
  form->panels[3]->setText("stale");
  ticks.advance(1000);
  EXPECT_EQ(form->panels[3]->text(), locale.toString(QTime::currentTime(), QLocale::ShortFormat));
  // Offscreen there is no keyboard indicator: the panel follows the key.
  EXPECT_FALSE(form->panels[1]->isEnabled());
  // Each press toggles the panel: on with the first, off with the second. The text stays "CAPS"
  // and only the enabled state changes. Caps Lock types no character, so Modified stays 0.
  key(Qt::Key_CapsLock);
  EXPECT_TRUE(form->panels[1]->isEnabled());
  EXPECT_EQ(form->panels[1]->text(), "CAPS");
  key(Qt::Key_CapsLock);
  EXPECT_FALSE(form->panels[1]->isEnabled());
  EXPECT_EQ(form->Modified, 0);
}
