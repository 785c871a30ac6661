#pragma once
// The flat chart types, drawn by Qt Charts in a scene of their own that is
// rendered into the control; the control takes the mouse, not the scene.
#include <QGraphicsScene>
#include <QList>
#include <QStringList>
#include <memory>

#include "charttheme.h"
#include "renderer.h"

class QChart;
class QPieSeries;
class QValueAxis;
class QXYSeries;

namespace deskset::chart {

class FlatRenderer : public Renderer {
 public:
  FlatRenderer();
  ~FlatRenderer() override;

  void setContent(const ChartData& data, const ChartType& type) override;
  void paint(QPainter& painter, const QRectF& area, const QFont& font) override;

 private:
  void clear();
  void buildBars(const ChartData& data, bool firstSeriesOnly);
  void buildLines(const ChartData& data, int firstSeries);
  void buildSteps(const ChartData& data);
  void buildAreas(const ChartData& data);
  void buildPies(const ChartData& data);
  void buildXY(const ChartData& data);
  void addCategoryAxis(const ChartData& data);
  QValueAxis* addValueAxis(Qt::Alignment side, double lo, double hi);
  void applySize(const QFont& font, QSizeF size);
  void fitScales(const QRectF& area, const QFont& font);
  void placePies();
  void paintPieLabels(QPainter& painter, const QRectF& area, const QFont& font);
  // The series' points, hidden in the chart, which clips them to its plot
  // area, are painted whole over it, so that one on an axis covers the line.
  void addPoints(QXYSeries* series, const QColor& color, bool outlined);
  void paintPoints(QPainter& painter, const QRectF& area) const;

  QGraphicsScene scene_;
  std::unique_ptr<QChart> chart_;  // in the scene while it lives
  struct ValueAxis {
    QValueAxis* axis;
    double lo, hi;
    bool vertical;
  };
  QList<ValueAxis> valueAxes_;
  QList<QPieSeries*> pies_;
  QStringList pieLabels_;
  QList<QRectF> pieCells_;  // in chart coordinates
  struct Points {
    QXYSeries* series;
    QColor color;
    bool outlined;  // the markers of an XY chart; a line's points are plain dots
  };
  QList<Points> points_;
  double markerRadius_ = 0;
  double dotRadius_ = 0;
  QFont font_;
  QSizeF size_;
};

}  // namespace deskset::chart
