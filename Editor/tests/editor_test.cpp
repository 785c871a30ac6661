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

// The Part's edge cases of the file commands.
TEST_F(EditorTest, NewAfterNoAsksAgainAndAfterYesAsksNothing) {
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
  EXPECT_EQ(backend->shown()[0].fileName, path("letter.rtf"));
  type("x");
  backend->queueSave(path("letter.rtf"));
  form->Save_Click();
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
  for (const Case& c : cases) EXPECT_EQ(editor::bareFileName(c.path), c.name) << c.path;
  // And as the caption, from both kinds of path the dialog may give.
  writeFile("letter.txt", "plain letter");
  backend->queueOpen(path("letter.txt"));
  form->Open_Click();
  EXPECT_EQ(form->caption(), "letter.txt");
}

TEST_F(EditorTest, APlainTextFileOpensAsTextAndSavesAsRtf) {
  writeFile("notes.txt", "first line\ncafé €5\n");
  backend->queueOpen(path("notes.txt"));
  form->Open_Click();
  EXPECT_EQ(box->Text(), "first line\ncafé €5\n");
  EXPECT_EQ(state(), "notes.txt, 0");
  backend->queueSave(path("notes.txt"));
  form->Save_Click();
  EXPECT_TRUE(deskset::richtext::isRtf(fileBytes("notes.txt")));
  EXPECT_EQ(fileText("notes.txt"), "first line\ncafé €5\n");
}

// A file that cannot be read or written: a message naming it and why, and the
// document, caption and flag as they were.
TEST_F(EditorTest, FilesThatCannotBeReadOrWritten) {
  writeFile("latin1.txt", "caf\xe9");
  writeFile("picture.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* file;
    Start start = Start::Named1;
  } cases[] = {
      {"open a missing file", [&] { backend->queueOpen(path("missing.rtf")); form->Open_Click(); }, "missing.rtf", Start::Named0},
      {"open a text file that is not UTF-8", [&] { backend->queueOpen(path("latin1.txt")); form->Open_Click(); },
       "latin1.txt", Start::Named0},
      {"open a picture", [&] { backend->queueOpen(path("picture.png")); form->Open_Click(); }, "picture.png",
       Start::Named0},
      {"open on the No path",
       [&] {
         dialogs->queueAnswer(deskset::AnswerNo);
         backend->queueOpen(path("picture.png"));
         form->Open_Click();
       },
       "picture.png"},
      {"save under a file", [&] { backend->queueSave(path("letter.rtf/x.rtf")); form->Save_Click(); },
       "letter.rtf/x.rtf"},
      {"new's save under a file",
       [&] {
         dialogs->queueAnswer(deskset::AnswerYes);
         backend->queueSave(path("letter.rtf/x.rtf"));
         form->New_Click();
       },
       "letter.rtf/x.rtf"},
  };
  for (const Case& c : cases) {
    restart();
    reach(c.start);
    const QString before = state();
    const QString text = box->Text();
    const QByteArray letter = fileBytes("letter.rtf");
    c.run();
    EXPECT_EQ(box->Text(), text) << c.name;
    EXPECT_EQ(state(), before) << c.name;
    ASSERT_FALSE(dialogs->shown().empty()) << c.name;
    const deskset::testing::ShownBox& m = dialogs->shown().back();
    EXPECT_EQ(m.style, deskset::StyleOkExclamation) << c.name;
    EXPECT_TRUE(m.text.contains(path(c.file))) << c.name << ": " << m.text.toStdString();
    EXPECT_GT(m.text.split('\n').value(1).size(), 3) << c.name << ": the reason is given";
    EXPECT_EQ(fileBytes("letter.rtf"), letter) << c.name;
    EXPECT_FALSE(dialogs->ended());
  }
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
  backend->queueCancel(Kind::Font);
  backend->queueCancel(Kind::Color);
  backend->queueCancel(Kind::Color);
  form->Font_Click();
  form->FontColor_Click();
  form->BackColor_Click();
  EXPECT_EQ(backend->kinds(), "Font Color Color");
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
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QProcess p;
  p.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(p.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains("Dear Ann typed"));
}

// Unsaved work is never thrown away without a question.
TEST_F(EditorTest, ChangesAreNotThrownAwayUnasked) {
  const auto paste = [this] {
    QApplication::clipboard()->setText("pasted");
    form->Paste_Click();
  };
  const auto format = [this] {
    form->Select_Click();
    backend->queueColor(Qt::red);
    form->FontColor_Click();
  };
  struct Case {
    const char* name;
    Start start;
    std::function<void()> change;
    std::function<void()> discard;
    bool asks;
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
      {"the close box with nothing changed", Start::Named0, [] {}, [this] { form->close(); }, false},
      {"the close box after a save", Start::Named1,
       [this] {
         backend->queueSave(path("letter.rtf"));
         form->Save_Click();
       },
       [this] { form->close(); }, false},
  };
  for (const Case& c : cases) {
    for (int answer : {deskset::AnswerCancel, deskset::AnswerNo, deskset::AnswerYes}) {
      restart();
      reach(c.start);
      c.change();
      const QString text = box->Text();
      const QString before = state();
      dialogs->clear();
      if (c.asks) dialogs->queueAnswer(answer);
      if (c.asks && answer == deskset::AnswerYes) backend->queueSave(path("saved.rtf"));
      c.discard();
      const std::string where = std::string(c.name) + " / answer " + std::to_string(answer);
      if (!c.asks) {
        EXPECT_TRUE(dialogs->shown().empty()) << where;
        EXPECT_TRUE(dialogs->ended() || box->Text() == " ") << where;
        break;
      }
      ASSERT_EQ(dialogs->shown().size(), 1u) << where;
      EXPECT_EQ(dialogs->shown()[0].text, "Do you want to save") << where;
      EXPECT_EQ(dialogs->shown()[0].style, 35) << where;
      EXPECT_EQ(dialogs->shown()[0].title, "Save") << where;
      if (answer == deskset::AnswerCancel) {
        EXPECT_FALSE(dialogs->ended()) << where;
        EXPECT_EQ(box->Text(), text) << where;
        EXPECT_EQ(state(), before) << where;
      }
      if (answer == deskset::AnswerYes) {
        EXPECT_EQ(fileText("saved.rtf"), text) << where;
      }
      QFile::remove(path("saved.rtf"));
    }
  }
}

// The Part keeps its own rule where it asks nothing: an untitled document
// pasted into but never typed in clears without a question.
TEST_F(EditorTest, EditAndFormatCommandsLeaveModifiedAlone) {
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
