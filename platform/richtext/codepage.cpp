/*
 * Converts between bytes and characters for page 1252 and maps font charsets to code pages and
 * converter names. Page 1252 differs from Latin-1 only in 0x80 to 0x9F, so a single 32-entry table
 * serves both directions. For other pages the RTF reader chains the last two functions: charset
 * 204 gives 1251, which gives "windows-1251".
 */
#include "richtext/codepage.h"

namespace deskset::richtext {

namespace {
// 0x80 to 0x9F of page 1252; the five bytes it leaves undefined keep their
// own value, as Windows maps them.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
}  // namespace

// One byte makes exactly one character, so the buffer is sized up front and filled completely.
QString decodeCp1252(const QByteArray& bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    *o++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : char16_t(b));
  }
  return out;
}

// The inverse of decodeCp1252: 0x2019 stands at index 18 of the table and gives 0x92. A control
// character such as 0x0080, which the table does not hold, gives -1.
int cp1252Byte(char16_t ch) {
  if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return ch;
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == ch) return 0x80 + i;
  return -1;
}

int codePageOfCharset(int charset) {
  switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;  // ANSI, default and symbol
  }
}

QByteArray codePageName(int codePage) {
  switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000: return "macintosh";
    // The name is built for any number, so a caller must check that a converter of that name
    // exists.
    default: return "windows-" + QByteArray::number(codePage);
  }
}

}  // namespace deskset::richtext
