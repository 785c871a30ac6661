#include "celldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace deskset {

namespace {

// A cell that the style would draw as nothing but its text: no selection,
// focus, check box, icon, background or colour of its own.
bool plainText(const QStyleOptionViewItem& o) {
  return !(o.state & (QStyle::State_Selected | QStyle::State_HasFocus)) &&
         !(o.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration |
                         QStyleOptionViewItem::WrapText | QStyleOptionViewItem::Alternate)) &&
         o.backgroundBrush.style() == Qt::NoBrush && o.direction == Qt::LeftToRight;
}

// A text in scripts that run left to right without shaping across
// characters (Latin, Greek, Cyrillic and the like) and without combining
// marks, whose width the characters' own advances tell.
bool simpleScript(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 || u >= 0x0590 || (u >= 0x0300 && u < 0x0370)) return false;
  }
  return true;
}

// The width of a text by its characters' own advances, and how far kerning
// may move it from that.
struct Estimate {
  qreal width;
  qreal slack;
};

Estimate estimate(const QString& text, const QFontMetricsF& metrics) {
  qreal sum = 0;
  for (const QChar c : text) sum += metrics.horizontalAdvance(c);
  return {sum, 2 + text.size() * 0.25};
}

// One line of text in the grid's font, laid out within width.
QTextLine layOut(QTextLayout& layout, const QTextOption& option, qreal width) {
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLineWidth(width);
  layout.endLayout();
  return line;
}

}  // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem o = option;
  initStyleOption(&o, index);
  if (!plainText(o)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  const QWidget* widget = o.widget;
  const QStyle* style = widget ? widget->style() : QApplication::style();
  // The style's own text margin and text colour for an item view cell.
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
  const QRect rect = o.rect.adjusted(margin, 0, -margin, 0);
  const QPalette::ColorGroup group = !(o.state & QStyle::State_Enabled) ? QPalette::Disabled
                                     : !(o.state & QStyle::State_Active) ? QPalette::Inactive
                                                                         : QPalette::Normal;
  const QPen pen(o.palette.color(group, QPalette::Text));
  const Qt::Alignment horizontal =
      QStyle::visualAlignment(o.direction, o.displayAlignment) & Qt::AlignHorizontal_Mask & ~Qt::AlignAbsolute;
  const QFontMetricsF metrics(o.font);
  if (horizontal == Qt::AlignLeft && simpleScript(o.text)) {
    // A text that surely fits, or surely does not, is drawn at its baseline
    // where the layout below would place it, shaped once (twice if elided).
    const Estimate e = estimate(o.text, metrics);
    const bool fits = e.width + e.slack <= rect.width();
    if (fits || e.width - e.slack > rect.width()) {
      const QRect placed = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                               QSize(rect.width(), qCeil(metrics.ascent() + metrics.descent())), rect);
      painter->setPen(pen);
      painter->setFont(o.font);
      painter->drawText(QPointF(placed.left(), placed.top() + metrics.ascent()),
                        fits ? o.text : o.fontMetrics.elidedText(o.text, o.textElideMode, rect.width()));
      return;
    }
  }
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(o.direction);
  textOption.setAlignment(QStyle::visualAlignment(o.direction, o.displayAlignment));
  // Laid out once; only a text that does not fit is elided and laid out again.
  QTextLayout layout(o.text, o.font);
  QTextLine line = layOut(layout, textOption, rect.width());
  if (line.naturalTextWidth() > rect.width()) {
    layout.setText(o.fontMetrics.elidedText(o.text, o.textElideMode, rect.width()));
    line = layOut(layout, textOption, rect.width());
  }
  const QRect placed = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                           QSize(rect.width(), qCeil(line.height())), rect);
  painter->save();
  painter->setPen(pen);
  painter->setClipRect(o.rect, Qt::IntersectClip);
  layout.draw(painter, placed.topLeft());
  painter->restore();
}

}  // namespace deskset
