// What the renderers paint over what: the nearer depth row of a 3D chart over
// the one behind it, and points on an axis over the axis line. Read back from
// rendered images.
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include "chartcontrol.h"

using namespace deskset::chart;

namespace {

QImage render(ChartControl& control, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  control.paintChart(painter, image.rect());
  return image;
}

bool near(QRgb a, const QColor& b, int tolerance) {
  return std::abs(qRed(a) - b.red()) + std::abs(qGreen(a) - b.green()) + std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Pixels of a 3D series' own shades: its front, its top and its side.
int shadesOf(const QImage& image, int series) {
  const QColor c = theme::seriesColor(series);
  const QColor shades[] = {c, c.lighter(128), c.darker(135)};
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += std::any_of(std::begin(shades), std::end(shades), [&](const QColor& s) { return image.pixel(x, y) == s.rgb(); });
  return n;
}

// The bounding boxes of the blobs of one colour, in reading order.
QList<QRect> blobs(const QImage& image, const QColor& color, int tolerance) {
  QImage seen(image.size(), QImage::Format_Mono);
  seen.fill(0);
  QList<QRect> out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      if (seen.pixelIndex(x, y) || !near(image.pixel(x, y), color, tolerance)) continue;
      QRect box(x, y, 1, 1);
      QList<QPoint> todo{{x, y}};
      seen.setPixel(x, y, 1);
      while (!todo.isEmpty()) {
        const QPoint p = todo.takeLast();
        box |= QRect(p, QSize(1, 1));
        for (QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
          const QPoint q = p + d;
          if (!image.rect().contains(q) || seen.pixelIndex(q) || !near(image.pixel(q), color, tolerance)) continue;
          seen.setPixel(q, 1);
          todo << q;
        }
      }
      out << box;
    }
  return out;
}

}  // namespace

// In the segment from R2 to R3 the front row climbs while the row behind it
// falls, so the two cross: the front one keeps every pixel it has alone, and
// the one behind still shows around it.
TEST(ChartRenderers, TheFrontRowOf3DLinesStaysInFrontWhereTheRowsCross) {
  for (QSize size : {QSize(443, 208), QSize(640, 440)}) {
    SCOPED_TRACE(size.width());
    ChartControl control;
    ASSERT_TRUE(control.setChartType(2));
    control.setData(ChartData::fromRows({{40, 0}, {40, 0}, {90, 0}, {90, 0}}));  // the back row on the floor
    const int alone = shadesOf(render(control, size), 0);
    control.setData(ChartData::fromRows({{40, 90}, {40, 90}, {90, 40}, {90, 40}}));
    const QImage crossing = render(control, size);
    EXPECT_GT(alone, 300);
    EXPECT_NEAR(shadesOf(crossing, 0), alone, alone * 0.01);
    EXPECT_GT(shadesOf(crossing, 1), 300);
  }
}

// A point on an axis, or in a corner on both, is a whole disc over the axis
// line, not a half cut off at the edge of the plot.
TEST(ChartRenderers, XYPointsOnAnAxisAreWholeDiscs) {
  ChartControl control;
  ASSERT_TRUE(control.setChartType(16));
  control.setData(ChartData::fromRows({{0, 50}, {50, 0}, {100, 100}, {30, 70}}));
  for (QSize size : {QSize(240, 160), QSize(640, 440)}) {
    SCOPED_TRACE(size.width());
    // The chart without its legend, whose swatch has the colour too.
    const double legend = legendSize(control.legendEntries(), theme::labelFont(size)).width();
    const QImage chart = render(control, size).copy(0, 0, size.width() - int(std::ceil(legend)) - 1, size.height());
    const QList<QRect> discs = blobs(chart, theme::seriesColor(0), 30);
    ASSERT_EQ(discs.size(), 4);
    for (const QRect& d : discs) {
      EXPECT_GE(d.width(), 4);
      EXPECT_LE(std::abs(d.width() - d.height()), 1) << d.x() << "," << d.y() << " " << d.width() << "x" << d.height();
    }
  }
}

// The point of a line on the value 0 stands on the category axis whole: some
// of it lies below the axis line.
TEST(ChartRenderers, LinePointsOnTheAxisShowBelowIt) {
  ChartControl control;
  ASSERT_TRUE(control.setChartType(3));
  control.setData(ChartData::fromRows({{60}, {0}, {60}}));
  const QImage image = render(control, {640, 440});
  // The axis line: the lowest dark grey in a column of the plot, above the
  // control's frame.
  int axis = -1;
  for (int y = 0; y + 3 < image.height(); ++y)
    if (qRed(image.pixel(image.width() / 3, y)) < 0xc0) axis = y;
  ASSERT_GT(axis, image.height() / 2);
  int below = 0;
  for (int y = axis + 1; y < axis + 6; ++y)
    for (int x = 0; x < image.width(); ++x) below += near(image.pixel(x, y), theme::seriesColor(0), 30);
  EXPECT_GT(below, 5);
}
