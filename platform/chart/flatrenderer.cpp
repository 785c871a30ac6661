/*
 * Turns a table of values into a QChart held in a private scene and paints that scene into a given
 * area. Setting the content builds a new chart with its series and axes, and notes the value
 * extents, the point series and the pies in lists whose pointers lead into that chart. Painting
 * does nothing until content has been set. When the size or font differs from the last paint, it
 * first fits pens, margins, scales and pies, in that order. It then renders the scene and draws
 * the points and pie labels over it, mapped from chart coordinates to the area.
 */
#include "flatrenderer.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>

namespace deskset::chart {

namespace {

// Starts inverted, so the first value sets both ends: adding 5 gives 5..5. A NaN fails both
// comparisons and leaves the range as it was.
struct Range {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
  void add(double v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  bool empty() const { return lo > hi; }
};

// Flat caps end a line exactly at its last point, and mitred joins keep the corners of a step
// chart square.
QPen linePen(const QColor& color, double width) {
  QPen pen(color, width);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

}  // namespace

FlatRenderer::FlatRenderer() = default;

// Defined here because deleting chart_ needs the complete QChart, which the header only declares.
// chart_ is declared after scene_ and so dies first, taking itself out of the scene before the
// scene deletes the items it still holds.
FlatRenderer::~FlatRenderer() = default;

void FlatRenderer::clear() {
  // A fresh chart each time: a chart whose axes were removed drops their
  // drawings only once the event loop runs, and a print or a test may have none.
  valueAxes_.clear();
  // These lists point into the old chart or describe it, so they are emptied along with it.
  pies_.clear();
  pieLabels_.clear();
  pieCells_.clear();
  points_.clear();
  // A default QSizeF is -1 by -1, which no paintable area matches, so the next paint lays the new
  // chart out even at an unchanged size.
  size_ = {};
  font_ = {};
  chart_.reset(new QChart);
  scene_.addItem(chart_.get());
  chart_->legend()->hide();
  chart_->setBackgroundVisible(false);
  chart_->setDropShadowEnabled(false);
  chart_->setAnimationOptions(QChart::NoAnimation);
  chart_->layout()->setContentsMargins(0, 0, 0, 0);
  chart_->setPlotAreaBackgroundBrush(theme::kWall);
  chart_->setPlotAreaBackgroundPen(QPen(theme::kAxis, 1));
}

void FlatRenderer::setContent(const ChartData& data, const ChartType& type) {
  clear();
  chart_->setPlotAreaBackgroundVisible(type.kind != ChartKind::Pie);
  switch (type.kind) {
    case ChartKind::Bar: buildBars(data, false); break;
    case ChartKind::Line: buildLines(data, 0); break;
    case ChartKind::Area: buildAreas(data); break;
    case ChartKind::Step: buildSteps(data); break;
    // The first column becomes bars and the rest lines; with a single column there are no lines.
    case ChartKind::Combination:
      buildBars(data, true);
      buildLines(data, 1);
      break;
    case ChartKind::Pie: buildPies(data); break;
    case ChartKind::XY: buildXY(data); break;
  }
  // Pies have no axes, and buildXY has already added and attached its own pair.
  if (type.kind == ChartKind::Pie || type.kind == ChartKind::XY) return;

  // One category axis and one value axis for every series on the chart.
  addCategoryAxis(data);
  // An area chart draws running totals, so its range takes those: a row of 3, 4, 2 adds 3, 7 and
  // 9, where other kinds add the values themselves.
  Range range;
  for (int r = 0; r < data.rowCount(); ++r) {
    double stacked = 0;
    for (int c = 0; c < data.columnCount(); ++c) {
      stacked += data.value(r, c);
      range.add(type.kind == ChartKind::Area ? stacked : data.value(r, c));
    }
  }
  // Without rows or columns the range would still be infinite; a single 0 gives the scale finite
  // ends.
  if (range.empty()) range.add(0);
  addValueAxis(Qt::AlignLeft, range.lo, range.hi);
  for (QAbstractSeries* series : chart_->series())
    for (QAbstractAxis* axis : chart_->axes()) series->attachAxis(axis);
}

// Category r is centred on x = r and reaches half a unit to either side; the line, step and area
// builders place their points by this.
void FlatRenderer::addCategoryAxis(const ChartData& data) {
  auto* axis = new QBarCategoryAxis;
  axis->append(data.rowLabels);
  axis->setGridLineVisible(false);
  axis->setLinePen(QPen(theme::kAxis, 1));
  axis->setLabelsColor(theme::kText);
  chart_->addAxis(axis, Qt::AlignBottom);
}

// Only records the extent of the data. The range and tick count depend on the painted size, so
// fitScales sets them later. The chart owns the axis.
QValueAxis* FlatRenderer::addValueAxis(Qt::Alignment side, double lo, double hi) {
  auto* axis = new QValueAxis;
  axis->setLabelFormat(QStringLiteral("%.6g"));
  axis->setGridLinePen(QPen(theme::kGrid, 1));
  axis->setLinePen(QPen(theme::kAxis, 1));
  axis->setLabelsColor(theme::kText);
  axis->setMinorGridLineVisible(false);
  chart_->addAxis(axis, side);
  valueAxes_.append({axis, lo, hi, side == Qt::AlignLeft});
  return axis;
}

void FlatRenderer::buildBars(const ChartData& data, bool firstSeriesOnly) {
  auto* series = new QBarSeries;
  series->setBarWidth(firstSeriesOnly ? 0.6 : 0.8);
  // The minimum keeps a table without columns from reading a label that is not there.
  const int columns = firstSeriesOnly ? std::min(1, data.columnCount()) : data.columnCount();
  for (int c = 0; c < columns; ++c) {
    auto* set = new QBarSet(data.columnLabels[c]);
    for (int r = 0; r < data.rowCount(); ++r) set->append(data.value(r, c));
    const QColor color = theme::seriesColor(c);
    set->setColor(color);
    set->setBorderColor(theme::edgeOf(color));
    series->append(set);
  }
  chart_->addSeries(series);
}

void FlatRenderer::buildLines(const ChartData& data, int firstSeries) {
  for (int c = firstSeries; c < data.columnCount(); ++c) {
    auto* series = new QLineSeries;
    series->setName(data.columnLabels[c]);
    for (int r = 0; r < data.rowCount(); ++r) series->append(r, data.value(r, c));
    // A starting width; applySize replaces it before the first drawing.
    series->setPen(linePen(theme::seriesColor(c), 2));
    chart_->addSeries(series);
    addPoints(series, theme::seriesColor(c), false);
  }
}

void FlatRenderer::buildSteps(const ChartData& data) {
  // Each value holds across its whole category; the risers stand where one
  // category meets the next.
  for (int c = 0; c < data.columnCount(); ++c) {
    auto* series = new QLineSeries;
    series->setName(data.columnLabels[c]);
    for (int r = 0; r < data.rowCount(); ++r) {
      // Values 3 and 5 give (-0.5, 3), (0.5, 3), (0.5, 5), (1.5, 5): the two points sharing x =
      // 0.5 form the riser.
      series->append(r - 0.5, data.value(r, c));
      series->append(r + 0.5, data.value(r, c));
    }
    series->setPen(linePen(theme::seriesColor(c), 2));
    chart_->addSeries(series);
  }
}

void FlatRenderer::buildAreas(const ChartData& data) {
  // Stacked, so that no series hides another.
  QList<double> base(data.rowCount(), 0.0);
  // With no lower line the first area is filled down to 0.
  QLineSeries* lower = nullptr;
  for (int c = 0; c < data.columnCount(); ++c) {
    auto* upper = new QLineSeries;
    for (int r = 0; r < data.rowCount(); ++r) {
      base[r] += data.value(r, c);
      upper->append(r, base[r]);
    }
    auto* series = new QAreaSeries(upper, lower);
    // The line is never added to the chart itself, so its parent is what frees it.
    upper->setParent(series);
    series->setName(data.columnLabels[c]);
    const QColor color = theme::seriesColor(c);
    series->setColor(color);
    series->setBorderColor(theme::edgeOf(color));
    chart_->addSeries(series);
    // The next area starts on this one's upper line; it keeps its own copy.
    lower = new QLineSeries(series);
    lower->replace(upper->points());
  }
}

void FlatRenderer::buildPies(const ChartData& data) {
  for (int r = 0; r < data.rowCount(); ++r) {
    auto* pie = new QPieSeries;
    pie->setName(data.rowLabels[r]);
    for (int c = 0; c < data.columnCount(); ++c) {
      // A slice is a share of the pie's sum, so a negative value counts as 0.
      QPieSlice* slice = pie->append(data.columnLabels[c], std::max(0.0, data.value(r, c)));
      slice->setColor(theme::seriesColor(c));
      slice->setBorderColor(theme::kBackground);
      slice->setBorderWidth(1);
      slice->setLabelVisible(false);
    }
    chart_->addSeries(pie);
    // Both lists grow together: index i means the same pie here, in pieLabels_ and in pieCells_.
    pies_.append(pie);
    pieLabels_.append(data.rowLabels[r]);
  }
}

void FlatRenderer::buildXY(const ChartData& data) {
  // The columns go in pairs: x, then y.
  Range xs, ys;
  // A last column without a partner is left out: five columns give two series, at c = 0 and c = 2,
  // with colours 0 and 1.
  for (int c = 0; c + 1 < data.columnCount(); c += 2) {
    auto* series = new QScatterSeries;
    series->setName(data.columnLabels[c] + QStringLiteral(", ") + data.columnLabels[c + 1]);
    for (int r = 0; r < data.rowCount(); ++r) {
      series->append(data.value(r, c), data.value(r, c + 1));
      xs.add(data.value(r, c));
      ys.add(data.value(r, c + 1));
    }
    chart_->addSeries(series);
    addPoints(series, theme::seriesColor(c / 2), true);
  }
  if (xs.empty()) xs.add(0);
  if (ys.empty()) ys.add(0);
  QValueAxis* x = addValueAxis(Qt::AlignBottom, xs.lo, xs.hi);
  QValueAxis* y = addValueAxis(Qt::AlignLeft, ys.lo, ys.hi);
  for (QAbstractSeries* series : chart_->series()) {
    series->attachAxis(x);
    series->attachAxis(y);
  }
}

void FlatRenderer::addPoints(QXYSeries* series, const QColor& color, bool outlined) {
  series->setPointsVisible(false);
  // A scatter series consists of its markers alone, so it is made transparent instead; it stays in
  // the chart because paintPoints needs it to map values to positions.
  if (auto* scatter = qobject_cast<QScatterSeries*>(series)) scatter->setOpacity(0);
  points_.append({series, color, outlined});
}

void FlatRenderer::applySize(const QFont& font, QSizeF size) {
  for (QAbstractAxis* axis : chart_->axes()) axis->setLabelsFont(font);
  // Lines and points grow with the chart, so that a large one does not look faint.
  const double side = std::min(size.width(), size.height());
  // A shorter side of 440 gives 2, 750 gives 3, and from 875 up it is 4.
  const double width = std::clamp(std::round(side / 250.0), 2.0, 4.0);
  for (QAbstractSeries* series : chart_->series()) {
    // Bars and areas fail this cast and keep their outlines as built.
    if (auto* line = qobject_cast<QLineSeries*>(series)) {
      QPen pen = line->pen();
      pen.setWidthF(width);
      line->setPen(pen);
    }
  }
  markerRadius_ = std::clamp(side / 40.0, 7.0, 20.0) / 2;
  dotRadius_ = width * 1.75;
}

void FlatRenderer::paintPoints(QPainter& painter, const QRectF& area) const {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  // mapToPosition answers in chart coordinates, whose origin is the area's top left corner.
  painter.translate(area.topLeft());
  for (const Points& p : points_) {
    const double radius = p.outlined ? markerRadius_ : dotRadius_;
    painter.setPen(p.outlined ? QPen(theme::edgeOf(p.color), 1) : QPen(Qt::NoPen));
    painter.setBrush(p.color);
    for (const QPointF& value : p.series->points())
      painter.drawEllipse(chart_->mapToPosition(value, p.series), radius, radius);
  }
  painter.restore();
}

void FlatRenderer::fitScales(const QRectF& area, const QFont& font) {
  const QFontMetricsF fm(font);
  for (const ValueAxis& v : valueAxes_) {
    // Lines a few label heights apart up the side, a few label widths apart
    // along the bottom.
    const double room = v.vertical ? area.height() - fm.height() * 2 : area.width() - fm.horizontalAdvance(QStringLiteral("0000")) * 2;
    const double every = v.vertical ? fm.height() * theme::kLineSpacing : fm.horizontalAdvance(QStringLiteral("0000")) * 1.8;
    // At a height of 200 with labels 16 high, room is 168 and every is 48, so 3 + 1 = 4 lines. A
    // tiny area, where room may be negative, still gets 2.
    const int maxTicks = std::clamp(int(room / every) + 1, 2, 11);
    const Scale s = niceScale(v.lo, v.hi, maxTicks);
    v.axis->setRange(s.min, s.max);
    v.axis->setTickCount(s.tickCount());
  }
}

// Needs the plot area of a finished layout. Three pies in a 600 by 300 plot with 20 for labels
// could be 80, 130 or 200 across in one, two or three columns, so three are used and each pie is
// drawn at 180.
void FlatRenderer::placePies() {
  pieCells_.clear();
  const int n = int(pies_.size());
  if (n == 0) return;
  const QRectF plot = chart_->plotArea();
  const double labelRoom = QFontMetricsF(font_).height() * 1.4;
  // The grid of cells that gives the largest pies.
  int bestColumns = 1;
  double bestDiameter = -1;
  for (int columns = 1; columns <= n; ++columns) {
    // Rounded up: five pies in two columns take three rows.
    const int rows = (n + columns - 1) / columns;
    const double d = std::min(plot.width() / columns, plot.height() / rows - labelRoom);
    if (d > bestDiameter) {
      bestDiameter = d;
      bestColumns = columns;
    }
  }
  const int rows = (n + bestColumns - 1) / bestColumns;
  const double cellW = plot.width() / bestColumns, cellH = plot.height() / rows;
  const double diameter = std::max(0.0, bestDiameter * 0.9);
  const double shortSide = std::min(plot.width(), plot.height());
  for (int i = 0; i < n; ++i) {
    const int row = i / bestColumns;
    // Five pies in three columns leave two for the last row, which then starts half a cell further
    // right.
    const int inRow = row == rows - 1 ? n - row * bestColumns : bestColumns;
    const int col = i % bestColumns;
    // A short last row is centred.
    const double left = plot.left() + (plot.width() - inRow * cellW) / 2 + col * cellW;
    const QRectF cell(left, plot.top() + row * cellH, cellW, cellH);
    // The pie is centred in what the label strip leaves of the cell, so its label fits below it.
    const QPointF centre(cell.center().x(), cell.top() + (cellH - labelRoom) / 2);
    pies_[i]->setHorizontalPosition((centre.x() - plot.left()) / plot.width());
    pies_[i]->setVerticalPosition((centre.y() - plot.top()) / plot.height());
    // Qt takes the pie size as a fraction of the plot's shorter side, and the position as
    // fractions of its width and height.
    pies_[i]->setPieSize(shortSide > 0 ? diameter / shortSide : 0);
    pieCells_.append(QRectF(centre.x() - cellW / 2, centre.y() + diameter / 2, cellW, labelRoom));
  }
}

void FlatRenderer::paintPieLabels(QPainter& painter, const QRectF& area, const QFont& font) {
  painter.save();
  painter.setFont(font);
  painter.setPen(theme::kText);
  // pieCells_ is empty for every other kind of chart, so nothing is drawn then.
  for (qsizetype i = 0; i < pieCells_.size(); ++i)
    painter.drawText(pieCells_[i].translated(area.topLeft()), Qt::AlignHCenter | Qt::AlignVCenter, pieLabels_[i]);
  painter.restore();
}

void FlatRenderer::paint(QPainter& painter, const QRectF& area, const QFont& font) {
  if (!chart_ || area.width() < 1 || area.height() < 1) return;
  // A move alone needs no new layout, since positions are kept relative to the area.
  if (area.size() != size_ || font != font_) {
    size_ = area.size();
    font_ = font;
    applySize(font, size_);
    const double m = std::round(QFontMetricsF(font).height() * 0.4);
    chart_->setMargins(QMargins(int(m), int(m), int(m), int(m)));
    // Before the layout, because the width of the value labels decides how much room the plot
    // gets.
    fitScales(area, font);
    chart_->setGeometry(QRectF(QPointF(0, 0), area.size()));
    // Lays out at once instead of waiting for the event loop; placePies and paintPoints read the
    // resulting plot area.
    chart_->layout()->activate();
    placePies();
  }
  // Source and target have the same size, so the scene is drawn unscaled and the overlays line up
  // with it.
  scene_.render(&painter, area, QRectF(QPointF(0, 0), area.size()));
  paintPoints(painter, area);
  paintPieLabels(painter, area, font);
}

}  // namespace deskset::chart
