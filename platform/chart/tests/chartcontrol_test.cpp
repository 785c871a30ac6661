// The chart control: what it accepts, what its mouse event reports, and the
// geometry of what it draws, read back from rendered images.
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>

#include "chartcontrol.h"

using namespace deskset::chart;

namespace {

// Its channels differ by 255, so saturated() has to leave it out by name.
const QColor kOutside(255, 0, 255);

// The control drawn at `size` in the middle of a canvas of a colour no chart uses.
struct Rendered {
  QImage image;
  QRect target;  // the control
  QRect chart;   // the control less its legend column
};

// The margin round the control keeps the outside colour, so a stray stroke beyond the bounds shows
// up there.
Rendered render(ChartControl& control, QSize size, int margin = 10) {
  Rendered r;
  r.image = QImage(size + QSize(2 * margin, 2 * margin), QImage::Format_RGB32);
  r.image.fill(kOutside);
  r.target = QRect(QPoint(margin, margin), size);
  QPainter painter(&r.image);
  control.paintChart(painter, r.target);
  painter.end();
  const QSizeF legend = legendSize(control.legendEntries(), theme::labelFont(size));
  // Takes one pixel off each side and also the legend's width, rounded up: a legend 57.3 wide
  // moves the right edge in by 59. Otherwise legend colours would be counted as series.
  r.chart = r.target.adjusted(1, 1, -1 - int(std::ceil(legend.width())), -1);
  return r;
}

// The sum of the three channel differences: 0 for the same colour, 765 for black against white.
int distance(QRgb a, const QColor& b) {
  return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue());
}

// The theme's greys spread at most 16 between their channels, so a spread over 60 tells strongly
// coloured pixels from walls, grid, axes and text.
bool saturated(QRgb c) {
  const int hi = std::max({qRed(c), qGreen(c), qBlue(c)}), lo = std::min({qRed(c), qGreen(c), qBlue(c)});
  return hi - lo > 60 && c != kOutside.rgb();
}

int countColor(const Rendered& r, const QColor& color, int tolerance) {
  int n = 0;
  for (int y = r.chart.top(); y <= r.chart.bottom(); ++y)
    for (int x = r.chart.left(); x <= r.chart.right(); ++x)
      if (distance(r.image.pixel(x, y), color) <= tolerance) ++n;
  return n;
}

TEST(ChartControl, TakesThePublishedTypesAndRefusesEveryOther) {
  ChartControl control;
  EXPECT_EQ(control.chartType(), 1);
  for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14, 16}) {
    EXPECT_TRUE(control.setChartType(code)) << code;
    EXPECT_EQ(control.chartType(), code);
  }
  // A known type is set first, so that a refusal which still changed the type would show.
  ASSERT_TRUE(control.setChartType(6));
  for (int code : {-1, 10, 11, 12, 13, 15, 17, 18, 100, 2147483647}) {
    EXPECT_FALSE(control.setChartType(code)) << code;
    EXPECT_EQ(control.chartType(), 6);
  }
}

TEST(ChartControl, TheMouseEventCarriesTheButtonShiftAndPosition) {
  struct Case {
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    int code;
    int shift;
  };
  ChartControl control;
  control.resize(300, 200);
  control.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&control));
  QSignalSpy spy(&control, &ChartControl::mouseDown);
  // Left, right and middle report 1, 2 and 4. Shift counts 1 and Ctrl with Alt 6, so the three
  // keys together make 7.
  for (const Case& c : {Case{Qt::LeftButton, Qt::NoModifier, 1, 0}, Case{Qt::RightButton, Qt::NoModifier, 2, 0},
                        Case{Qt::MiddleButton, Qt::NoModifier, 4, 0}, Case{Qt::RightButton, Qt::ShiftModifier, 2, 1},
                        Case{Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, 1, 6},
                        Case{Qt::MiddleButton, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 4, 7}}) {
    spy.clear();
    QTest::mousePress(&control, c.button, c.modifiers, QPoint(37, 81));
    QTest::mouseRelease(&control, c.button, c.modifiers, QPoint(37, 81));
    // Exactly one: the release must not report a second press.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toInt(), c.code);
    EXPECT_EQ(spy[0][1].toInt(), c.shift);
    EXPECT_EQ(spy[0][2].toPoint(), QPoint(37, 81));
  }
  spy.clear();
  QTest::mousePress(&control, Qt::BackButton, {}, QPoint(10, 10));
  EXPECT_EQ(spy.count(), 0);
}

TEST(ChartControl, BarHeightsAreProportionalToTheValues) {
  ChartControl control;
  const QList<double> values{10, 20, 40, 80, 30};
  control.setData(ChartData::fromRows({{10}, {20}, {40}, {80}, {30}}));
  control.setChartType(1);
  const Rendered r = render(control, {420, 300});
  const QColor fill = theme::seriesColor(0);

  // Each run of columns holding the fill colour is a bar; its height is the
  // fill in its middle column, its foot the lowest fill pixel there.
  struct Bar {
    int from, to;
  };
  QList<Bar> bars;
  for (int x = r.chart.left(); x <= r.chart.right(); ++x) {
    bool any = false;
    for (int y = r.chart.top(); y <= r.chart.bottom() && !any; ++y) any = r.image.pixel(x, y) == fill.rgb();
    if (!any) continue;
    // A column directly after the last bar's end widens that bar; any other opens a new one.
    if (!bars.isEmpty() && bars.back().to == x - 1)
      bars.back().to = x;
    else
      bars.append({x, x});
  }
  ASSERT_EQ(bars.size(), values.size());
  QList<int> heights, feet;
  for (const Bar& b : bars) {
    // The middle column stays clear of the bar's side borders.
    const int x = (b.from + b.to) / 2;
    int top = -1, foot = -1;
    for (int y = r.chart.top(); y <= r.chart.bottom(); ++y)
      if (r.image.pixel(x, y) == fill.rgb()) {
        if (top < 0) top = y;
        foot = y;
      }
    heights << foot - top + 1;
    feet << foot;
  }
  // The bar for 80 sets the measure: if it is 160 pixels high, a unit is 2 and the bar for 10 must
  // be 20 high, give or take 2.
  const double perUnit = heights[3] / 80.0;
  EXPECT_GT(perUnit, 1.5);
  for (qsizetype i = 0; i < values.size(); ++i) {
    EXPECT_NEAR(heights[i], values[i] * perUnit, 2.0) << "bar " << i;
    EXPECT_NEAR(feet[i], feet[0], 1) << "bar " << i;
    EXPECT_NEAR(bars[i].to - bars[i].from, bars[0].to - bars[0].from, 1) << "bar " << i;
  }
}

TEST(ChartControl, PieSliceAnglesAreProportionalToTheValues) {
  ChartControl control;
  const QList<double> values{10, 20, 30, 40};
  control.setData(ChartData::fromRows({values}));
  control.setChartType(14);
  const Rendered r = render(control, {420, 320});

  // The box around the slice-coloured pixels gives the pie's centre and radius without relying on
  // the layout.
  QRect box;
  for (int y = r.chart.top(); y <= r.chart.bottom(); ++y)
    for (int x = r.chart.left(); x <= r.chart.right(); ++x)
      for (int s = 0; s < 4; ++s)
        if (distance(r.image.pixel(x, y), theme::seriesColor(s)) < 12) box |= QRect(x, y, 1, 1);
  ASSERT_GT(box.width(), 100);
  EXPECT_NEAR(box.width(), box.height(), 2);

  const QPointF centre = QRectF(box).center();
  // Samples at 60% of the radius avoid both the centre, where the borders meet, and the rim.
  const double radius = box.width() / 2.0 * 0.6;
  std::map<int, int> hits;
  // Ten samples a degree: the slice for 10 of 100 should take 360 of 3600, and the tolerance of
  // 0.01 allows 36 either way, which leaves room for samples that fall on slice borders.
  const int samples = 3600;
  for (int i = 0; i < samples; ++i) {
    const double a = 2 * M_PI * i / samples;
    const QRgb c = r.image.pixel(QPointF(centre.x() + radius * std::cos(a), centre.y() + radius * std::sin(a)).toPoint());
    for (int s = 0; s < 4; ++s)
      if (distance(c, theme::seriesColor(s)) < 12) ++hits[s];
  }
  for (int s = 0; s < 4; ++s) EXPECT_NEAR(hits[s] / double(samples), values[s] / 100.0, 0.01) << "slice " << s;
}

TEST(ChartControl, OnePieForEachRow) {
  ChartControl control;
  control.setData(ChartData::fromRows({{1, 1}, {1, 3}, {2, 1}}));
  control.setChartType(14);
  const Rendered r = render(control, {600, 300});
  // Pies apart from one another: groups of slice colour along a row through
  // the pies, more than a slice border apart.
  int best = 0;
  // The best row counts, since rows above and below the pies hold no slices. Three is reached only
  // if the pies stand side by side.
  for (int y = r.chart.top(); y <= r.chart.bottom(); ++y) {
    int groups = 0, last = -100;
    for (int x = r.chart.left(); x <= r.chart.right(); ++x) {
      const QRgb c = r.image.pixel(x, y);
      if (distance(c, theme::seriesColor(0)) >= 12 && distance(c, theme::seriesColor(1)) >= 12) continue;
      if (x - last > 6) ++groups;
      last = x;
    }
    best = std::max(best, groups);
  }
  EXPECT_EQ(best, 3);
}

TEST(ChartControl, StepRisersStandAtTheCategoryBoundaries) {
  ChartControl control;
  control.setData(ChartData::fromRows({{20}, {60}, {40}, {80}}));
  control.setChartType(7);
  const Rendered r = render(control, {420, 300});
  const QColor line = theme::seriesColor(0);

  int left = r.chart.right(), right = r.chart.left();
  QList<int> riserColumns;
  // The level parts of the line are only a few pixels thick, so an unbroken vertical run of 15
  // marks a riser. The outermost line pixels give the span of the four categories.
  for (int x = r.chart.left(); x <= r.chart.right(); ++x) {
    int run = 0, longest = 0;
    for (int y = r.chart.top(); y <= r.chart.bottom(); ++y) {
      const bool on = distance(r.image.pixel(x, y), line) < 60;
      run = on ? run + 1 : 0;
      longest = std::max(longest, run);
      if (on) {
        left = std::min(left, x);
        right = std::max(right, x);
      }
    }
    if (longest >= 15) riserColumns << x;
  }
  QList<double> risers;
  for (qsizetype i = 0; i < riserColumns.size(); ++i) {
    // A riser can cover several neighbouring pixel columns, which are folded into one position.
    if (i == 0 || riserColumns[i] != riserColumns[i - 1] + 1) risers << riserColumns[i];
    else risers.back() = (risers.back() + riserColumns[i]) / 2.0 + 0.25;
  }
  ASSERT_EQ(risers.size(), 3) << "left " << left << " right " << right;
  // The line runs from the first category's left edge to the last one's right edge, so a quarter
  // of it is one category; with left 50 and a width of 90 the risers belong at 140, 230 and 320.
  const double width = (right - left + 1) / 4.0;
  EXPECT_GT(width, 50);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(risers[k - 1], left + k * width, 2.0) << "boundary " << k;
}

TEST(ChartControl, XYTakesTheColumnsInPairsXThenY) {
  ChartControl control;
  control.setData(ChartData::fromRows({{10, 80}, {50, 20}, {90, 50}}));
  control.setChartType(16);
  const Rendered r = render(control, {420, 320});
  const QColor marker = theme::seriesColor(0);

  // The markers, as blobs of their colour, by their centres.
  QImage seen(r.image.size(), QImage::Format_Mono);
  // A new QImage holds undefined pixels, so the marks must be cleared first.
  seen.fill(0);
  QList<QPointF> centres;
  for (int y = r.chart.top(); y <= r.chart.bottom(); ++y)
    for (int x = r.chart.left(); x <= r.chart.right(); ++x) {
      if (seen.pixelIndex(x, y) || distance(r.image.pixel(x, y), marker) >= 30) continue;
      QList<QPoint> todo{{x, y}};
      QPointF sum;
      int n = 0;
      // Pixels are marked when they are queued, not when they are taken out; otherwise one could
      // be queued twice and pull the centre towards it.
      seen.setPixel(x, y, 1);
      while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        sum += p;
        ++n;
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + d;
          if (!r.chart.contains(q) || seen.pixelIndex(q) || distance(r.image.pixel(q), marker) >= 30) continue;
          seen.setPixel(q, 1);
          todo << q;
        }
      }
      // Fewer than 10 pixels count as a speck, not a marker; the centre is the mean of the blob's
      // pixels.
      if (n >= 10) centres << sum / n;
    }
  ASSERT_EQ(centres.size(), 3);
  // The scan finds the blobs from the top down; sorting by x restores the order of the data rows.
  std::sort(centres.begin(), centres.end(), [](QPointF a, QPointF b) { return a.x() < b.x(); });
  // x 10, 50, 90 with y 80, 20, 50.
  EXPECT_NEAR((centres[1].x() - centres[0].x()) / (centres[2].x() - centres[0].x()), 0.5, 0.03);
  // Ratios cancel the unknown scale and offset: for y, (20 - 80) / (50 - 80) = 2.
  EXPECT_NEAR((centres[1].y() - centres[0].y()) / (centres[2].y() - centres[0].y()), 2.0, 0.08);
  // The ratio would be the same on an axis turned upside down, so the order is checked too: the
  // largest value has the smallest screen y.
  EXPECT_LT(centres[0].y(), centres[2].y());
  EXPECT_LT(centres[2].y(), centres[1].y());
}

TEST(ChartControl, TheNearerRowOfA3DChartIsDrawnLast) {
  // A front bar keeps its whole front face whether or not a taller bar
  // stands behind it, and the one behind still shows.
  ChartControl control;
  control.setChartType(0);
  // The second column is there with 0, so that both pictures have two depth rows and the front bar
  // keeps its place.
  control.setData(ChartData::fromRows({{90, 0}}));
  const int alone = countColor(render(control, {300, 240}), theme::seriesColor(0), 0);
  control.setData(ChartData::fromRows({{90, 95}}));
  const Rendered both = render(control, {300, 240});
  EXPECT_GT(alone, 500);
  // With tolerance 0 only the unshaded front face counts, not the lighter top or the darker side.
  EXPECT_NEAR(countColor(both, theme::seriesColor(0), 0), alone, alone * 0.01);
  EXPECT_GT(countColor(both, theme::seriesColor(1), 0), 200);
}

TEST(ChartControl, EveryTypeDrawsInsideItsBoundsSmallAndLarge) {
  ChartControl control;
  control.setData(ChartData::fromRows({{41, 67, 34, 0}, {69, 24, 78, 58}, {62, 64, 5, 45}, {81, 27, 61, 91}, {95, 42, 27, 36}}));
  for (QSize size : {QSize(200, 150), QSize(1920, 1080)}) {
    // Running over chartTypes() takes in a type as soon as it is added to the table.
    for (const ChartType& type : chartTypes()) {
      SCOPED_TRACE(std::string(type.name) + " at " + std::to_string(size.width()));
      ASSERT_TRUE(control.setChartType(type.code));
      const Rendered r = render(control, size);
      int outside = 0, inChart = 0;
      QRect series;
      for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x) {
          const QRgb c = r.image.pixel(x, y);
          if (!r.target.contains(x, y)) {
            outside += c != kOutside.rgb();
          } else if (r.chart.contains(x, y) && saturated(c)) {
            ++inChart;
            series |= QRect(x, y, 1, 1);
          }
        }
      EXPECT_EQ(outside, 0);
      // The series are there, and none is cut by the edges.
      EXPECT_GT(inChart, 200);
      // The box round the coloured pixels must stay two pixels clear of the chart's edges; a
      // series touching them may have been cut off.
      EXPECT_TRUE(r.chart.adjusted(2, 2, -2, -2).contains(series));
    }
  }
}

}  // namespace

// Checks that drawing these grids finishes and leaves the margin untouched; what appears inside is
// not examined. A single cell gives XY no pair to plot, and the all-zero grid gives its pies no
// angles to share out.
TEST(ChartControl, EveryTypeCopesWithAnEmptyOrTinyGrid) {
  struct Case {
    const char* name;
    ChartData data;
  };
  ChartData ragged = ChartData::fromRows({{5, 9, 2}, {7}});
  for (const Case& c : {Case{"empty", ChartData{}}, Case{"one cell", ChartData::fromRows({{7}})},
                        Case{"one row", ChartData::fromRows({{3, 1, 4}})}, Case{"all zero", ChartData::fromRows({{0, 0}, {0, 0}})},
                        Case{"ragged", ragged}}) {
    ChartControl control;
    control.setData(c.data);
    for (const ChartType& type : chartTypes()) {
      SCOPED_TRACE(std::string(c.name) + ", " + type.name);
      ASSERT_TRUE(control.setChartType(type.code));
      const Rendered r = render(control, {240, 160});
      int outside = 0;
      for (int y = 0; y < r.image.height(); ++y)
        for (int x = 0; x < r.image.width(); ++x)
          if (!r.target.contains(x, y)) outside += r.image.pixel(x, y) != kOutside.rgb();
      EXPECT_EQ(outside, 0);
    }
  }
}
