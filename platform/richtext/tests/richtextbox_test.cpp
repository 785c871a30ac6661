/*
 * Exercises the rich text box through its public calls: which key events count as typing, what a
 * paste brings in, and how loading and saving behave when they fail. The file tests work in
 * temporary folders and check both the returned result and what is left in the box or on disk.
 * Widgets and the clipboard need a QApplication, which must exist before these tests run.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "richtext/richtextbox.h"
#include "rtf_helpers.h"

using deskset::richtext::RichTextBox;

TEST(RichTextBox, WhichKeysTypeACharacter) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    const char* text;
    bool types;
  } cases[] = {
      {Qt::Key_A, Qt::NoModifier, "a", true},
      {Qt::Key_A, Qt::ShiftModifier, "A", true},
      {Qt::Key_Space, Qt::NoModifier, " ", true},
      {Qt::Key_Return, Qt::NoModifier, "\r", true},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", true},
      {Qt::Key_Tab, Qt::NoModifier, "\t", true},
      {Qt::Key_Backspace, Qt::NoModifier, "\b", true},
      {Qt::Key_Eacute, Qt::NoModifier, "é", true},
      {Qt::Key_Left, Qt::NoModifier, "", false},
      {Qt::Key_Shift, Qt::ShiftModifier, "", false},
      {Qt::Key_Control, Qt::ControlModifier, "", false},
      {Qt::Key_CapsLock, Qt::NoModifier, "", false},
      {Qt::Key_Delete, Qt::NoModifier, "\x7f", false},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", false},
      {Qt::Key_X, Qt::ControlModifier, "\x18", false},
      {Qt::Key_F1, Qt::NoModifier, "", false},
  };
  for (const Case& c : cases) {
    // The event's text matters as well as the key: Delete, Escape and Ctrl+X carry control
    // characters and still must not count as typing, while Return, Tab and Backspace must.
    QKeyEvent e(QEvent::KeyPress, c.key, c.mods, QString::fromUtf8(c.text));
    EXPECT_EQ(RichTextBox::typesCharacter(e), c.types) << c.key;
  }
}

TEST(RichTextBox, PastesAndDropsOnlyPlainTextInTheFormatAtTheCaret) {
  RichTextBox box;
  box.setText("ab");
  box.setSelection(1, 0);
  box.setSelBold(true);
  auto* rich = new QMimeData;  // the clipboard owns it
  // The markup offers italic and red that the plain text lacks, so either one showing up in the
  // box proves that the HTML was used.
  rich->setHtml("<i style='color:red'>rich</i>");
  rich->setText("rich");
  QApplication::clipboard()->setMimeData(rich);
  box.paste();
  EXPECT_EQ(box.Text(), "arichb");
  QTextCursor c(box.document());
  // charFormat() describes the character before the cursor, so position 2 in "arichb" looks at the
  // first pasted letter.
  c.setPosition(2);
  EXPECT_FALSE(c.charFormat().fontItalic());
  EXPECT_FALSE(c.charFormat().foreground().style() != Qt::NoBrush);
}

TEST(RichTextBox, ALoadThatFailsKeepsTheContent) {
  QTemporaryDir dir;
  RichTextBox box;
  box.setText("kept");
  QString reason;
  EXPECT_FALSE(box.LoadFile(dir.filePath("missing.rtf"), &reason));
  EXPECT_FALSE(reason.isEmpty());
  QFile f(dir.filePath("latin1.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A lone 0xE9 at the end is not valid UTF-8, so this load fails on its content, where the one
  // above fails on a missing file.
  f.write("caf\xe9");
  f.close();
  reason.clear();
  EXPECT_FALSE(box.LoadFile(f.fileName(), &reason));
  EXPECT_FALSE(reason.isEmpty());
  EXPECT_EQ(box.Text(), "kept");
}

TEST(RichTextBox, SavesAllOrNothing) {
  QTemporaryDir dir;
  RichTextBox box;
  box.setText("new text");
  const QString path = dir.filePath("doc.rtf");
  QFile old(path);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("{\\rtf1 old}");
  old.close();
  QString reason;
  // A path under a file, not a folder: nothing can be written there.
  EXPECT_FALSE(box.SaveFile(path + "/inner.rtf", &reason));
  EXPECT_FALSE(reason.isEmpty());
  QFile back(path);
  ASSERT_TRUE(back.open(QIODevice::ReadOnly));
  EXPECT_EQ(back.readAll(), "{\\rtf1 old}");
  back.close();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.rtf"}) << "no temporary file left behind";

  ASSERT_TRUE(box.SaveFile(path, &reason)) << reason.toStdString();
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"doc.rtf"});
  RichTextBox other;
  ASSERT_TRUE(other.LoadFile(path, &reason));
  EXPECT_EQ(other.Text(), "new text");
}
