#include "celldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStaticText>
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

// So many texts of a grid are kept laid out, a few screens' worth.
constexpr qsizetype kShownLimit = 5000;
constexpr size_t kFontLimit = 8;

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

qreal CellDelegate::FontFacts::advance(QChar c) {
  const char16_t u = c.unicode();
  if (u >= advances.size()) return metrics.horizontalAdvance(c);
  if (advances[u] < 0) advances[u] = metrics.horizontalAdvance(c);
  return advances[u];
}

CellDelegate::FontFacts& CellDelegate::factsOf(const QFont& font, int* index) const {
  for (size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].font == font) {
      *index = int(i);
      return fonts_[i];
    }
  }
  if (fonts_.size() >= kFontLimit) {
    // Keys name fonts by their place here.
    fonts_.clear();
    shown_.clear();
  }
  const QFontMetricsF metrics(font);
  FontFacts facts{font, metrics, metrics.ascent(), metrics.descent(), {}};
  facts.advances.fill(-1);
  fonts_.push_back(std::move(facts));
  *index = int(fonts_.size() - 1);
  return fonts_.back();
}

CellDelegate::Estimate CellDelegate::FontFacts::estimate(const QString& text) {
  qreal sum = 0;
  for (const QChar c : text) sum += advance(c);
  return {sum, 2 + text.size() * 0.25};
}

QString CellDelegate::FontFacts::elided(const QStyleOptionViewItem& o, int width) {
  if (o.textElideMode != Qt::ElideRight) return o.fontMetrics.elidedText(o.text, o.textElideMode, width);
  // The cut comes where the text's first characters fill the width: those
  // and two more are shaped, not the whole of a long text. What a character
  // kerns with beyond them cannot move the cut.
  qreal sum = 0;
  for (qsizetype n = 0; n < o.text.size(); ++n) {
    sum += advance(o.text[n]);
    if (sum - (2 + (n + 1) * 0.25) > width) {
      if (n + 3 < o.text.size()) return o.fontMetrics.elidedText(o.text.left(n + 3), Qt::ElideRight, width);
      break;
    }
  }
  return o.fontMetrics.elidedText(o.text, Qt::ElideRight, width);
}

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
  int font = 0;
  FontFacts* facts = horizontal == Qt::AlignLeft && simpleScript(o.text) ? &factsOf(o.font, &font) : nullptr;
  // A line taller than its cell is cut to the cell, as the layout below is.
  if (facts && qCeil(facts->ascent + facts->descent) <= o.rect.height()) {
    // A text that surely fits, or surely does not, is drawn at its baseline
    // where the layout below would place it.
    const Key key{o.text, rect.width(), font, int(o.textElideMode)};
    auto known = shown_.find(key);
    if (known == shown_.end()) {
      const Estimate e = facts->estimate(o.text);
      const bool fits = e.width + e.slack <= rect.width();
      if (fits || e.width - e.slack > rect.width()) {
        if (shown_.size() >= kShownLimit) shown_.clear();
        known = shown_.insert(key, Shown{fits ? o.text : facts->elided(o, rect.width()), false, false, {}});
      }
    }
    if (known != shown_.end()) {
      const QRect placed = QStyle::alignedRect(o.direction, o.displayAlignment & Qt::AlignVertical_Mask,
                                               QSize(rect.width(), qCeil(facts->ascent + facts->descent)), rect);
      if (painter->pen() != pen) painter->setPen(pen);
      if (painter->font() != o.font) painter->setFont(o.font);
      Shown& s = *known;
      if (!s.prepared) {
        // Seen once: shaped as it is drawn. Seen again: laid out for good.
        if (!s.seen) {
          s.seen = true;
          painter->drawText(QPointF(placed.left(), placed.top() + facts->ascent), s.text);
          return;
        }
        s.glyphs.setText(s.text);
        s.glyphs.setTextFormat(Qt::PlainText);
        s.glyphs.prepare(painter->transform(), painter->font());
        s.prepared = true;
      }
      painter->drawStaticText(QPointF(placed.left(), placed.top()), s.glyphs);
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
