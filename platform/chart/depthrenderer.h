#pragma once
// The 3D chart types, drawn with QPainter: an oblique view with a depth row
// for each series, walls with gridlines, and shaded faces painted back to
// front, so that nothing needs a GPU.
#include "charttheme.h"
#include "renderer.h"

namespace deskset::chart {

class DepthRenderer : public Renderer {
 public:
  void setContent(const ChartData& data, const ChartType& type) override;
  void paint(QPainter& painter, const QRectF& area, const QFont& font) override;

  // Where a point of the chart's space lands on the control: x counts
  // categories from the left, y is a value, z counts depth rows from the front.
  struct Projection {
    QPointF origin;  // x 0, the scale's minimum, z 0
    double categoryWidth = 0;
    double unitHeight = 0;  // pixels per unit of value
    QPointF depthStep;      // one depth row, up and to the right
    double minimum = 0;
    QPointF at(double x, double y, double z) const;
  };

 private:
  void paintWalls(QPainter& painter, const Projection& p, const Scale& scale, int categories, int rows) const;
  void paintBox(QPainter& painter, const Projection& p, QRectF xs, double y0, double y1, double z0, double z1,
                const QColor& color) const;
  void paintRibbon(QPainter& painter, const Projection& p, int column, double z0, double z1, double band) const;
  void paintSlab(QPainter& painter, const Projection& p, int column, double z0, double z1, double base) const;

  ChartData data_;
  ChartKind kind_ = ChartKind::Bar;
};

}  // namespace deskset::chart
