// The editor window driven offscreen, with scripted message boxes and a
// scripted common dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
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
#include "form1.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "richtext/richtextbox.h"
#include "richtext/rtf.h"
#include "scripted_common_dialog.h"
#include "scripted_dialogs.h"
#include "settings.h"

using deskset::commondialog::FontChoice;
using deskset::commondialog::testing::Kind;
using deskset::commondialog::testing::ScriptedBackend;
using editor::Form1;

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

enum class Start { Untitled0, Untitled1, Named0, Named1 };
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
  Desk() {
    program.registerScreen(QStringLiteral("Form1"), [this](deskset::forms::Program& p) {
      return new Form1(p, backend);
    });
    program.show(QStringLiteral("Form1"));
    form = program.screenAs<Form1>(QStringLiteral("Form1"));
  }
  deskset::testing::ScriptedDialogs dialogs{QStringLiteral("editor")};
  ScriptedBackend backend;
  deskset::forms::Program program{QStringLiteral("editor"), dialogs};
  Form1* form = nullptr;
};

class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    deskset::forms::TickSource::install(&ticks);
    writeFile("letter.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Dear Ann}");
    writeFile("other.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Other text}");
    restart();
  }
  void TearDown() override {
    desk.reset();
    deskset::forms::TickSource::install(nullptr);
    QApplication::clipboard()->clear();
  }
  // A fresh run of the program.
  void restart() {
    desk.reset();
    desk = std::make_unique<Desk>();
    form = desk->form;
    dialogs = &desk->dialogs;
    backend = &desk->backend;
    box = form->RichTextBox1;
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    box->setFocus();
  }

  QString path(const QString& file) const { return dir.filePath(file); }
  void writeFile(const QString& file, const QByteArray& bytes) {
    QFile f(path(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QByteArray fileBytes(const QString& file) const {
    QFile f(path(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QString fileText(const QString& file) const {
    QTextDocument doc;
    deskset::richtext::readRtf(fileBytes(file), doc);
    return doc.toPlainText();
  }
  void type(const QString& text) { QTest::keyClicks(box, text); }
  void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(box, static_cast<Qt::Key>(k), mods);
  }
  // Brings the window into one of the four states of the document.
  void reach(Start s) {
    if (s == Start::Named0 || s == Start::Named1) {
      backend->queueOpen(path("letter.rtf"));
      form->Open_Click();
      ASSERT_EQ(form->caption(), "letter.rtf");
    }
    if (s == Start::Untitled1 || s == Start::Named1) {
      box->moveCursor(QTextCursor::End);
      type(" typed");
      ASSERT_EQ(form->Modified, 1);
    }
    dialogs->clear();
    backend->clear();
  }
  QString state() const { return form->caption() + QStringLiteral(", ") + QString::number(form->Modified); }
  void select(int start, int length) { box->setSelection(start, length); }

  deskset::forms::ManualTicks ticks;
  QTemporaryDir dir;
  std::unique_ptr<Desk> desk;
  Form1* form = nullptr;
  deskset::testing::ScriptedDialogs* dialogs = nullptr;
  ScriptedBackend* backend = nullptr;
  deskset::richtext::RichTextBox* box = nullptr;
};

}  // namespace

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
  EXPECT_EQ(box->mapTo(form, QPoint(0, 0)).y(), form->Toolbar1->geometry().bottom() + 1)
      << "the box lies just below the toolbar";
  EXPECT_EQ(form->Toolbar1->height(), 32);
  EXPECT_EQ(form->StatusBar1->height(), 25);
  EXPECT_EQ(box->document()->defaultFont().family(), "Liberation Serif");
  EXPECT_DOUBLE_EQ(box->document()->defaultFont().pointSizeF(), 9.75);
  const int widths[] = {96, 53, 133, 67};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(form->panels[i]->width(), widths[i]) << i;
  EXPECT_EQ(form->panels[1]->text(), "CAPS");
  EXPECT_EQ(form->panels[2]->text(), "Press F1 to view the Help");
}

TEST_F(EditorTest, ToolbarButtonsWithTheirKeysTipsAndPictures) {
  const char* keys[] = {"New", "Open", "Save", "Cut", "Copy", "Paste", "Font"};
  ASSERT_EQ(form->Toolbar1->actions().size(), 7);
  for (int i = 1; i <= 7; ++i) {
    QAction* b = form->button(i);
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
    EXPECT_EQ(i.action->shortcut().toString(), i.shortcut) << i.caption;
  }
  const QList<QAction*> file = form->File->actions();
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
  enum Cmd { KeyIn, NewCmd, OpenCmd, SaveCmd, PrintCmd, ExitCmd };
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
  const char* prompts[][2] = {{nullptr, nullptr}, {"Do you want to save", "Save"},  {"Do you want to save?", "Open"},
                              {nullptr, nullptr}, {nullptr, nullptr},               {"Do you want to save", "Save"}};
  for (const Cell& c : cells) {
    QFile::remove(path("saved.rtf"));
    restart();
    const std::string where = std::string(name(c.start)) + " / cmd " + std::to_string(c.cmd) + " / answer " +
                              std::to_string(c.answer);
    reach(c.start);
    const QString before = box->Text();
    if (c.answer) dialogs->queueAnswer(c.answer);
    // The dialogs the cell expects, answered in order.
    for (const QString& k : QString(c.dialogs).split(' ', Qt::SkipEmptyParts)) {
      if (k == "Save") backend->queueSave(path("saved.rtf"));
      if (k == "Open") backend->queueOpen(path("other.rtf"));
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
    if (c.text) {
      EXPECT_EQ(box->Text(), c.text) << where;
    } else if (c.cmd != KeyIn) {
      EXPECT_EQ(box->Text(), before) << where;
    }
    EXPECT_EQ(dialogs->ended(), c.ends) << where;
    EXPECT_EQ(backend->kinds(), c.dialogs) << where;
    EXPECT_EQ(backend->unanswered(), 0) << where;
    if (c.answer) {
      ASSERT_EQ(dialogs->shown().size(), 1u) << where;
      EXPECT_EQ(dialogs->shown()[0].text, prompts[c.cmd][0]) << where;
      EXPECT_EQ(dialogs->shown()[0].style, 35) << where;
      EXPECT_EQ(dialogs->shown()[0].title, prompts[c.cmd][1]) << where;
    } else {
      EXPECT_TRUE(dialogs->shown().empty()) << where << " " << dialogs->texts().join("|").toStdString();
    }
    if (c.saved) {
      EXPECT_TRUE(deskset::richtext::isRtf(fileBytes(c.saved))) << where;
      QTextDocument back;
      deskset::richtext::readRtf(fileBytes(c.saved), back);
      EXPECT_EQ(back.toPlainText(), before) << where;
    } else {
      EXPECT_FALSE(QFile::exists(path("saved.rtf"))) << where;
    }
  }
}
