#include "richtext/richtextbox.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/rtf.h"
#include "safefile.h"

namespace deskset::richtext {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  // Pasted and dropped text comes in plain, in the format at the caret.
  setAcceptRichText(false);
  // The box has no menu of its own: its commands are the window's.
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::SelChange);
  connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::SelChange);
}

QString RichTextBox::Text() const { return toPlainText(); }

void RichTextBox::setText(const QString& text) {
  // Replacing the content is not a step the user can undo into.
  document()->setUndoRedoEnabled(false);
  setPlainText(text);
  document()->setUndoRedoEnabled(true);
}

void RichTextBox::replaceDocument(QTextDocument* doc) {
  QTextDocument* old = document();
  // The box deletes its first document itself in setDocument; only the ones
  // set here are ours to delete, and old must not be read after that.
  const bool ours = old->parent() == this;
  doc->setParent(this);
  // Setting it goes over every format of the document: only where it differs.
  if (doc->defaultFont() != old->defaultFont()) doc->setDefaultFont(old->defaultFont());
  doc->setModified(false);
  setDocument(doc);
  if (ours) old->deleteLater();
  moveCursor(QTextCursor::Start);
}

bool RichTextBox::LoadFile(const QString& path, QString* reason) {
  // Only a regular file: a named pipe or a device would keep the box waiting
  // in open() or read() for ever.
  const std::optional<QByteArray> bytes = readRegularFile(path, reason);
  if (!bytes) return false;
  // Built apart from the box, so a refused file leaves the content as it was.
  auto* doc = new QTextDocument;
  doc->setDefaultFont(document()->defaultFont());
  doc->setUndoRedoEnabled(false);
  if (!readDocument(*bytes, *doc, reason)) {
    delete doc;
    return false;
  }
  doc->setUndoRedoEnabled(true);
  replaceDocument(doc);
  return true;
}

bool RichTextBox::SaveFile(const QString& path, QString* reason) const {
  return replaceFile(path, writeRtf(*document()), reason);
}

int RichTextBox::SelStart() const { return textCursor().selectionStart(); }

int RichTextBox::SelLength() const {
  const QTextCursor c = textCursor();
  return c.selectionEnd() - c.selectionStart();
}

QString RichTextBox::SelText() const {
  QString t = textCursor().selectedText();
  t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  t.replace(QChar::LineSeparator, QLatin1Char('\n'));
  return t;
}

void RichTextBox::setSelText(const QString& text) {
  QTextCursor c = textCursor();
  c.insertText(text);
  setTextCursor(c);
}

void RichTextBox::setSelection(int start, int length) {
  QTextCursor c = textCursor();
  c.setPosition(start);
  c.setPosition(start + length, QTextCursor::KeepAnchor);
  setTextCursor(c);
}

void RichTextBox::mergeSelFormat(const QTextCharFormat& format) {
  QTextCursor c = textCursor();
  c.mergeCharFormat(format);
  mergeCurrentCharFormat(format);
}

void RichTextBox::setSelFontName(const QString& name) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{name});
  mergeSelFormat(f);
}

void RichTextBox::setSelFontSize(float points) {
  if (points <= 0) return;
  QTextCharFormat f;
  f.setFontPointSize(points);
  mergeSelFormat(f);
}

void RichTextBox::setSelBold(bool on) {
  QTextCharFormat f;
  f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  mergeSelFormat(f);
}

void RichTextBox::setSelItalic(bool on) {
  QTextCharFormat f;
  f.setFontItalic(on);
  mergeSelFormat(f);
}

void RichTextBox::setSelUnderline(bool on) {
  QTextCharFormat f;
  f.setFontUnderline(on);
  mergeSelFormat(f);
}

void RichTextBox::setSelStrikeThru(bool on) {
  QTextCharFormat f;
  f.setFontStrikeOut(on);
  mergeSelFormat(f);
}

void RichTextBox::setSelColor(const QColor& color) {
  QTextCharFormat f;
  f.setForeground(color);
  mergeSelFormat(f);
}

void RichTextBox::setBackColor(const QColor& color) {
  QPalette p = palette();
  p.setColor(QPalette::Base, color);
  setPalette(p);
}

QColor RichTextBox::backColor() const { return palette().color(QPalette::Base); }

bool RichTextBox::typesCharacter(const QKeyEvent& e) {
  switch (e.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backspace:
      return !(e.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    default: break;
  }
  if (e.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  const QString t = e.text();
  return !t.isEmpty() && t.front().isPrint();
}

bool RichTextBox::event(QEvent* e) {
  // The window's shortcuts come first: the box's own Ctrl+X, C, V and A
  // would otherwise take them.
  if (e->type() == QEvent::ShortcutOverride) {
    e->ignore();
    return false;
  }
  return QTextEdit::event(e);
}

void RichTextBox::keyPressEvent(QKeyEvent* e) {
  // The clipboard keys belong to the window's commands; when a command is
  // disabled its key does nothing.
  if (e->matches(QKeySequence::Cut) || e->matches(QKeySequence::Copy) || e->matches(QKeySequence::Paste) ||
      e->matches(QKeySequence::SelectAll)) {
    e->accept();
    return;
  }
  if (typesCharacter(*e)) emit KeyPress();
  QTextEdit::keyPressEvent(e);
}

void RichTextBox::inputMethodEvent(QInputMethodEvent* e) {
  if (!e->commitString().isEmpty()) emit KeyPress();
  QTextEdit::inputMethodEvent(e);
}

}  // namespace deskset::richtext
