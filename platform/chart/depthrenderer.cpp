/*
 * Paints a grid of values as an oblique 3D picture made of flat polygons. paint() derives a round
 * value scale and a projection from size, font and data, draws walls and labels, then passes the
 * series to the box, slab or ribbon painter. There is no depth test: later polygons cover earlier
 * ones, so the order of the calls is what hides the far surfaces. The helpers read the data that
 * setContent() stored.
 */
#include "depthrenderer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>

#include "charttheme.h"

namespace deskset::chart {

namespace {

void face(QPainter& painter, const QPolygonF& points, const QColor& fill, const QColor& edge) {
  painter.setPen(QPen(edge, 1));
  painter.setBrush(fill);
  painter.drawPolygon(points);
}

QColor topOf(const QColor& c) { return c.lighter(128); }
QColor sideOf(const QColor& c) { return c.darker(135); }

// Whether a strip running from one point to the next, swept back in depth,
// shows its upper side.
bool facesUp(QPointF from, QPointF to, QPointF depth) {
  // The sign of the cross product tells the side. With a depth of (3, -2), a level run (10, 0)
  // gives -20 and shows its top; a run (10, -8), climbing more steeply than the depth direction,
  // gives +4 and shows its underside.
  const QPointF run = to - from;
  return run.x() * depth.y() - run.y() * depth.x() < 0;  // screen y grows downwards
}

}  // namespace

QPointF DepthRenderer::Projection::at(double x, double y, double z) const {
  // Values are measured from the scale's minimum and go up, hence the minus sign: with a minimum
  // of -20 and 2 pixels a unit, the value 10 lies 60 pixels above the origin.
  return origin + QPointF(x * categoryWidth, -(y - minimum) * unitHeight) + depthStep * z;
}

void DepthRenderer::setContent(const ChartData& data, const ChartType& type) {
  data_ = data;
  kind_ = type.kind;
}

void DepthRenderer::paint(QPainter& painter, const QRectF& area, const QFont& font) {
  // At least one of each, since both are divisors below; empty data then gives bare walls, as the
  // data loops use the real counts.
  const int categories = std::max(1, data_.rowCount());
  const int rows = std::max(1, data_.columnCount());
  const QFontMetricsF fm(font);
  const double pad = std::round(fm.height() * 0.4);

  // Starting from 0 keeps 0 within the range, so bars and areas have a base to stand on.
  double lo = 0, hi = 0;
  for (int r = 0; r < data_.rowCount(); ++r)
    for (int c = 0; c < data_.columnCount(); ++c) {
      lo = std::min(lo, data_.value(r, c));
      hi = std::max(hi, data_.value(r, c));
    }

  // The depth takes about a third of the width, and less of a short control.
  QRectF inner = area.adjusted(pad, pad, -pad, -pad - fm.height() * 1.3);
  // An inner area 300 wide and 150 high starts with a depth of 96 by 57.6; that is over 30% of the
  // height, so it becomes 75 by 45, with the same slant.
  double depthX = inner.width() * 0.32;
  double depthY = depthX * 0.6;
  if (depthY > inner.height() * 0.3) {
    depthY = inner.height() * 0.3;
    depthX = depthY / 0.6;
  }
  // With 200 pixels left beside the depth and labels 14 high, a line needs 42, so int(4.76) + 1
  // allows 5 lines.
  const int maxTicks = std::clamp(int((inner.height() - depthY) / (fm.height() * theme::kLineSpacing)) + 1, 2, 11);
  const Scale scale = niceScale(lo, hi, maxTicks);
  double labelWidth = 0;
  for (int i = 0; i < scale.tickCount(); ++i)
    labelWidth = std::max(labelWidth, fm.horizontalAdvance(theme::valueText(scale.min + i * scale.step)));
  // The label column can be cut off only now, because its width depends on the scale's texts.
  inner.setLeft(inner.left() + labelWidth + pad);
  if (inner.width() < 1 || inner.height() < 1) return;

  Projection p;
  p.minimum = scale.min;
  p.origin = inner.bottomLeft();
  // The front plane gives up the extent of the depth, so that the farthest corner, at the last
  // category, the maximum and the last row, lands on the top right corner of the inner area.
  p.categoryWidth = (inner.width() - depthX) / categories;
  p.unitHeight = (inner.height() - depthY) / (scale.max - scale.min);
  p.depthStep = QPointF(depthX / rows, -depthY / rows);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  paintWalls(painter, p, scale, categories, rows);

  // Value labels beside the front edge of the side wall, category labels
  // under the front edge of the floor.
  painter.setFont(font);
  painter.setPen(theme::kText);
  for (int i = 0; i < scale.tickCount(); ++i) {
    const double v = scale.min + i * scale.step;
    const QPointF at = p.at(0, v, 0);
    painter.drawText(QRectF(area.left(), at.y() - fm.height() / 2, at.x() - pad - area.left(), fm.height()),
                     Qt::AlignRight | Qt::AlignVCenter, theme::valueText(v));
  }
  for (int r = 0; r < data_.rowCount(); ++r) {
    const QPointF at = p.at(r + 0.5, scale.min, 0);
    painter.drawText(QRectF(at.x() - p.categoryWidth / 2, at.y() + pad / 2, p.categoryWidth, fm.height()),
                     Qt::AlignHCenter | Qt::AlignTop, data_.rowLabels[r]);
  }

  const double base = std::clamp(0.0, scale.min, scale.max);
  const double band = std::max(2.0, inner.height() * 0.018);
  // Back rows first; within a row, left to right, as the right lies nearer.
  for (int c = data_.columnCount() - 1; c >= 0; --c) {
    const QColor color = theme::seriesColor(c);
    const bool bars = kind_ == ChartKind::Bar || (kind_ == ChartKind::Combination && c == 0);
    if (bars || kind_ == ChartKind::Step) {
      // A bar fills 0.18 to 0.82 of its category; steps have no gap, so neighbours join into one
      // staircase.
      const double gap = bars ? 0.18 : 0.0;
      const double depthGap = bars ? 0.15 : 0.1;
      for (int r = 0; r < data_.rowCount(); ++r) {
        const double v = data_.value(r, c);
        // Only the left and right of the rectangle count. A value of -20 over base 0 gives a box
        // from -20 up to 0, as paintBox() takes the lower value first.
        paintBox(painter, p, QRectF(r + gap, 0, 1 - 2 * gap, 0), std::min(base, v), std::max(base, v),
                 c + depthGap, c + 1 - depthGap, color);
      }
    } else if (kind_ == ChartKind::Area) {
      paintSlab(painter, p, c, c + 0.1, c + 0.9, base);
    } else {
      paintRibbon(painter, p, c, c + 0.25, c + 0.75, band);
    }
  }
  painter.restore();
}

void DepthRenderer::paintWalls(QPainter& painter, const Projection& p, const Scale& scale, int categories,
                               int rows) const {
  const double bottom = scale.min, top = scale.max;
  const QColor edge = theme::kAxis;
  face(painter, {p.at(0, bottom, 0), p.at(categories, bottom, 0), p.at(categories, bottom, rows), p.at(0, bottom, rows)},
       theme::kWall.darker(106), edge);
  face(painter, {p.at(0, bottom, 0), p.at(0, bottom, rows), p.at(0, top, rows), p.at(0, top, 0)}, theme::kWall.darker(103),
       edge);
  face(painter, {p.at(0, bottom, rows), p.at(categories, bottom, rows), p.at(categories, top, rows), p.at(0, top, rows)},
       theme::kWall, edge);

  painter.setPen(QPen(theme::kGrid, 1));
  // The first and last lines coincide with the wall edges and are skipped; the others bend round
  // the corner from the side wall to the back wall.
  for (int i = 1; i + 1 < scale.tickCount(); ++i) {
    const double v = scale.min + i * scale.step;
    painter.drawPolyline(QPolygonF{p.at(0, v, 0), p.at(0, v, rows), p.at(categories, v, rows)});
  }
  for (int i = 1; i < categories; ++i) painter.drawLine(p.at(i, bottom, 0), p.at(i, bottom, rows));
  // Ticks on the front edges, where the labels are.
  painter.setPen(QPen(edge, 1));
  const double tick = std::max(3.0, p.categoryWidth * 0.04);
  for (int i = 0; i < scale.tickCount(); ++i) {
    const QPointF at = p.at(0, scale.min + i * scale.step, 0);
    painter.drawLine(at, at - QPointF(tick, 0));
  }
  for (int i = 0; i <= categories; ++i) {
    const QPointF at = p.at(i, bottom, 0);
    painter.drawLine(at, at + QPointF(0, tick));
  }
}

// Draws the right, top and front faces only: depth runs up and to the right, so the other three
// are turned away. Expects y0 <= y1.
void DepthRenderer::paintBox(QPainter& painter, const Projection& p, QRectF xs, double y0, double y1, double z0,
                             double z1, const QColor& color) const {
  const double x0 = xs.left(), x1 = xs.right();
  const QColor edge = theme::edgeOf(color);
  face(painter, {p.at(x1, y0, z0), p.at(x1, y0, z1), p.at(x1, y1, z1), p.at(x1, y1, z0)}, sideOf(color), edge);
  face(painter, {p.at(x0, y1, z0), p.at(x1, y1, z0), p.at(x1, y1, z1), p.at(x0, y1, z1)}, topOf(color), edge);
  face(painter, {p.at(x0, y0, z0), p.at(x1, y0, z0), p.at(x1, y1, z0), p.at(x0, y1, z0)}, color, edge);
}

// Joins the values of neighbouring rows at their category centres, one strip for each pair, so n
// rows give n - 1 strips.
void DepthRenderer::paintRibbon(QPainter& painter, const Projection& p, int column, double z0, double z1,
                                double band) const {
  const QColor color = theme::seriesColor(column);
  const QColor edge = theme::edgeOf(color);
  const QPointF down(0, band);
  for (int r = 0; r + 1 < data_.rowCount(); ++r) {
    const double x0 = r + 0.5, x1 = r + 1.5;
    const double v0 = data_.value(r, column), v1 = data_.value(r + 1, column);
    const QPointF a = p.at(x0, v0, z0), b = p.at(x1, v1, z0);
    const bool up = facesUp(a, b, p.depthStep);
    face(painter, {a, b, p.at(x1, v1, z1), p.at(x0, v0, z1)}, up ? topOf(color) : sideOf(color), edge);
    face(painter, {a, b, b + down, a + down}, color, edge);
  }
  // One row has no pair to join, so a level strip across the middle of its category stands for it.
  if (data_.rowCount() == 1) {
    const double v = data_.value(0, column);
    const QPointF a = p.at(0.3, v, z0), b = p.at(0.7, v, z0);
    face(painter, {a, b, p.at(0.7, v, z1), p.at(0.3, v, z1)}, topOf(color), edge);
    face(painter, {a, b, b + down, a + down}, color, edge);
  }
}

// Draws the visible tops, then the right end, then the front outline, which must come last to
// cover what lies behind it.
void DepthRenderer::paintSlab(QPainter& painter, const Projection& p, int column, double z0, double z1,
                              double base) const {
  const int n = data_.rowCount();
  if (n == 0) return;
  const QColor color = theme::seriesColor(column);
  const QColor edge = theme::edgeOf(color);
  // A single value still makes a slab one category wide.
  const double first = n == 1 ? 0.2 : 0.5, last = n == 1 ? 0.8 : n - 0.5;
  // One value is drawn as two points of equal height at 0.2 and 0.8; four values run from 0.5 to
  // 3.5.
  auto xOf = [&](int r) { return n == 1 ? (r == 0 ? first : last) : r + 0.5; };
  const int points = n == 1 ? 2 : n;
  auto vOf = [&](int i) { return data_.value(n == 1 ? 0 : i, column); };

  for (int i = 0; i + 1 < points; ++i) {
    const QPointF a = p.at(xOf(i), vOf(i), z0), b = p.at(xOf(i + 1), vOf(i + 1), z0);
    if (!facesUp(a, b, p.depthStep)) continue;  // its back side, hidden by the slab
    face(painter, {a, b, p.at(xOf(i + 1), vOf(i + 1), z1), p.at(xOf(i), vOf(i), z1)}, topOf(color), edge);
  }
  face(painter,
       {p.at(last, base, z0), p.at(last, base, z1), p.at(last, vOf(points - 1), z1), p.at(last, vOf(points - 1), z0)},
       sideOf(color), edge);
  QPolygonF front;
  front << p.at(first, base, z0);
  for (int i = 0; i < points; ++i) front << p.at(xOf(i), vOf(i), z0);
  front << p.at(last, base, z0);
  face(painter, front, color, edge);
}

}  // namespace deskset::chart
