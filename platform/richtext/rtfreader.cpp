// The reader: a single pass over the bytes with a stack of group states.
// Every step moves forward through the input, so no input can make it loop,
// and groups nested deeper than the stack's bound share their parent's state.
#include <QHash>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <memory>
#include <vector>

#include "richtext/codepage.h"
#include "richtext/rtf.h"

namespace deskset::richtext {

namespace {

// Groups opened past this depth are counted in overflow_ instead of pushed, so their closing
// braces still pair up.
constexpr int kMaxDepth = 1000;
constexpr int kDefaultHalfPoints = 24;  // RTF's size where a file sets none

enum class Dest { Text, Skip, FontTable, ColorTable };

// The character attributes a group carries, and also the key of the format cache. A new attribute
// needs a place here, in formatFor(), and preferably in qHash(), where leaving it out would merely
// cost collisions.
struct CharState {
  int font = -1;  // -1: the document's default font
  int halfPoints = kDefaultHalfPoints;
  int color = -1;  // -1: automatic
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  bool operator==(const CharState&) const = default;
};

size_t qHash(const CharState& s, size_t seed = 0) {
  return qHashMulti(seed, s.font, s.halfPoints, s.color,
                    (s.bold ? 1 : 0) | (s.italic ? 2 : 0) | (s.underline ? 4 : 0) | (s.strike ? 8 : 0) |
                        (s.hidden ? 16 : 0));
}

// What a brace saves and restores. openGroup() pushes a copy of the enclosing group, so a change
// made inside ends at the closing brace.
struct Group {
  CharState chars;
  Dest dest = Dest::Text;
  int uc = 1;  // fallback characters after each \uN
};

struct Font {
  QString name;
  int codePage = 0;  // 0: the document's
};

// Groups the reader drops whole: they hold no text of the document.
bool isSkippedDestination(const QByteArray& w) {
  static const QSet<QByteArray> skipped = {
      "info",       "stylesheet", "header",      "headerl",   "headerr",     "headerf",  "footer",
      "footerl",    "footerr",    "footerf",     "pict",      "object",      "fldinst",  "footnote",
      "annotation", "atnid",      "atnauthor",   "xe",        "tc",          "txe",      "rxe",
      "bkmkstart",  "bkmkend",    "listtable",   "listoverridetable",        "revtbl",   "rsidtbl",
      "filetbl",    "generator",  "themedata",   "colorschememapping",       "latentstyles",
      "datastore",  "xmlnstbl",   "pgdsctbl",    "shp",       "shpinst",     "nonshppict", "shppict",
      "template",   "userprops",  "docvar",      "objdata",   "pn",          "pntxta",   "pntxtb",
      "ftnsep",     "ftnsepc",    "ftncn",       "aftnsep",   "aftnsepc",    "aftncn",   "sp",
      "sv",         "sn",         "mmathPr",     "fchars",    "lchars",      "keywords", "private",
      "result",     "macpict",    "wmetafile",   "blipuid",   "do",          "picprop"};
  return skipped.contains(w);
}

// Input passes through two buffers. Bytes outside ASCII collect in bytes_ until flushBytes()
// decodes them; the characters then collect in pending_ until flushRun() inserts them with one
// format. Both depend on state that control words and braces change, so flushBytes() has to run
// before such a change, while a run is cut later, when text in a different state arrives. The
// reader keeps a reference to the input, which must outlive it.
class Reader {
 public:
  Reader(const QByteArray& in, QTextDocument& doc) : in_(in), cursor_(&doc) {
    stack_.reserve(64);
  }

  void run() {
    // One edit block for the whole document: outside one, every insert lays
    // out its paragraph again to place the cursor, and announces its change.
    cursor_.beginEditBlock();
    const qsizetype n = in_.size();
    const char* p = in_.constData();
    while (pos_ < n && !done_) {
      const char c = p[pos_];
      if (c == '{') {
        ++pos_;
        openGroup();
      } else if (c == '}') {
        ++pos_;
        closeGroup();
      } else if (c == '\\') {
        control();
      } else if (c == '\r' || c == '\n') {
        // A bare line break in the source is layout of the file, not text, and does not count as a
        // fallback character either.
        ++pos_;
      } else {
        ++pos_;
        if (skipFallback()) continue;
        if (c == '\t') {
          flushBytes();
          text(QStringLiteral("\t"));
        } else {
          byte(static_cast<unsigned char>(c));
        }
      }
    }
    finish();
  }

 private:
  // An empty stack means the document's own group, whose state lives in root_. The reference may
  // dangle after a push or pop on stack_, so fetch it again then.
  Group& top() { return stack_.empty() ? root_ : stack_.back(); }

  void openGroup() {
    // The gathered bytes belong to the enclosing state, so they are decoded before it changes; a
    // fallback does not reach across a brace either.
    flushBytes();
    fallbackLeft_ = 0;
    if (!started_) {
      started_ = true;  // the document's own group
      return;
    }
    if (static_cast<int>(stack_.size()) >= kMaxDepth) {
      ++overflow_;
      return;
    }
    const Group copy = top();
    stack_.push_back(copy);
  }

  void closeGroup() {
    flushBytes();
    fallbackLeft_ = 0;
    // The groups beyond the bound are the innermost, so they close first, before anything is
    // popped.
    if (overflow_ > 0) {
      --overflow_;
      return;
    }
    if (stack_.empty()) {
      done_ = true;  // the document's group ends; what follows is not read
      return;
    }
    const Dest was = stack_.back().dest;
    stack_.pop_back();
    // A font entry may end with its group instead of a ";".
    if (was == Dest::FontTable && hasFontName()) commitFont();
  }

  // Consumes one character of a \uN fallback, if one is due.
  bool skipFallback() {
    if (fallbackLeft_ <= 0) return false;
    --fallbackLeft_;
    return true;
  }

  void control() {
    const qsizetype n = in_.size();
    const char* p = in_.constData();
    ++pos_;
    if (pos_ >= n) return;
    const char c = p[pos_];
    if (isAlpha(c)) {
      const qsizetype start = pos_;
      while (pos_ < n && isAlpha(p[pos_])) ++pos_;
      // A view into the input: no copy for each of a file's many words.
      const QByteArray word = QByteArray::fromRawData(p + start, qMin<qsizetype>(pos_ - start, 32));
      bool hasParam = false;
      bool negative = false;
      long long value = 0;
      // The minus belongs to the word only when a digit follows; otherwise it stays in the input
      // and is read as text.
      if (pos_ < n && p[pos_] == '-' && pos_ + 1 < n && isDigit(p[pos_ + 1])) {
        negative = true;
        ++pos_;
      }
      while (pos_ < n && isDigit(p[pos_])) {
        hasParam = true;
        // Further digits are consumed but no longer counted once the value reaches 100000000. The
        // largest result is 999999999, from 99999999 and one more digit, so the cast to int below
        // cannot overflow.
        if (value < 100000000) value = value * 10 + (p[pos_] - '0');
        ++pos_;
      }
      // One space ends the word and is part of it; a second one is text.
      if (pos_ < n && p[pos_] == ' ') ++pos_;
      const int param = static_cast<int>(negative ? -value : value);
      // Handled before the fallback and the destination are looked at, because the data has to be
      // jumped over even in a skipped group: braces in it would upset the nesting. The clamp turns
      // a negative length into 0 and stops an overlong one at the end of the input.
      if (word == "bin") {
        // Binary data of that many bytes follows; it is never text.
        pos_ += std::clamp<qsizetype>(param, 0, n - pos_);
        return;
      }
      // A word that stands as fallback is used up here, without taking effect.
      if (skipFallback()) return;
      flushBytes();
      controlWord(word, hasParam, param);
      return;
    }
    // This path does not flush, so that successive \'hh bytes reach the decoder together, as a
    // double-byte character needs.
    if (c == '\'') {
      ++pos_;
      int v = 0;
      int digits = 0;
      while (digits < 2 && pos_ < n && hexValue(p[pos_]) >= 0) {
        v = v * 16 + hexValue(p[pos_]);
        ++pos_;
        ++digits;
      }
      if (skipFallback()) return;
      if (digits > 0) byte(static_cast<unsigned char>(v));
      return;
    }
    ++pos_;
    if (skipFallback()) return;
    flushBytes();
    switch (c) {
      case '\\':
      case '{':
      case '}':
        if (top().dest == Dest::FontTable)
          fontBytes_.append(c);
        else
          text(QString(QLatin1Char(c)));
        break;
      case '~': text(QString(QChar(0x00A0))); break;
      case '_': text(QString(QChar(0x2011))); break;
      case '-': text(QString(QChar(0x00AD))); break;  // the optional hyphen
      case '\r':
      case '\n': paragraph(); break;
      case '*':
        if (canSetDestination()) top().dest = Dest::Skip;  // no destination under \* is ours
        break;
      default: break;                             // \| \: and the unknown
    }
  }

  void controlWord(const QByteArray& w, bool hasParam, int param) {
    Group& g = top();
    CharState& s = g.chars;
    const bool on = !hasParam || param != 0;
    // Nothing inside a skipped group takes effect. Its inner groups inherit Skip through the copy
    // made in openGroup().
    if (g.dest == Dest::Skip) return;
    if (g.dest == Dest::FontTable) {
      if (w == "f") {
        // A new \f also ends an entry that had no ";", which must be stored under the old number
        // before fontId_ changes.
        if (hasFontName()) commitFont();
        fontId_ = param;
        fontCodePage_ = 0;
      } else if (w == "fcharset") {
        fontCodePage_ = codePageOfCharset(param);
      } else if (w == "cpg") {
        fontCodePage_ = param;
      } else if (w == "u" && hasParam) {
        // A name outside the code page, as our writer saves one.
        flushFontBytes();
        // The parameter is a signed 16-bit number: -3913 stands for 61623, which is U+F0B7.
        const int unit = param < 0 ? param + 65536 : param;
        if (unit > 0 && unit < 65536) fontName_.append(QChar(static_cast<char16_t>(unit)));
        fallbackLeft_ = g.uc;
      } else if (w == "uc") {
        g.uc = qBound(0, param, 255);
      } else if ((isSkippedDestination(w) || w == "falt" || w == "panose") && canSetDestination()) {
        g.dest = Dest::Skip;
      }
      return;
    }
    if (g.dest == Dest::ColorTable) {
      const int v = qBound(0, param, 255);
      // The parts are kept until a ";" in byte() stores the entry. colorSet_ tells an explicit
      // black from an entry with no parts.
      if (w == "red") red_ = v, colorSet_ = true;
      else if (w == "green") green_ = v, colorSet_ = true;
      else if (w == "blue") blue_ = v, colorSet_ = true;
      return;
    }
    switch (w.front()) {
      case 'a':
        if (w == "ansi") codePage_ = 1252;
        else if (w == "ansicpg" && hasParam) codePage_ = param;
        break;
      case 'b':
        if (w == "b") s.bold = on;
        else if (w == "bullet") text(QString(QChar(0x2022)));
        break;
      case 'c':
        if (w == "cf") s.color = qMax(0, param);
        else if (w == "colortbl" && canSetDestination()) {
          g.dest = Dest::ColorTable;
          // Clearing the formats once, here, is enough: no text is taken while this group is open,
          // so no format can be cached from a half-read table.
          colors_.clear();
          formats_.clear();
          resetColor();
        } else if (w == "cell") text(QStringLiteral("\t"));
        break;
      case 'd':
        if (w == "deff") {
          defaultFont_ = param;
          // Formats of runs without a known font were made from the old default.
          formats_.clear();
        }
        break;
      case 'e':
        if (w == "emdash") text(QString(QChar(0x2014)));
        else if (w == "endash") text(QString(QChar(0x2013)));
        else if (w == "emspace") text(QString(QChar(0x2003)));
        else if (w == "enspace") text(QString(QChar(0x2002)));
        break;
      case 'f':
        if (w == "f") s.font = param;
        else if (w == "fs") {
          // Sizes are in half points, so \fs24 is 12 points. A missing, zero or negative size
          // leaves the current one, and the cap comes to 1638 points.
          if (hasParam && param > 0) s.halfPoints = qMin(param, 3276);
        } else if (w == "fonttbl" && canSetDestination()) {
          g.dest = Dest::FontTable;
          fontId_ = 0;
          fontCodePage_ = 0;
          fontBytes_.clear();
          fontName_.clear();
        }
        break;
      case 'i':
        if (w == "i") s.italic = on;
        break;
      case 'l':
        if (w == "line") text(QString(QChar::LineSeparator));
        else if (w == "lquote") text(QString(QChar(0x2018)));
        else if (w == "ldblquote") text(QString(QChar(0x201C)));
        break;
      case 'm':
        if (w == "mac") codePage_ = 10000;
        break;
      case 'p':
        if (w == "par" || w == "page") paragraph();
        else if (w == "plain") s = CharState{};
        else if (w == "pc") codePage_ = 437;
        else if (w == "pca") codePage_ = 850;
        break;
      case 'q':
        if (w == "qmspace") text(QString(QChar(0x2005)));
        break;
      case 'r':
        if (w == "rquote") text(QString(QChar(0x2019)));
        else if (w == "rdblquote") text(QString(QChar(0x201D)));
        else if (w == "row") paragraph();
        break;
      case 's':
        if (w == "strike" || w == "striked") s.strike = on;
        else if (w == "sect") paragraph();
        break;
      case 't':
        if (w == "tab") text(QStringLiteral("\t"));
        break;
      case 'u':
        if (w == "u" && hasParam) {
          const int unit = param < 0 ? param + 65536 : param;
          if (unit > 0 && unit < 65536) text(QString(QChar(static_cast<char16_t>(unit))));
          // Set even when the character itself was dropped, or its fallback would show up as text.
          fallbackLeft_ = g.uc;
        } else if (w == "uc") {
          g.uc = qBound(0, param, 255);
        } else if (w == "ulnone") {
          s.underline = false;
        } else if (w.startsWith("ul")) {
          // \ul and its styles (\uld, \uldb, \ulw, \ulwave…), but not the
          // underline colour \ulc
          if (w != "ulc") s.underline = on;
        }
        break;
      case 'v':
        if (w == "v") s.hidden = on;
        break;
      default: break;
    }
    if (isSkippedDestination(w) && canSetDestination()) g.dest = Dest::Skip;
  }

  // A destination takes a group of its own, never the document's group or
  // one past the depth bound, which shares its parent's state.
  bool canSetDestination() const { return !stack_.empty() && overflow_ == 0; }

  void byte(unsigned char b) {
    const Dest d = top().dest;
    if (d == Dest::FontTable) {
      if (b == ';') commitFont();
      else fontBytes_.append(static_cast<char>(b));
      return;
    }
    if (d == Dest::ColorTable) {
      if (b == ';') {
        // An entry without parts is stored as an invalid colour, to keep the numbering.
        // "{\colortbl ;\red255\green0\blue0;}" gives an invalid entry 0 and red as entry 1, so
        // \cf0 sets no colour and \cf1 sets red.
        colors_.push_back(colorSet_ ? QColor(red_, green_, blue_) : QColor());
        resetColor();
      }
      return;
    }
    if (d != Dest::Text) return;
    // ASCII goes straight to the run only while no bytes wait. After a waiting byte it may be the
    // second half of a double-byte character: in code page 932, \'83 followed by "A" is one
    // katakana letter.
    if (b < 0x80 && bytes_.isEmpty()) {
      char16_t ch = b;
      appendChars(&ch, 1);
      return;
    }
    bytes_.append(static_cast<char>(b));
  }

  // Decodes bytes gathered from \'hh through the current font's code page.
  void flushBytes() {
    if (bytes_.isEmpty()) return;
    const QString decoded = decode(bytes_, currentCodePage());
    bytes_.clear();
    text(decoded);
  }

  // The font's own code page wins; a font that is unknown or names none falls back to the
  // document's.
  int currentCodePage() {
    const auto it = fonts_.constFind(top().chars.font < 0 ? defaultFont_ : top().chars.font);
    if (it != fonts_.constEnd() && it->codePage > 0) return it->codePage;
    return codePage_;
  }

  void text(const QString& t) { appendChars(reinterpret_cast<const char16_t*>(t.constData()), t.size()); }

  // Control characters of a damaged file are not text: a screen reader
  // would read them out. Tabs stay; breaks come as U+2028 and U+2029. Nor is
  // the mark of an embedded object, as no object comes with it.
  static bool isText(char16_t c) {
    return (c >= 0xA0 && c != QChar::ObjectReplacementCharacter) || (c >= 0x20 && c < 0x7F) || c == '\t';
  }

  // Hidden text and text of other destinations end here. For "a\b b" the "a" waits in pending_;
  // when "b" arrives with a bold state, "a" is inserted in the state kept in runState_ and a new
  // run begins. Attributes switched on and off with no text between cut no run.
  void appendChars(const char16_t* chars, qsizetype count) {
    const Group& g = top();
    if (g.dest != Dest::Text || g.chars.hidden) return;
    if (!(g.chars == runState_) && !pending_.isEmpty()) flushRun();
    runState_ = g.chars;
    const auto* qchars = reinterpret_cast<const QChar*>(chars);
    if (std::all_of(chars, chars + count, isText)) {
      pending_.append(qchars, count);
    } else {
      for (qsizetype i = 0; i < count; ++i)
        if (isText(chars[i])) pending_.append(qchars[i]);
    }
    parLast_ = false;
  }

  void paragraph() {
    const Group& g = top();
    // Repeats the test in appendChars(), so that a dropped mark does not set parLast_.
    if (g.dest != Dest::Text || g.chars.hidden) return;
    text(QString(QChar::ParagraphSeparator));
    // Set after text(), which clears it.
    parLast_ = true;
  }

  void flushRun() {
    if (pending_.isEmpty()) return;
    auto format = formats_.constFind(runState_);
    if (format == formats_.constEnd()) format = formats_.insert(runState_, formatFor(runState_));
    cursor_.insertText(pending_, *format);
    pending_.clear();
  }

  // An unknown font number takes the file's default font, and an empty or missing name takes the
  // document's own family. A colour number outside the table, or one of an invalid entry, sets no
  // foreground, which leaves the text in the box's colour.
  QTextCharFormat formatFor(const CharState& s) const {
    QTextCharFormat f;
    const auto font = fonts_.constFind(s.font < 0 ? defaultFont_ : s.font);
    const auto fallback = fonts_.constFind(defaultFont_);
    QString family = font != fonts_.constEnd() ? font->name
                     : fallback != fonts_.constEnd() ? fallback->name
                                                     : QString();
    if (family.isEmpty()) family = cursor_.document()->defaultFont().family();
    f.setFontFamilies(QStringList{family});
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.color >= 0 && s.color < static_cast<int>(colors_.size()) && colors_[s.color].isValid())
      f.setForeground(colors_[s.color]);
    return f;
  }

  bool hasFontName() const { return !fontBytes_.isEmpty() || !fontName_.isEmpty(); }

  void flushFontBytes() {
    if (fontBytes_.isEmpty()) return;
    fontName_.append(decode(fontBytes_, fontCodePage_ > 0 ? fontCodePage_ : codePage_));
    fontBytes_.clear();
  }

  void commitFont() {
    flushFontBytes();
    const QString name = fontName_.trimmed();
    fontName_.clear();
    // The first entry with a name wins. In "{\f0 Arial; }" the space after the ";" makes a second,
    // empty commit when the group closes, which must not wipe out "Arial".
    if (!fonts_.contains(fontId_) || fonts_[fontId_].name.isEmpty()) {
      fonts_.insert(fontId_, Font{name, fontCodePage_});
      formats_.clear();
    }
  }

  void resetColor() {
    red_ = green_ = blue_ = 0;
    colorSet_ = false;
  }

  // Also reached when the input ends with groups still open, so a cut-off file keeps what was
  // read. The bytes are decoded first, since they may add text after the last paragraph mark.
  // "One\par Two\par" then ends with "Two" and no empty paragraph; the mark is still in pending_,
  // because only arriving text cuts a run.
  void finish() {
    flushBytes();
    // The last paragraph mark ends the document; it opens no paragraph.
    if (parLast_ && pending_.endsWith(QChar::ParagraphSeparator)) pending_.chop(1);
    flushRun();
    cursor_.endEditBlock();
  }

  QString decode(const QByteArray& bytes, int codePage) {
    if (codePage == 1252 || codePage <= 0) return decodeCp1252(bytes);
    auto it = decoders_.find(codePage);
    if (it == decoders_.end()) {
      auto d = std::make_shared<QStringDecoder>(codePageName(codePage).constData());
      // A null entry records that Qt has no such converter, so it is not looked for again and the
      // bytes are read as page 1252.
      if (!d->isValid()) d.reset();
      it = decoders_.insert(codePage, d);
    }
    if (!*it) return decodeCp1252(bytes);
    (*it)->resetState();
    return (*it)->decode(bytes);
  }

  static bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Held by reference, not copied.
  const QByteArray& in_;
  QTextCursor cursor_;
  qsizetype pos_ = 0;
  bool started_ = false;
  bool done_ = false;
  int overflow_ = 0;
  // The state of the document's own group, which is not on the stack.
  Group root_;
  std::vector<Group> stack_;
  int fallbackLeft_ = 0;

  int codePage_ = 1252;
  int defaultFont_ = 0;
  // By \f number. The table may be read in several groups, and entries stay until the end.
  QHash<int, Font> fonts_;
  int fontId_ = 0;
  int fontCodePage_ = 0;
  QByteArray fontBytes_;
  QString fontName_;  // the name's characters decoded so far
  std::vector<QColor> colors_;
  int red_ = 0, green_ = 0, blue_ = 0;
  bool colorSet_ = false;

  QByteArray bytes_;
  QString pending_;
  // The state pending_ was gathered in, which may differ from the current group's.
  CharState runState_;
  bool parLast_ = false;
  // Each run's format, made once for its state; the font and colour tables
  // they are made from empty it when they change.
  QHash<CharState, QTextCharFormat> formats_;
  QHash<int, std::shared_ptr<QStringDecoder>> decoders_;
};

}  // namespace

bool isRtf(const QByteArray& bytes) { return bytes.startsWith("{\\rtf"); }

void readRtf(const QByteArray& rtf, QTextDocument& doc) {
  doc.clear();
  Reader reader(rtf, doc);
  reader.run();
}

// RTF is tested first, because such a file is usually valid UTF-8 too and would open as its own
// source. Plain text is decoded and checked in full before doc is touched.
bool readDocument(const QByteArray& bytes, QTextDocument& doc, QString* reason) {
  if (isRtf(bytes)) {
    readRtf(bytes, doc);
    return true;
  }
  // Stateless makes a sequence cut off at the end of the file count as an error instead of waiting
  // for more input.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  // A zero byte is valid UTF-8, so it needs a test of its own.
  if (utf8.hasError() || text.contains(QChar(0))) {
    if (reason) *reason = QStringLiteral("It is neither a rich text file nor plain text.");
    return false;
  }
  QString lines = text;
  // The pairs go first; otherwise each "\r\n" would turn into two line breaks.
  lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  doc.setPlainText(lines);
  return true;
}

}  // namespace deskset::richtext
