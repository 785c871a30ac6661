/*
 * Checks the RTF reader and writer against each other, against RTF written by hand and against
 * fixture files. Expected content is a list of Spans: format and build turn Spans into a document,
 * and runs turns a document back into Spans, merged and split at paragraph breaks, so comparisons
 * don't depend on how Qt cuts its fragments. Most tests loop over a table of named cases, and the
 * name is printed with a failure. The later tests feed damaged, deeply nested and non-RTF input,
 * then write under a German locale.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>

#include "comma_locale.h"
#include "qt_print.h"
#include "richtext/rtf.h"
#include "rtf_helpers.h"

using namespace deskset::richtext;
using deskset::richtext::testing::Span;
using deskset::richtext::testing::runs;

namespace {

// Every attribute but colour is set explicitly, even when off, so a built run doesn't lean on the
// document's default font. An invalid colour leaves the foreground unset, which the writer stores
// as colour 0.
QTextCharFormat format(const Span& r) {
  QTextCharFormat f;
  f.setFontFamilies(QStringList{r.font});
  f.setFontPointSize(r.points);
  f.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
  f.setFontItalic(r.italic);
  f.setFontUnderline(r.underline);
  f.setFontStrikeOut(r.strike);
  if (r.color.isValid()) f.setForeground(r.color);
  return f;
}

// A document made of runs; a "\n" in a run's text starts a paragraph.
void build(QTextDocument& doc, const std::vector<Span>& rs) {
  // insertText starts a new block at "\n" but keeps U+2028 inside the block, so one Span can hold
  // both kinds of break.
  QTextCursor c(&doc);
  for (const Span& r : rs) c.insertText(r.text, format(r));
}

std::vector<Span> read(const QByteArray& rtf) {
  QTextDocument doc;
  readRtf(rtf, doc);
  return runs(doc);
}

// toPlainText gives "\n" for a line break as well as for a paragraph, and a plain space for
// U+00A0. Where those differences matter, compare runs instead.
QString readText(const QByteArray& rtf) {
  QTextDocument doc;
  readRtf(rtf, doc);
  return doc.toPlainText();
}

QByteArray fixture(const char* name) {
  QFile f(QStringLiteral(RICHTEXT_FIXTURES "/") + name);
  // gtest's ASSERT macros need a void function, so a file that can't be opened is recorded as a
  // failure and the test goes on with empty bytes.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
  return f.readAll();
}

// Builds an expected Span. The letters b, i, u and s in attrs, in whatever order, switch on bold,
// italic, underline and strike; the default colour is invalid, which stands for automatic.
Span run(const QString& text, const QString& font = "Liberation Serif", double pt = 12, const QString& attrs = {},
        QColor color = {}) {
  Span r;
  r.text = text;
  r.font = font;
  r.points = pt;
  r.bold = attrs.contains('b');
  r.italic = attrs.contains('i');
  r.underline = attrs.contains('u');
  r.strike = attrs.contains('s');
  r.color = color;
  return r;
}

}  // namespace

// Writing and reading back keeps every run's text and seven attributes.
TEST(RtfRoundTrip, KeepsTextAndEveryAttribute) {
  const QColor red(255, 0, 0), teal(0, 128, 128), black(0, 0, 0);
  const std::vector<std::pair<const char*, std::vector<Span>>> cases = {
      {"one plain run", {run("Hello world")}},
      {"each attribute on its own",
       {run("b ", "Arial", 12, "b"), run("i ", "Arial", 12, "i"), run("u ", "Arial", 12, "u"),
        run("s ", "Arial", 12, "s"), run("red ", "Arial", 12, "", red), run("big", "Arial", 20)}},
      {"all at once, then none",
       {run("all", "Liberation Mono", 10.5, "bius", teal), run(" none", "Liberation Sans", 9)}},
      {"explicit black differs from automatic", {run("black", "Arial", 12, "", black), run(" auto", "Arial", 12)}},
      {"escapes", {run("a\\b {c} \\par {\\rtf1}")}},
      {"tabs, line breaks and paragraphs", {run("a\tb\u2028c\nd\n\ne")}},
      {"empty paragraphs at both ends", {run("\nmiddle\n")}},
      {"outside ASCII", {run("café €5 – “q” Привет 日本 😀 \u00a0end")}},
      {"soft hyphens", {run("hy\u00adphen\u00ad")}},
      {"fonts with odd names", {run("x", "Font {With} Braces\\", 12), run("y", "Schrift Ä", 14)}},
      {"a font named outside page 1252", {run("x", "Шрифт 明朝", 12)}},
      {"sizes in half points", {run("a", "Arial", 8.5), run("b", "Arial", 72), run("c", "Arial", 1)}},
      {"attributes across paragraphs", {run("bold\nstill bold", "Arial", 12, "b"), run("\nplain", "Arial", 12)}},
      {"empty document", {}},
  };
  for (const auto& [name, rs] : cases) {
    QTextDocument doc;
    // This font becomes entry 0 of the written table even in cases whose runs all use another one.
    // The second document isn't given it, so a font or size the file failed to carry can show up
    // as a difference.
    doc.setDefaultFont(QFont("Liberation Serif", 12));
    build(doc, rs);
    const QByteArray rtf = writeRtf(doc);
    QTextDocument back;
    readRtf(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText()) << name << "\n" << rtf.toStdString();
    // The plain text can't tell a line break from a paragraph or U+00A0 from a space; the runs
    // can. Both sides go through runs, because neighbours with equal attributes merge and each
    // "\n" becomes a Span of its own.
    EXPECT_EQ(runs(back), runs(doc)) << name << "\n" << rtf.toStdString();
  }
}

TEST(RtfRoundTrip, RunsWithoutSetAttributesTakeTheDocumentsDefaultFont) {
  QTextDocument doc;
  doc.setDefaultFont(QFont("Liberation Serif", 10));
  // setPlainText leaves the fragment without font properties, so the writer has to fall back to
  // the default font. Ten points differs from the 12 that \plain implies, so the size must be
  // written out as \fs20.
  doc.setPlainText("typed text");
  QTextDocument back;
  readRtf(writeRtf(doc), back);
  EXPECT_EQ(runs(back), std::vector<Span>{run("typed text", "Liberation Serif", 10)});
}

TEST(RtfWriter, WritesTheHeaderTablesAndControlWords) {
  QTextDocument doc;
  doc.setDefaultFont(QFont("Liberation Serif", 12));
  // The first run has every attribute on and the second has them off, so one document makes the
  // writer emit both the on and the off words. Liberation Serif is still font 0, as the default
  // font, and Arial becomes font 1; 14 points gives \fs28.
  build(doc, {run("é", "Arial", 14, "bius", QColor(255, 0, 0)), run("\n{x}\t", "Arial", 14)});
  const QByteArray rtf = writeRtf(doc);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0")) << rtf.toStdString();
  for (const char* part : {"{\\fonttbl{\\f0\\fnil\\fcharset0 Liberation Serif;}{\\f1\\fnil\\fcharset0 Arial;}}",
                           "{\\colortbl;\\red255\\green0\\blue0;}", "\\uc1", "\\f1", "\\fs28", "\\b", "\\i", "\\ul",
                           "\\strike", "\\cf1", "\\u233\\'e9", "\\par", "\\{x\\}", "\\tab", "\\b0", "\\ulnone",
                           "\\strike0", "\\cf0"})
    EXPECT_TRUE(rtf.contains(part)) << part << "\n" << rtf.toStdString();
  // Where char is signed, a byte from 0x80 up is negative and would pass the comparison, hence the
  // cast.
  for (const char c : rtf) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "the file is ASCII";
}

TEST(RtfWriter, CharactersWithoutAPage1252ByteFallBackToAQuestionMark) {
  QTextDocument doc;
  doc.setPlainText(QString::fromUtf8("Ж😀"));
  const QByteArray rtf = writeRtf(doc);
  EXPECT_TRUE(rtf.contains("\\u1046?")) << rtf.toStdString();
  // The emoji U+1F600 is the surrogate pair D83D DE00. As signed 16-bit numbers these are 55357 -
  // 65536 = -10179 and 56832 - 65536 = -8704, and each half carries its own one-character
  // fallback.
  EXPECT_TRUE(rtf.contains("\\u-10179?\\u-8704?")) << rtf.toStdString();
}

// What our writer saves, unrtf reads back as the same text.
TEST(RtfWriter, UnrtfReadsTheSameText) {
  const QString unrtf = QStandardPaths::findExecutable("unrtf");
  if (unrtf.isEmpty()) GTEST_SKIP() << "unrtf is not installed";
  QTemporaryDir dir;
  QTextDocument doc;
  // unrtf's text mode prints Latin-1 and turns a tab into spaces and a line
  // break, so the text keeps to what it can show.
  const QString text = QString::fromUtf8("Dear Ann,\nPrices rose by 5 {per} cent \\ mostly.\n\ncafé naïve\nlast line");
  // The first ten characters are "Dear Ann," and its newline, so the attributes change exactly at
  // a paragraph start.
  build(doc, {run(text.left(10), "Arial", 12, "b"), run(text.mid(10), "Liberation Serif", 14, "iu", Qt::red)});
  const QString path = dir.filePath("doc.rtf");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(writeRtf(doc));
  // Closing flushes the buffered bytes to disk before the other program opens the file.
  f.close();
  QProcess p;
  p.start(unrtf, {"--text", path});
  // This is also false when the program doesn't start, so the test stops here instead of comparing
  // empty output.
  ASSERT_TRUE(p.waitForFinished(30000));
  QString out = QString::fromLatin1(p.readAllStandardOutput());
  // unrtf opens with a banner of comment lines.
  QStringList lines = out.split('\n');
  // Only leading lines are dropped, so blank lines between the paragraphs still count in the
  // comparison.
  while (!lines.isEmpty() && (lines.front().startsWith("###") || lines.front().startsWith("---") ||
                              lines.front().isEmpty()))
    lines.removeFirst();
  out = lines.join('\n');
  EXPECT_EQ(out.trimmed(), text.trimmed());
}

// Each construct the reader handles, written by hand.
TEST(RtfReader, ReadsEachConstruct) {
  const QColor red(255, 0, 0), blue(0, 0, 255);
  const QString F0 = "Times New Roman", F1 = "Arial";
  // The header opens the document's group and leaves it open, so each body brings the closing
  // brace. The empty first colour entry makes red 1 and blue 2, and \deff0 makes Times New Roman
  // the font of text without an \f.
  const QByteArray head = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fswiss Arial;}}"
                          "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}";
  struct Case {
    const char* name;
    QByteArray body;
    std::vector<Span> want;
  } cases[] = {
      {"plain text takes the default font at 12 points", "Hello}", {run("Hello", F0)}},
      {"groups scope their properties", "a{\\b b{\\i c}}d}",
       {run("a", F0), run("b", F0, 12, "b"), run("c", F0, 12, "bi"), run("d", F0)}},
      {"switches off", "\\b\\i\\ul\\strike x\\b0\\i0\\ulnone\\strike0 y}",
       {run("x", F0, 12, "bius"), run("y", F0)}},
      {"zero parameters switch off too", "\\b1\\ul x\\b0\\ul0 y}", {run("x", F0, 12, "bu"), run("y", F0)}},
      {"underline styles are underlines", "\\uldb a\\ulnone\\ulwave b\\ulnone c}",
       {run("a", F0, 12, "u"), run("b", F0, 12, "u"), run("c", F0)}},
      {"font, size and colour", "\\f1\\fs28\\cf2 x\\cf0 y}", {run("x", F1, 14, "", blue), run("y", F1, 14)}},
      {"plain resets character properties", "\\f1\\b\\cf1 x\\plain y}", {run("x", F1, 12, "b", red), run("y", F0)}},
      {"pard keeps character properties", "\\b x\\par\\pard y}", {run("x\n", F0, 12, "b"), run("y", F0, 12, "b")}},
      {"par, line and tab", "a\\par b\\line c\\tab d}", {run("a\nb\u2028c\td", F0)}},
      {"a newline after a backslash is a paragraph", "a\\\nb}", {run("a\nb", F0)}},
      {"bare newlines are not text", "a\r\nb\nc}", {run("abc", F0)}},
      {"escaped braces and backslash", "\\{x\\} \\\\}", {run("{x} \\", F0)}},
      {"hex through the code page", "caf\\'e9 \\'80\\'93}", {run("café €“", F0)}},
      {"unicode with one fallback", "\\u233?\\u8364\\'80!}", {run("é€!", F0)}},
      {"unicode with uc2", "\\uc2\\u233??x\\uc0\\u8364 y}", {run("éx€y", F0)}},
      {"negative unicode makes a surrogate pair", "\\u-10179?\\u-8704?}", {run("😀", F0)}},
      {"the fallback stops at a group's end", "{\\uc3\\u233 a}b}", {run("éb", F0)}},
      {"special characters",
       "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\~\\_\\-x}",
       {run("—–•‘’“”\u00a0\u2011\u00adx", F0)}},
      {"star destinations are skipped whole", "a{\\*\\unknown {nested} text}b}", {run("ab", F0)}},
      {"unused destinations are skipped whole",
       "{\\info{\\title T}{\\author A}}{\\stylesheet{\\s0 Normal;}}{\\header H}{\\footer F}"
       "{\\pict\\pngblip 89504e47}{\\object\\objemb{\\*\\objdata 0102}{\\result R}}x}",
       {run("x", F0)}},
      {"a field's result is kept, its instruction is not",
       "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt {\\ul\\cf2 link}}} after}",
       {run("link", F0, 12, "u", blue), run(" after", F0)}},
      {"unknown control words are ignored", "\\foo\\bar12 x\\qux-3 y}", {run("xy", F0)}},
      {"hidden text is not shown", "a{\\v hidden}b}", {run("ab", F0)}},
      {"binary data is skipped", "a{\\pict\\bin4 {}\\b}b}", {run("ab", F0)}},
      {"binary data outside a picture is not text", "a\\bin3 }}}b}", {run("ab", F0)}},
      {"the last paragraph mark opens no paragraph", "a\\par b\\par}", {run("a\nb", F0)}},
      {"an empty last paragraph before the mark stays", "a\\par\\par}", {run("a\n", F0)}},
      {"text after the document's group is not read", "a}b", {run("a", F0)}},
      {"a colour table after text colours the text after it",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\cf1 x\\b b\\b0\\par{\\colortbl;\\red255\\green0\\blue0;}\\cf1 y}",
       {run("x", F1), run("b", F1, 12, "b"), run("\n", F1), run("y", F1, 12, "", red)}},
      {"a font table after text names the font of the text after it",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f1 x\\b b\\b0\\par{\\fonttbl{\\f1 Courier;}}\\f1 y}",
       {run("x", F1), run("b", F1, 12, "b"), run("\n", F1), run("y", "Courier")}},
  };
  for (const Case& c : cases) {
    // A body that starts with its own {\rtf is a complete file. The cases with a table after the
    // text need this, as the shared header would already have defined the fonts and colours they
    // expect to be unknown at first.
    const QByteArray rtf = c.body.startsWith("{\\rtf") ? c.body : head + c.body;
    std::vector<Span> want;
    // Expected runs go through the same merging as the document's: "a\nb" becomes three Spans, and
    // the two underlined runs "a" and "b" become one "ab".
    for (const Span& r : c.want) deskset::richtext::testing::append(want, r);
    EXPECT_EQ(read(rtf), want) << c.name << "\n" << rtf.toStdString();
  }
  // Hex bytes follow the document's code page: in 1251 the bytes cf, f0 and e8 are the three
  // Cyrillic letters.
  EXPECT_EQ(readText("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}"), QString::fromUtf8("При"));
  // A font's charset overrides the document's page while that font is in use: \fcharset204 reads
  // cf as Cyrillic, and after \f1 the byte e9 is é again.
  EXPECT_EQ(readText("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset204 Arial Cyr;}{\\f1 Arial;}}\\f0\\'cf\\f1\\'e9}"),
            QString::fromUtf8("Пé"));
  // In page 932 one character takes two bytes, so the reader has to join neighbouring hex escapes
  // before decoding: 93 fa is the first character and 96 7b the second.
  EXPECT_EQ(readText("{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}"), QString::fromUtf8("日本"));
  EXPECT_EQ(readText("{\\rtf1\\mac caf\\'8e}"), QString::fromUtf8("café"));
}

// A damaged file's control characters are not text: a screen reader would
// read them out by name. Tabs, line and paragraph breaks stay.
TEST(RtfReader, ControlCharactersAreNotText) {
  // The case with raw bytes passes its length, 16, because a QByteArray made from a bare C string
  // would end at the NUL. The space after \x1f is text and stays, hence "ab c".
  const struct {
    const char* name;
    QByteArray rtf;
    QString text;
  } cases[] = {
      {"raw NUL and other C0 bytes", QByteArray("{\\rtf1 a\0b\x01\x08\x1f c}", 16), "ab c"},
      {"the same as hex", "{\\rtf1 a\\'00b\\'01\\'0b\\'1f\\'7f c}", "ab c"},
      {"hex breaks are not breaks", "{\\rtf1 a\\'0d\\'0ab}", "ab"},
      {"the same as Unicode", "{\\rtf1 a\\u1?\\u0?b\\u127?\\u133?c}", "abc"},
      {"an object's mark without its object", "{\\rtf1 a\\u-4?b\\uc0\\u65532 c}", "abc"},
      {"page 1252's undefined bytes", "{\\rtf1 a\\'81\\'8d\\'8f\\'90\\'9d b}", "a b"},
      {"a NUL inside a run keeps the run whole", "{\\rtf1{\\b bo\\'00ld}}", "bold"},
      {"tabs stay", "{\\rtf1 a\tb\\'09c\\tab d\\u9?e}", "a\tb\tc\td\te"},
      {"line and paragraph breaks stay", "{\\rtf1 a\\line b\\par c}", "a\nb\nc"},
  };
  for (const auto& c : cases) {
    QTextDocument doc;
    readRtf(c.rtf, doc);
    EXPECT_EQ(doc.toPlainText(), c.text) << c.name;
  }
  // A form feed pasted into a document is written, and not read back as text.
  QTextDocument doc;
  // The literal is in two pieces because a hex escape takes every hex digit after it, and "feed"
  // consists of nothing else. The writer stores the character as \'0c, which the reader then
  // drops.
  doc.setPlainText("form\x0c" "feed");
  EXPECT_EQ(readText(writeRtf(doc)), "formfeed");
}

TEST(RtfWriter, SoftHyphensAreWrittenAsOptionalHyphens) {
  QTextDocument doc;
  doc.setPlainText(QString::fromUtf8("hy\u00adphen"));
  const QByteArray rtf = writeRtf(doc);
  EXPECT_TRUE(rtf.contains("hy\\-phen")) << rtf.toStdString();
  // 173 is U+00AD in decimal; finding it would mean the hyphen had gone through the general
  // Unicode path.
  EXPECT_FALSE(rtf.contains("\\u173")) << rtf.toStdString();
}

// The codec writes, byte for byte, what it wrote for these documents when
// they were first kept: a file saved again does not change under its user.
TEST(RtfCodec, WritesWhatItAlwaysWrote) {
  const char* const names[] = {"office_suite.rtf", "word_processor.rtf", "system_editor.rtf", "written/mixed.rtf",
                               "written/plain.txt"};
  for (const char* name : names) {
    QTextDocument doc;
    // The default font is entry 0 of the written font table, so the kept files match only with
    // this family set.
    doc.setDefaultFont(QFont("Liberation Serif", 12));
    QString reason;
    ASSERT_TRUE(readDocument(fixture(name), doc, &reason)) << name;
    // Drops the folder, then the extension: "written/mixed.rtf" gives "mixed.rtf" and from it
    // "written/mixed.written.rtf".
    QString expected = QString::fromLatin1(name).section('/', -1);
    expected = "written/" + expected.section('.', 0, 0) + ".written.rtf";
    const QByteArray want = fixture(expected.toLatin1().constData());
    const QByteArray got = writeRtf(doc);
    // Ends as the length of the common start of both files, which is the offset of the first
    // difference.
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    EXPECT_EQ(got.size(), want.size()) << name;
    // Both checks are needed: output that holds all the wanted bytes and then more passes this one
    // and fails on size. The message shows up to 80 bytes, from 40 before the difference.
    EXPECT_EQ(at, want.size()) << name << ": first difference at byte " << at << ": "
                               << got.mid(qMax<qsizetype>(0, at - 40), 80).toStdString() << "\nwhere it wrote "
                               << want.mid(qMax<qsizetype>(0, at - 40), 80).toStdString();
  }
}

TEST(RtfReader, FontTableShapes) {
  struct Case {
    const char* name;
    QByteArray rtf;
    const char* font;
  } cases[] = {
      {"entries in groups", "{\\rtf1{\\fonttbl{\\f0 A;}{\\f1 B Font;}}\\f1 x}", "B Font"},
      {"entries without groups", "{\\rtf1{\\fonttbl\\f0\\froman A;\\f1\\fswiss B;}\\f1 x}", "B"},
      {"alternative names and panose skipped",
       "{\\rtf1{\\fonttbl{\\f3\\fprq2{\\*\\panose 0202}Liberation Serif{\\*\\falt Times New Roman};}}\\f3 x}",
       "Liberation Serif"},
      {"an entry ended by its group", "{\\rtf1{\\fonttbl{\\f0 NoSemicolon}}\\f0 x}", "NoSemicolon"},
      {"an unknown font number takes the default", "{\\rtf1\\deff1{\\fonttbl{\\f1 Def;}}\\f9 x}", "Def"},
      {"deff picks the default", "{\\rtf1\\deff2{\\fonttbl{\\f0 Zero;}{\\f2 Two;}}x}", "Two"},
      {"hex in a name", "{\\rtf1{\\fonttbl{\\f0 Caf\\'e9 Sans;}}x}", "Café Sans"},
      {"unicode in a name, its fallback skipped", "{\\rtf1{\\fonttbl{\\f0 \\u1064?rift \\uc2\\u26126\\'96\\'be;}}x}",
       "Шrift 明"},
  };
  for (const Case& c : cases) {
    const std::vector<Span> rs = read(c.rtf);
    // The check is fatal because the next lines index the first Span. A count other than one would
    // also mean that part of the table leaked into the text as a run of its own.
    ASSERT_EQ(rs.size(), 1u) << c.name;
    EXPECT_EQ(rs[0].font, c.font) << c.name;
    EXPECT_EQ(rs[0].text, "x") << c.name;
  }
}

TEST(RtfReader, ColourTableShapes) {
  // An invalid QColor stands for automatic. It is the empty entry that makes number 0 automatic,
  // not its position: a table that starts with a colour gives that colour to \cf0. Components are
  // limited to 0 to 255, so 999 becomes 255 and -5 becomes 0.
  struct Case {
    const char* name;
    QByteArray rtf;
    QColor want;
  } cases[] = {
      {"entry 0 automatic", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf0 x}", QColor()},
      {"entry 1", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf1 x}", QColor(1, 2, 3)},
      {"a table without the automatic entry", "{\\rtf1{\\colortbl\\red9\\green8\\blue7;}\\cf0 x}", QColor(9, 8, 7)},
      {"a space after the first semicolon", "{\\rtf1{\\colortbl ;\\red0\\green77\\blue187;}\\cf1 x}",
       QColor(0, 77, 187)},
      {"out of range is automatic", "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\cf7 x}", QColor()},
      {"components clamp", "{\\rtf1{\\colortbl;\\red999\\green-5\\blue3;}\\cf1 x}", QColor(255, 0, 3)},
  };
  for (const Case& c : cases) {
    const std::vector<Span> rs = read(c.rtf);
    ASSERT_EQ(rs.size(), 1u) << c.name;
    EXPECT_EQ(rs[0].color, c.want) << c.name;
  }
}

// Files in the shapes that other editors save, written by hand.
TEST(RtfReader, ReadsWhatOtherEditorsWrite) {
  {
    QTextDocument doc;
    readRtf(fixture("office_suite.rtf"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Dear Ann,\nBold and italic, under struck red Sans 14 café costs "
                                                   "€5.\nthe link\ttab\nnext"));
    // The text above has four lines but only three blocks; this count is what tells \line from
    // \par, since both come out as "\n".
    EXPECT_EQ(doc.blockCount(), 3) << "the last break is a line, not a paragraph";
    const std::vector<Span> rs = runs(doc);
    // Looks for a Span with exactly this text, so a word that merged with its neighbours isn't
    // found. In that case the returned Span names the word, and the comparison fails with a
    // readable message.
    const auto find = [&](const QString& text) {
      for (const Span& r : rs)
        if (r.text == text) return r;
      { Span none; none.text = "<missing " + text + ">"; return none; }
    };
    EXPECT_EQ(find("Bold"), run("Bold", "Liberation Serif", 12, "b"));
    EXPECT_EQ(find("italic"), run("italic", "Liberation Serif", 12, "i"));
    EXPECT_EQ(find("under"), run("under", "Liberation Serif", 12, "u"));
    EXPECT_EQ(find("struck"), run("struck", "Liberation Serif", 12, "s"));
    EXPECT_EQ(find("red"), run("red", "Liberation Serif", 12, "", QColor(255, 0, 0)));
    EXPECT_EQ(find("Sans 14"), run("Sans 14", "Liberation Sans", 14));
    EXPECT_EQ(find("the link"), run("the link", "Liberation Serif", 12, "u", QColor(0, 0, 255)));
  }
  {
    QTextDocument doc;
    readRtf(fixture("word_processor.rtf"), doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Quarterly letter\nPrices rose by 5–7 per cent; see the report. "
                                                   "Old figure“quoted” and Привет"));
    const std::vector<Span> rs = runs(doc);
    // Stops before the indexing below could run past the end.
    ASSERT_GE(rs.size(), 3u);
    EXPECT_EQ(rs[0], run("Quarterly ", "Arial", 14));
    EXPECT_EQ(rs[1], run("letter", "Arial", 14, "b", QColor(255, 0, 0)));
    bool struck = false, link = false;
    // These two runs are searched for by content, so the number of Spans ahead of them doesn't
    // matter.
    for (const Span& r : rs) {
      struck |= r.text == " Old figure" && r.italic && r.strike;
      link |= r.text == "the report" && r.underline && r.color == QColor(0, 0, 255);
    }
    EXPECT_TRUE(struck);
    EXPECT_TRUE(link);
  }
  {
    QTextDocument doc;
    readRtf(fixture("system_editor.rtf"), doc);
    EXPECT_EQ(doc.toPlainText(),
              QString::fromUtf8("Plain bold italic under struck red blue 16\nПривет and naïve\n"));
    const std::vector<Span> rs = runs(doc);
    ASSERT_GE(rs.size(), 2u);
    EXPECT_EQ(rs[0], run("Plain ", "Calibri", 11));
    EXPECT_EQ(rs[1], run("bold", "Calibri", 11, "b"));
    bool blue = false;
    // Size and colour are tested on the same Span as the text, so a match can't be pieced together
    // from different runs.
    for (const Span& r : rs) blue |= r.text == "blue 16" && r.points == 16 && r.color == QColor(0, 77, 187);
    EXPECT_TRUE(blue);
  }
}

// Broken files read as far as they make sense; none crashes or hangs.
TEST(RtfReader, MalformedInput) {
  struct Case {
    const char* name;
    QByteArray rtf;
    const char* text;
  } cases[] = {
      {"no closing brace", "{\\rtf1 abc", "abc"},
      {"too many closing braces", "{\\rtf1 a}}}}b", "a"},
      {"a lone backslash at the end", "{\\rtf1 a\\", "a"},
      {"a cut hex escape", "{\\rtf1 a\\'4", "a"},
      {"a hex escape with no digits", "{\\rtf1 a\\'zz}", "azz"},
      {"an unclosed font table", "{\\rtf1{\\fonttbl{\\f0 Arial;}", ""},
      {"a huge parameter", "{\\rtf1\\fs99999999999999999999 x\\u99999999999 ?y}", "xy"},
      {"a huge uc skips only to the group's end", "{\\rtf1{\\uc99999\\u233 abc}d}", "éd"},
      {"a negative font size", "{\\rtf1\\fs-10 x}", "x"},
      {"a bin longer than the file", "{\\rtf1 a\\bin999999 xyz", "a"},
      {"a negative bin", "{\\rtf1 a\\bin-5 b}", "ab"},
      {"a control word of 200 letters", QByteArray("{\\rtf1 a\\") + QByteArray(200, 'x') + " b}", "ab"},
      {"a star at the top level", "{\\rtf1 a\\*\\foo b}", "ab"},
      {"a skipped destination at the top level", "{\\rtf1 a\\info b}", "ab"},
      {"NUL bytes", QByteArray("{\\rtf1 a\0b}", 11), "ab"},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    readRtf(c.rtf, doc);
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.name;
  }
}

TEST(RtfReader, DeepNestingIsBounded) {
  // Three depths step across a thousand, and the last is far beyond it.
  for (int depth : {999, 1000, 1001, 200000}) {
    // The braces balance, so " after" belongs to the document's own group. A reader that limits
    // its nesting still has to count the groups it doesn't keep, or their closing braces would end
    // the document early and lose this text.
    const QByteArray rtf = "{\\rtf1 " + QByteArray(depth, '{') + "\\b deep" + QByteArray(depth, '}') + " after}";
    QTextDocument doc;
    readRtf(rtf, doc);
    EXPECT_EQ(doc.toPlainText(), "deep after") << depth;
  }
  // Unclosed, too.
  QTextDocument doc;
  readRtf("{\\rtf1 " + QByteArray(500000, '{') + "x", doc);
  EXPECT_EQ(doc.toPlainText(), "x");
}

TEST(RtfReader, RandomDamageNeverBreaksIt) {
  // Fixed seed: every run damages the files in the same ways.
  QRandomGenerator rng(20261221);
  const QByteArray seeds[] = {fixture("office_suite.rtf"), fixture("word_processor.rtf"),
                              fixture("system_editor.rtf")};
  for (const QByteArray& seed : seeds) {
    for (int i = 0; i < 150; ++i) {
      QByteArray damaged = seed;
      // Gives 1 to 20 edits, as bounded leaves out its upper limit.
      const int edits = 1 + rng.bounded(20);
      // The loop stops once the bytes are used up, because an edit needs a valid position to work
      // on.
      for (int e = 0; e < edits && !damaged.isEmpty(); ++e) {
        const int at = rng.bounded(damaged.size());
        switch (rng.bounded(4)) {
          case 0: damaged[at] = static_cast<char>(rng.bounded(256)); break;
          case 1: damaged.remove(at, rng.bounded(40)); break;
          // Inserts one of the 13 characters that RTF escapes are made of, which breaks syntax
          // more often than random bytes would. The limit must match the literal's length.
          case 2: damaged.insert(at, "{\\'\\u-\\bin\\*}"[rng.bounded(13)]); break;
          default: damaged.truncate(at); break;
        }
      }
      QTextDocument doc;
      readRtf(damaged, doc);
      // Nothing is claimed about the resulting text; the test holds if each of the 450 damaged
      // files is read to the end.
      SUCCEED();
    }
  }
}

TEST(ReadDocument, RtfPlainTextOrRefused) {
  // Only lower-case {\rtf counts as rich text, and anything else must be valid UTF-8 without NUL
  // bytes. The NUL case passes its length so that the byte isn't cut off; refused cases have no
  // text to compare.
  struct Case {
    const char* name;
    QByteArray bytes;
    bool opens;
    const char* text;
  } cases[] = {
      {"rich text", "{\\rtf1 hello}", true, "hello"},
      {"plain ASCII", "Dear Ann,\nhello {x} \\par", true, "Dear Ann,\nhello {x} \\par"},
      {"plain UTF-8", "café €5\r\nline", true, "café €5\r\nline"},
      {"an empty file", "", true, ""},
      {"an rtf with another case is text", "{\\RTF1 x}", true, "{\\RTF1 x}"},
      {"Latin-1 bytes", "caf\xe9", false, nullptr},
      {"a picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", false, nullptr},
      {"NUL bytes that are valid UTF-8", QByteArray("ab\0cd", 5), false, nullptr},
  };
  for (const Case& c : cases) {
    QTextDocument doc;
    // The earlier content proves both outcomes: a file that opens replaces it, even an empty one,
    // and a refused file leaves it in place.
    doc.setPlainText("before");
    QString reason;
    EXPECT_EQ(readDocument(c.bytes, doc, &reason), c.opens) << c.name;
    if (c.opens) {
      QString want = QString::fromUtf8(c.text);
      // Line ends of either kind become paragraph breaks, which toPlainText returns as "\n".
      want.replace("\r\n", "\n");
      EXPECT_EQ(doc.toPlainText(), want) << c.name;
    } else {
      EXPECT_EQ(doc.toPlainText(), "before") << c.name;
      EXPECT_FALSE(reason.isEmpty()) << c.name;
    }
  }
}

// A German desktop: sizes and colours are numbers the codec writes and reads
// itself, whatever the C library's decimal point.
TEST(RtfRoundTrip, UnderACommaDecimalLocale) {
  DESKSET_UNDER_COMMA_LOCALE(guard);
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  QTextDocument doc;
  build(doc, {run("zehn komma fünf", "Liberation Sans", 10.5, "b", QColor(12, 34, 56))});
  const QByteArray rtf = writeRtf(doc);
  // Only the writing runs under the German QLocale; the default is set to C before the checks and
  // the reading back.
  QLocale::setDefault(QLocale::c());
  // 10.5 points is 21 half points, a whole number, so no decimal point of either kind reaches the
  // file.
  EXPECT_TRUE(rtf.contains("\\fs21")) << rtf.toStdString();
  EXPECT_TRUE(rtf.contains("\\red12\\green34\\blue56;")) << rtf.toStdString();
  QTextDocument back;
  readRtf(rtf, back);
  EXPECT_EQ(runs(back), runs(doc));
}
