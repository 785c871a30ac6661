/*
 * Pins down how typed text becomes a number and how a number becomes text again. The lenient parse
 * takes what it can from the front and falls back to 0, while the strict one wants the whole text
 * and otherwise gives no value. The 16-bit conversions round first and then check the range. None
 * of this may change under a locale with a decimal comma, whether it is set through Qt or the C
 * library.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "comma_locale.h"
#include "numbers.h"

using namespace deskset;

TEST(LeadingNumber, ReadsTheLeadingNumericPart) {
  // Reading stops at the first character that cannot continue the number: "5,00,000" gives 5 and
  // "1.5.2" gives 1.5. An exponent counts only when digits follow it, so "1e" is 1 but "1e3x" is
  // 1000.
  const struct { const char* text; double value; } cases[] = {
      {"12abc", 12},  {"5,00,000", 5}, {" 3.5", 3.5},  {"-3", -3},     {"abc", 0},
      {"", 0},        {"  ", 0},       {"1e3x", 1000}, {"1e", 1},      {".5", 0.5},
      {"+7", 7},      {"7.", 7},       {"-", 0},       {"35 years", 35}, {"1.5.2", 1.5},
      {"\t8", 8},     {"1E+2", 100},   {"e5", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(LeadingNumber, IgnoresTheLocaleDecimalSeparator) {
  // The default locale belongs to the whole process, so it is set back to C at the end for the
  // tests that follow.
  QLocale::setDefault(QLocale(QLocale::German));
  EXPECT_DOUBLE_EQ(leadingNumber("3,5"), 3);
  EXPECT_DOUBLE_EQ(leadingNumber("3.5"), 3.5);
  QLocale::setDefault(QLocale::c());
}

TEST(StrictNumber, AcceptsWholeNumbersWithBlanksAround) {
  const struct { const char* text; double value; } good[] = {
      {"16 ", 16}, {"16.0", 16}, {" 60", 60}, {"60.5", 60.5}, {"-3", -3}, {"1e3", 1000}, {"5000", 5000},
  };
  for (const auto& c : good) {
    const auto v = strictNumber(c.text);
    // An assert rather than an expect, because the next line dereferences the optional.
    ASSERT_TRUE(v.has_value()) << c.text;
    EXPECT_DOUBLE_EQ(*v, c.value) << c.text;
  }
  for (const char* bad : {"", " ", "abc", "12abc", "5,00,000", "1 2", "-", "."}) {
    EXPECT_FALSE(strictNumber(bad).has_value()) << bad;
  }
}

TEST(ToInt16, RoundsHalfToEvenWithinRange) {
  // Ties go to the even neighbour: 22.5 becomes 22 and 23.5 becomes 24. The range applies to the
  // rounded value, so 32767.4 still passes as 32767.
  const struct { double value; int expected; } cases[] = {
      {22.5, 22}, {23.5, 24}, {45.5, 46}, {44.5, 44}, {-2.5, -2}, {16.5, 16}, {27.5, 28},
      {3.3, 3},   {32767, 32767}, {-32768, -32768}, {32767.4, 32767}, {-32768.5, -32768},
  };
  for (const auto& c : cases) {
    const auto v = toInt16(c.value);
    ASSERT_TRUE(v.has_value()) << c.value;
    EXPECT_EQ(*v, c.expected) << c.value;
  }
  // 32767.5 ties to the even 32768, one past the range, whereas -32768.5 ties to -32768 and is
  // accepted above.
  for (double out : {32767.5, 32768.0, -32769.0, -32768.6, double(NAN), double(INFINITY)}) EXPECT_FALSE(toInt16(out).has_value()) << out;
}

TEST(StrictInt16, ConvertsThenRounds) {
  EXPECT_EQ(strictInt16("45.5").value(), 46);
  EXPECT_EQ(strictInt16(" 120 ").value(), 120);
  EXPECT_FALSE(strictInt16("").has_value());
  // "40000" is a good number but lies above 32767, so it gives no value either.
  EXPECT_FALSE(strictInt16("40000").has_value());
}

TEST(NumberText, WritesTheGeneralNumberFormat) {
  // Fifteen significant digits are kept, which hides binary rounding: 0.1 + 0.2 is held as
  // 0.30000000000000004 and shows as 0.3. Negative zero loses its sign.
  const struct { double value; const char* text; } cases[] = {
      {800000, "800000"}, {14600, "14600"}, {7.5, "7.5"}, {16.5, "16.5"}, {3 * 0.1 + 3, "3.3"},
      {0, "0"}, {-0.0, "0"}, {-12.25, "-12.25"}, {1000000.0 * 80 / 100, "800000"},
      {123456789012345.0, "123456789012345"}, {1e20, "1E+20"}, {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"},
  };
  for (const auto& c : cases) EXPECT_EQ(numberText(c.value), QString::fromUtf8(c.text)) << c.text;
}

TEST(NumberText, ReadsBackByTheLeadingParse) {
  for (double v : {14600.0, 18.25, 0.5, 123.456, 99999.99}) EXPECT_DOUBLE_EQ(leadingNumber(numberText(v)), v);
}

// A German desktop session leaves LC_NUMERIC at a comma decimal; the number
// texts must not follow it, or "3.5" reads as 3 and 3.5 shows as "3,5".
TEST(Numbers, IgnoreACommaDecimalCLibraryLocale) {
  DESKSET_UNDER_COMMA_LOCALE(german);
  EXPECT_DOUBLE_EQ(leadingNumber("3.5"), 3.5);
  EXPECT_DOUBLE_EQ(leadingNumber("3,5"), 3);
  // Reading 150 needs both the point and the exponent; a parse that stopped at the point would
  // give 1.
  EXPECT_DOUBLE_EQ(leadingNumber("1.5e2x"), 150);
  ASSERT_TRUE(strictNumber("2.5").has_value());
  EXPECT_DOUBLE_EQ(*strictNumber("2.5"), 2.5);
  EXPECT_FALSE(strictNumber("2,5").has_value());
  EXPECT_EQ(strictInt16("45.5").value(), 46);
  EXPECT_EQ(numberText(3.5), "3.5");
  EXPECT_EQ(numberText(-12.25), "-12.25");
  EXPECT_EQ(numberText(1.0 / 3), "0.333333333333333");
  EXPECT_EQ(numberText(1e-7), "1E-07");
  for (double v : {14600.0, 18.25, 0.5, 99999.99}) EXPECT_DOUBLE_EQ(leadingNumber(numberText(v)), v);
}

// Too large for a double is out of range, never a quiet 0 nor "INF".
TEST(LeadingNumber, ANumberPastADoubleIsInfiniteAndNoTextShowsIt) {
  // This is 1e320 written out in full, so passing the largest double, about 1.8e308, is also
  // tested without an exponent. In the other direction 1e-400 is too small and becomes 0.
  const QString digits320 = "1" + QString(320, u'0');
  const struct { QString text; double value; } cases[] = {
      {"1e400", INFINITY}, {"-1e400x", -INFINITY}, {digits320, INFINITY}, {"1e-400", 0}, {"1e308", 1e308},
  };
  for (const auto& c : cases) EXPECT_EQ(leadingNumber(c.text), c.value) << c.text.toStdString();
  EXPECT_FALSE(strictNumber("1e400").has_value());
  EXPECT_FALSE(toInt16(leadingNumber("1e400")).has_value());
  for (double v : {double(INFINITY), -double(INFINITY), double(NAN)}) EXPECT_EQ(numberText(v), QString()) << v;
}
