/*
 * Paints a grid of values as a chart with a legend and reports mouse presses as codes. A change of
 * data or type only marks the content stale and asks for a repaint. The next paint picks the flat
 * or the depth renderer for the type and hands over the content then, so several changes in a row
 * cost one hand-over.
 */
#include "chartcontrol.h"

#include <QMouseEvent>
#include <QPainter>

#include "depthrenderer.h"
#include "flatrenderer.h"

namespace deskset::chart {

ChartControl::ChartControl(QWidget* parent)
    : QWidget(parent),
      type_(findChartType(1)),
      flat_(std::make_unique<FlatRenderer>()),
      depth_(std::make_unique<DepthRenderer>()) {
  setFocusPolicy(Qt::StrongFocus);
  // Tells Qt that every pixel gets painted, so it does not clear the background first. paintChart
  // keeps that promise by filling the whole target.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// Defined here because the header only forward-declares the renderers, and unique_ptr needs the
// full types to delete them.
ChartControl::~ChartControl() = default;

void ChartControl::setData(const ChartData& data) {
  data_ = data;
  stale_ = true;
  update();
}

bool ChartControl::setChartType(int code) {
  const ChartType* type = findChartType(code);
  if (!type) return false;
  if (type != type_) {
    type_ = type;
    stale_ = true;
    update();
  }
  return true;
}

Renderer& ChartControl::renderer() {
  Renderer& r = type_->threeD ? static_cast<Renderer&>(*depth_) : static_cast<Renderer&>(*flat_);
  // One flag serves both renderers. A switch between them is a type change, which sets it, so the
  // one now chosen gets the current data even if it last saw older content.
  if (stale_) {
    r.setContent(data_, *type_);
    stale_ = false;
  }
  return r;
}

QList<LegendEntry> ChartControl::legendEntries() const {
  QList<LegendEntry> entries;
  if (type_->kind == ChartKind::XY) {
    // Two columns make one series here: columns 0 and 1 take colour 0, columns 2 and 3 colour 1. A
    // last column without a partner is left out, so five columns give two entries.
    for (int c = 0; c + 1 < data_.columnCount(); c += 2)
      entries.append({data_.columnLabels[c] + QStringLiteral(", ") + data_.columnLabels[c + 1], theme::seriesColor(c / 2)});
  } else {
    for (int c = 0; c < data_.columnCount(); ++c) entries.append({data_.columnLabels[c], theme::seriesColor(c)});
  }
  return entries;
}

void ChartControl::paintChart(QPainter& painter, const QRect& target) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.fillRect(target, theme::kBackground);
  painter.setPen(QPen(theme::kFrame, 1));
  painter.setBrush(Qt::NoBrush);
  // The half-pixel inset centres the one-pixel line on whole pixels, which keeps it sharp under
  // antialiasing and inside the target.
  painter.drawRect(QRectF(target).adjusted(0.5, 0.5, -0.5, -0.5));

  const QFont font = theme::labelFont(target.size());
  const QRectF inside = QRectF(target).adjusted(1, 1, -1, -1);
  const QList<LegendEntry> entries = legendEntries();
  const QSizeF legend = legendSize(entries, font);
  QRectF chartArea = inside;
  // The legend stands at the right, unless it would crowd the chart out.
  if (!entries.isEmpty() && legend.width() < inside.width() * 0.35 && legend.height() <= inside.height()) {
    chartArea.setRight(inside.right() - legend.width());
    const QRectF box(chartArea.right(), inside.center().y() - legend.height() / 2, legend.width(), legend.height());
    paintLegend(painter, box, entries, font);
  }
  // Keeps the renderer from drawing over the legend or the frame; the restore below lifts the clip
  // again.
  painter.setClipRect(chartArea);
  renderer().paint(painter, chartArea, font);
  painter.restore();
}

void ChartControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintChart(painter, rect());
  // Drawn here and not in paintChart, so a chart painted into another target carries no focus
  // mark.
  if (hasFocus()) {
    // The styles draw no focus frame for a plain widget; a dotted one, as
    // around a focused button.
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(2, 2, -3, -3));
  }
}

void ChartControl::mousePressEvent(QMouseEvent* event) {
  // Stays 0 for buttons without a code; those get the base class handling but no signal.
  int button = 0;
  switch (event->button()) {
    case Qt::LeftButton: button = LeftButton; break;
    case Qt::RightButton: button = RightButton; break;
    case Qt::MiddleButton: button = MiddleButton; break;
    default: break;
  }
  int shift = 0;
  // The codes are separate bits, so Shift and Ctrl together report 3.
  if (event->modifiers() & Qt::ShiftModifier) shift |= ShiftKey;
  if (event->modifiers() & Qt::ControlModifier) shift |= CtrlKey;
  if (event->modifiers() & Qt::AltModifier) shift |= AltKey;
  QWidget::mousePressEvent(event);
  if (button != 0) emit mouseDown(button, shift, event->position().toPoint());
}

}  // namespace deskset::chart
