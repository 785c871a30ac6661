#pragma once
// One look for every chart type, whichever renderer draws it: series colours,
// panel colours, the label font, the value scale and the legend.
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

namespace deskset::chart {

namespace theme {
QColor seriesColor(int series);
inline const QColor kBackground{0xff, 0xff, 0xff};
inline const QColor kFrame{0xb8, 0xbc, 0xc4};
inline const QColor kWall{0xf4, 0xf5, 0xf7};
inline const QColor kGrid{0xd5, 0xd8, 0xdd};
inline const QColor kAxis{0x80, 0x86, 0x90};
inline const QColor kText{0x30, 0x30, 0x30};

// Labels grow a little with the control, within readable bounds.
QFont labelFont(const QSizeF& controlSize);
// The outline of a filled shape of that colour.
QColor edgeOf(const QColor& fill);
QString valueText(double value);
// How far apart the lines of a value scale stand at least, in label heights.
constexpr double kLineSpacing = 3.0;
}  // namespace theme

// A value axis: from min to max in steps, each a round number.
struct Scale {
  double min = 0;
  double max = 1;
  double step = 1;
  int tickCount() const;  // lines from min to max inclusive
};
// The round scale over lo..hi, with at most maxTicks lines; it holds 0 when
// every value lies on one side of it.
Scale niceScale(double lo, double hi, int maxTicks);

struct LegendEntry {
  QString label;
  QColor color;
};
QSizeF legendSize(const QList<LegendEntry>& entries, const QFont& font);
void paintLegend(QPainter& painter, const QRectF& area, const QList<LegendEntry>& entries, const QFont& font);

}  // namespace deskset::chart
