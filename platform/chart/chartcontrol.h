#pragma once
// The chart control: a grid of values with row and column labels, drawn as
// one of the published chart types, with a tooltip text and a mouse-button
// event that reports the button code, the shift state and the position.
#include <QWidget>
#include <memory>

#include "chartdata.h"
#include "charttheme.h"
#include "charttypes.h"

namespace deskset::chart {

class DepthRenderer;
class FlatRenderer;
class Renderer;

class ChartControl : public QWidget {
  Q_OBJECT
 public:
  // Codes the mouse-button event carries.
  enum ButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
  enum ShiftCode { ShiftKey = 1, CtrlKey = 2, AltKey = 4 };

  explicit ChartControl(QWidget* parent = nullptr);
  ~ChartControl() override;

  void setData(const ChartData& data);
  const ChartData& data() const { return data_; }

  int chartType() const { return type_->code; }
  // A value the control does not draw is refused: false, and the chart
  // keeps its type.
  bool setChartType(int code);

  QString toolTipText() const { return toolTip(); }
  void setToolTipText(const QString& text) { setToolTip(text); }

  // The whole control (panel, chart, legend) drawn into `target`.
  void paintChart(QPainter& painter, const QRect& target);
  // The series as the legend lists them.
  QList<LegendEntry> legendEntries() const;

  QSize sizeHint() const override { return {320, 220}; }

 signals:
  void mouseDown(int button, int shift, QPoint at);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  Renderer& renderer();

  ChartData data_;
  const ChartType* type_;
  std::unique_ptr<FlatRenderer> flat_;
  std::unique_ptr<DepthRenderer> depth_;
  bool stale_ = true;  // the renderer has not seen the latest data or type
};

}  // namespace deskset::chart
