/*
 * Supplies what the charts share in looks: series colours, the label font, rounded axis scales and
 * the legend. The legend is measured and painted from the same font metrics, so the area reserved
 * for it matches what is drawn.
 */
#include "charttheme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "design.h"

namespace deskset::chart {

namespace theme {

QColor seriesColor(int series) {
  static const std::array<QColor, 8> colors{
      QColor(0x2f, 0x6d, 0xb5), QColor(0xe8, 0x84, 0x1f), QColor(0x3d, 0x9a, 0x46), QColor(0xc8, 0x3e, 0x3a),
      QColor(0x85, 0x5c, 0xb0), QColor(0x8a, 0x5f, 0x3c), QColor(0x1f, 0xa3, 0xa8), QColor(0x7f, 0x7f, 0x7f)};
  // Colours repeat after the eighth series, so series 8 looks like series 0. A negative number is
  // raised to 0 before the cast, which would otherwise turn it into a huge index.
  return colors[std::size_t(std::max(series, 0)) % colors.size()];
}

QFont labelFont(const QSizeF& controlSize) {
  QFont font = deskset::designFont(QStringLiteral("Arial"), 8);
  // The tighter side decides: 450 by 360 gives 10 from the width and 12 from the height, so 10.
  // The result stays between 9 and 14 pixels.
  const double px = std::clamp(std::min(controlSize.height() / 30.0, controlSize.width() / 45.0), 9.0, 14.0);
  font.setPixelSize(int(std::lround(px)));
  return font;
}

QColor edgeOf(const QColor& fill) { return fill.darker(150); }

QString valueText(double value) { return QString::number(value, 'g', 6); }

}  // namespace theme

// Rounds because the quotient may fall just short of a whole number. A scale from 0 to 100 in
// steps of 20 has 6 ticks, both ends included.
int Scale::tickCount() const { return int(std::lround((max - min) / step)) + 1; }

Scale niceScale(double lo, double hi, int maxTicks) {
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0;
  if (lo > hi) std::swap(lo, hi);
  // Zero is always part of the scale, so values from 40 to 60 still start at 0.
  lo = std::min(lo, 0.0);
  hi = std::max(hi, 0.0);
  // Data that is all zero gets the range 0 to 1, which keeps the logarithm below away from zero.
  if (hi - lo <= 0) hi = lo + 1;
  maxTicks = std::max(maxTicks, 2);
  const double rough = (hi - lo) / (maxTicks - 1);
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  // Kept when no candidate fits: -1 to 1 with two ticks allowed needs three even at step 10.
  double step = magnitude * 10;
  // Takes the smallest step that keeps within maxTicks. For 0 to 87 and 6 ticks, rough is 17.4 and
  // magnitude 10; step 10 needs 10 ticks, step 20 needs 6, so the scale runs from 0 to 100 by 20.
  for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
    const double s = m * magnitude;
    // The 1e-9 absorbs rounding errors: a quotient of 3.0000000000000004 would otherwise be taken
    // up to 4 and cost an extra tick.
    if (std::ceil(hi / s - 1e-9) - std::floor(lo / s + 1e-9) + 1 <= maxTicks) {
      step = s;
      break;
    }
  }
  Scale scale;
  scale.step = step;
  scale.min = std::floor(lo / step + 1e-9) * step;
  scale.max = std::ceil(hi / step - 1e-9) * step;
  if (scale.max <= scale.min) scale.max = scale.min + step;
  return scale;
}

namespace {
// All distances follow the font height, so the legend grows and shrinks with its text.
struct LegendMetrics {
  double swatch, gap, line, pad;
  explicit LegendMetrics(const QFontMetricsF& fm)
      : swatch(std::round(fm.height() * 0.7)), gap(fm.height() * 0.4), line(fm.height() * 1.35), pad(fm.height() * 0.5) {}
};
}  // namespace

QSizeF legendSize(const QList<LegendEntry>& entries, const QFont& font) {
  if (entries.isEmpty()) return {};
  const QFontMetricsF fm(font);
  const LegendMetrics m(fm);
  double text = 0;
  for (const LegendEntry& e : entries) text = std::max(text, fm.horizontalAdvance(e.label));
  // The widest label sets the width for all entries.
  return {m.pad * 2 + m.swatch + m.gap + text, m.pad * 2 + m.line * entries.size()};
}

void paintLegend(QPainter& painter, const QRectF& area, const QList<LegendEntry>& entries, const QFont& font) {
  if (entries.isEmpty()) return;
  const QFontMetricsF fm(font);
  const LegendMetrics m(fm);
  painter.save();
  painter.setFont(font);
  double y = area.top() + m.pad;
  for (const LegendEntry& e : entries) {
    // Centres the swatch in its line, level with the vertically centred label.
    const QRectF swatch(area.left() + m.pad, y + (m.line - m.swatch) / 2, m.swatch, m.swatch);
    painter.setPen(QPen(theme::edgeOf(e.color), 1));
    painter.setBrush(e.color);
    painter.drawRect(swatch);
    painter.setPen(theme::kText);
    const QRectF text(swatch.right() + m.gap, y, area.right() - swatch.right() - m.gap, m.line);
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, e.label);
    y += m.line;
  }
  painter.restore();
}

}  // namespace deskset::chart
