// The writer: a font table and a colour table from every run, then the runs,
// each opened by the control words that differ from the run before it.
#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

#include "richtext/codepage.h"
#include "richtext/rtf.h"

namespace deskset::richtext {

namespace {

// The defaults are the state that "\pard\plain" leaves in force: font 0 of \deff0, 24 half points
// for RTF's 12 points, colour 0. write() starts from them, so a first run that matches needs no
// control words.
struct Attributes {
  int font = 0;
  int halfPoints = 24;
  int color = 0;  // 0: automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
};

// QByteArray::number ignores the locale, so no group separator can get into a control word.
void appendNumber(QByteArray& out, int n) { out.append(QByteArray::number(n)); }

// Text with RTF's escapes; every character outside ASCII as \uN with its
// page-1252 byte, or "?", for readers without Unicode.
void appendText(QByteArray& out, const QString& text) {
  for (const QChar qc : text) {
    const char16_t c = qc.unicode();
    if (c >= 0x20 && c < 0x7F) {
      if (c == '\\' || c == '{' || c == '}') out.append('\\');
      out.append(static_cast<char>(c));
    } else if (c == '\t') {
      // The space ends the control word and is eaten by a reader; without it a following "x" would
      // make the word \tabx.
      out.append("\\tab ");
    } else if (c == QChar::LineSeparator) {
      out.append("\\line ");
    } else if (c == 0x00AD) {
      out.append("\\-");  // the optional hyphen
    } else if (c == QChar::ObjectReplacementCharacter) {
      // an embedded object: nothing to write
    } else if (c < 0x80) {
      static const char hex[] = "0123456789abcdef";
      out.append("\\'").append(hex[c >> 4]).append(hex[c & 15]);
    } else {
      out.append("\\u");
      appendNumber(out, static_cast<int16_t>(c));
      const int b = cp1252Byte(c);
      if (b < 0) {
        out.append('?');
      } else {
        static const char hex[] = "0123456789abcdef";
        out.append("\\'").append(hex[b >> 4]).append(hex[b & 15]);
      }
    }
  }
}

class Writer {
 public:
  // Registering the default family first makes it entry 0, the font that \deff0 names.
  explicit Writer(const QTextDocument& doc) : doc_(doc), base_(doc.defaultFont()) { fontIndex(base_.family()); }

  QByteArray write() {
    // All runs are gathered before any output, because attributes() fills the font and colour
    // tables and these stand ahead of the text.
    std::vector<std::pair<QString, Attributes>> runs;  // paragraph ends as "\n" runs
    for (QTextBlock block = doc_.begin(); block.isValid(); block = block.next()) {
      // The mark between two paragraphs is a null string, which the loop below tests for; its
      // attributes are not read.
      if (block != doc_.begin()) runs.emplace_back(QString(), Attributes{});
      for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (f.isValid()) runs.emplace_back(f.text(), attributes(f.charFormat()));
      }
    }
    QByteArray out;
    out.reserve(1024 + doc_.characterCount() * 2);
    out.append("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts_.size(); ++i) {
      out.append("{\\f");
      appendNumber(out, i);
      out.append("\\fnil\\fcharset0 ");
      // Font names take the same escapes as text, so a brace in a name can't close the table's
      // group.
      appendText(out, fonts_[i]);
      out.append(";}");
    }
    // The lone semicolon is the empty entry 0, so colors_[0] becomes entry 1.
    out.append("}\n{\\colortbl;");
    for (const QColor& c : colors_) {
      out.append("\\red");
      appendNumber(out, c.red());
      out.append("\\green");
      appendNumber(out, c.green());
      out.append("\\blue");
      appendNumber(out, c.blue());
      out.append(';');
    }
    out.append("}\n\\pard\\plain ");
    Attributes now;
    for (const auto& [text, a] : runs) {
      if (text.isNull()) {
        // A break leaves the current attributes alone, since \par doesn't reset character
        // properties.
        out.append("\\par\n");
        continue;
      }
      switchTo(out, now, a);
      appendText(out, text);
    }
    // The last paragraph's mark.
    out.append("\\par\n}\n");
    return out;
  }

 private:
  Attributes attributes(const QTextCharFormat& f) {
    Attributes a;
    const QStringList families = f.fontFamilies().toStringList();
    a.font = fontIndex(families.isEmpty() || families.front().isEmpty() ? base_.family() : families.front());
    const double points = f.fontPointSize() > 0 ? f.fontPointSize() : base_.pointSizeF();
    // RTF counts sizes in half points: 10.5 points gives 21. The floor of 1 keeps tiny sizes from
    // rounding to 0.
    a.halfPoints = qMax(1, qRound(points * 2));
    // An unset weight follows the default font, while an explicit normal weight stays normal even
    // under a bold default.
    a.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium : base_.bold();
    a.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base_.italic();
    a.underline = f.fontUnderline();
    a.strike = f.fontStrikeOut();
    if (f.foreground().style() != Qt::NoBrush) a.color = colorIndex(f.foreground().color());
    return a;
  }

  int fontIndex(const QString& family) {
    const auto it = fontIndex_.constFind(family);
    if (it != fontIndex_.constEnd()) return *it;
    fonts_.push_back(family);
    fontIndex_.insert(family, fonts_.size() - 1);
    return fonts_.size() - 1;
  }

  int colorIndex(const QColor& c) {
    // Dropping the alpha byte lets colours that differ only in opacity share one entry.
    const QRgb rgb = c.rgb() & 0xFFFFFF;
    const auto it = colorIndex_.constFind(rgb);
    if (it != colorIndex_.constEnd()) return *it;
    colors_.push_back(QColor(rgb));
    // The size is taken after the push, so the first colour gets 1.
    colorIndex_.insert(rgb, colors_.size());  // entry 0 is the automatic colour
    return colors_.size();
  }

  static void flag(QByteArray& out, bool& now, bool want, const char* on, const char* off) {
    if (now == want) return;
    out.append(want ? on : off);
    now = want;
  }

  // Brings the reader's state from now to a. One space closes the last word written, or a text "0"
  // after \b would read as \b0; with no change no space is added, since it would count as text.
  static void switchTo(QByteArray& out, Attributes& now, const Attributes& a) {
    const qsizetype before = out.size();
    if (now.font != a.font) {
      out.append("\\f");
      appendNumber(out, a.font);
    }
    if (now.halfPoints != a.halfPoints) {
      out.append("\\fs");
      appendNumber(out, a.halfPoints);
    }
    flag(out, now.bold, a.bold, "\\b", "\\b0");
    flag(out, now.italic, a.italic, "\\i", "\\i0");
    flag(out, now.underline, a.underline, "\\ul", "\\ulnone");
    flag(out, now.strike, a.strike, "\\strike", "\\strike0");
    if (now.color != a.color) {
      out.append("\\cf");
      appendNumber(out, a.color);
    }
    now = a;
    if (out.size() != before) out.append(' ');
  }

  const QTextDocument& doc_;
  QFont base_;
  QStringList fonts_;
  QHash<QString, int> fontIndex_;
  QList<QColor> colors_;
  QHash<QRgb, int> colorIndex_;
};

}  // namespace

QByteArray writeRtf(const QTextDocument& doc) { return Writer(doc).write(); }

}  // namespace deskset::richtext
