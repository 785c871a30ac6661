#pragma once
// What draws a chart of one family of types into the control's chart area.
#include <QFont>
#include <QRectF>

#include "chartdata.h"
#include "charttypes.h"

class QPainter;

namespace deskset::chart {

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Builds the chart of this type over these data; drawing follows.
  virtual void setContent(const ChartData& data, const ChartType& type) = 0;
  // Axes, scales, labels and series inside `area`; the control draws the legend.
  virtual void paint(QPainter& painter, const QRectF& area, const QFont& font) = 0;
};

}  // namespace deskset::chart
