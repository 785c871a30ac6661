/*
 * Checks by tables of inputs and results how design units, font names and colour codes become Qt
 * values. Sizes go by 15 twips to the pixel, fonts by families that stand in for the designed
 * ones.
 */
#include <gtest/gtest.h>

#include "design.h"

using namespace deskset;

TEST(Design, TwipsRoundToTheNearestPixel) {
  // 7 / 15 is 0.47 and gives 0, while 8 / 15 is 0.53 and gives 1; 1215 / 15 is exactly 81.
  const struct { int twips, pixels; } cases[] = {{0, 0}, {15, 1}, {7, 0}, {8, 1}, {1215, 81}, {11880, 792}, {-15, -1}};
  for (const auto& c : cases) EXPECT_EQ(twipsToPixels(c.twips), c.pixels) << c.twips;
  EXPECT_EQ(twipsToPixels(QRect(2760, 1440, 1575, 495)), QRect(184, 96, 105, 33));
}

TEST(Design, DesignedFamiliesMapToInstalledStandIns) {
  // A name that is already an installed family maps to itself.
  const struct { const char* designed, *installed; } cases[] = {
      {"MS Sans Serif", "Liberation Sans"}, {"Arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"", "Liberation Sans"}, {"Liberation Serif", "Liberation Serif"},
      {"Bookman Old Style", "Liberation Serif"},
  };
  for (const auto& c : cases) EXPECT_EQ(linuxFontFamily(c.designed), c.installed) << c.designed;
  const QFont f = designFont("MS Sans Serif", 9.75, true);
  EXPECT_EQ(f.family(), "Liberation Sans");
  EXPECT_DOUBLE_EQ(f.pointSizeF(), 9.75);
  EXPECT_TRUE(f.bold());
}

TEST(Design, ColourCodesAreBlueGreenRed) {
  // The lowest byte is red: 0x00C0FFFF splits into blue C0, green FF and red FF.
  EXPECT_EQ(colorFromCode(0x00C0FFFFu), QColor(0xFF, 0xFF, 0xC0));
  EXPECT_EQ(colorFromCode(0x000000FFu), QColor(Qt::red));
  EXPECT_EQ(colorFromCode(0x00FF0000u), QColor(Qt::blue));
  // With the highest bit set, the low byte is the number of a system colour and not an amount of
  // red.
  EXPECT_EQ(colorFromCode(0x8000000Fu), QColor("#f0f0f0"));  // button face
  EXPECT_EQ(colorFromCode(0x80000005u), QColor(Qt::white));  // window background
}

TEST(DesignFont, OneFontForScreensPagesAndReports) {
  const struct { DesignFont font; const char* family; double points; bool bold, italic; } cases[] = {
      {{}, "Liberation Sans", 8, false, false},
      {{QStringLiteral("Times New Roman"), 13.5, true}, "Liberation Serif", 13.5, true, false},
      {{QStringLiteral("Arial"), 8.25, false, true}, "Liberation Sans", 8.25, false, true},
      {{QStringLiteral("Courier New"), 10, true, true}, "Liberation Mono", 10, true, true},
  };
  for (const auto& c : cases) {
    const QFont f = c.font.toQFont();
    EXPECT_EQ(f.family().toStdString(), c.family) << c.font.family.toStdString();
    EXPECT_DOUBLE_EQ(f.pointSizeF(), c.points);
    EXPECT_EQ(f.bold(), c.bold);
    EXPECT_EQ(f.italic(), c.italic);
  }
}

TEST(Twips, FractionsKeptWhereAsked) {
  EXPECT_DOUBLE_EQ(twipsToPixelsF(495), 33);
  // 100 / 15 is about 6.67, kept as it is here but rounded to 7 below; -100 gives -7, so rounding
  // is the same on both sides of zero.
  EXPECT_DOUBLE_EQ(twipsToPixelsF(100), 100.0 / 15);
  EXPECT_DOUBLE_EQ(twipsToPixelsF(-30), -2);
  EXPECT_EQ(twipsToPixels(100), 7);  // whole pixels round to the nearest
  EXPECT_EQ(twipsToPixels(-100), -7);
}
