#pragma once
// The rich-text box: a QTextEdit that holds runs of font name, size, bold,
// italic, underline, strike-through and colour, loads and saves rich text
// files, and offers the selection as the editor's commands use it.
#include <QColor>
#include <QString>
#include <QTextEdit>

namespace deskset::richtext {

class RichTextBox : public QTextEdit {
  Q_OBJECT
 public:
  explicit RichTextBox(QWidget* parent = nullptr);

  // The whole text; setting it replaces the content.
  QString Text() const;
  void setText(const QString& text);

  // Reads an RTF or UTF-8 text file in place of the content. On failure (a
  // special file among them, refused without waiting) the content stays, and
  // reason says why.
  bool LoadFile(const QString& path, QString* reason);
  // Writes the content as RTF, all or nothing: on failure the old file keeps
  // every byte, and reason says why.
  bool SaveFile(const QString& path, QString* reason) const;

  // The selection, counted in characters from 0.
  int SelStart() const;
  int SelLength() const;
  QString SelText() const;
  // Replaces the selection with plain text in the format at the insertion point.
  void setSelText(const QString& text);
  void setSelection(int start, int length);

  // Character attributes of the selection, or of the caret where none.
  void setSelFontName(const QString& name);
  void setSelFontSize(float points);
  void setSelBold(bool on);
  void setSelItalic(bool on);
  void setSelUnderline(bool on);
  void setSelStrikeThru(bool on);
  void setSelColor(const QColor& color);

  // One background for the whole box; the text's own colours stay.
  void setBackColor(const QColor& color);
  QColor backColor() const;

  // Whether a key event types a character: printable text, Enter, Tab or
  // Backspace; not a bare arrow, a modifier or a Ctrl chord.
  static bool typesCharacter(const QKeyEvent& event);

 signals:
  // A key that types a character, before the box takes it.
  void KeyPress();
  // The selection or the caret moved.
  void SelChange();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void inputMethodEvent(QInputMethodEvent* e) override;

 private:
  void mergeSelFormat(const QTextCharFormat& format);
  void replaceDocument(QTextDocument* doc);
};

}  // namespace deskset::richtext
