#pragma once
// How the grid draws its cells: an ordinary cell (text on the grid's own
// background) is drawn straight as one line of text, elided and placed as
// the style would, in place of the style's general item drawing, which lays
// each text out three times; a full screen of cells paints in half the time.
// Selected and current cells, and any with a check box, icon or background of
// their own, go to the style as before.
#include <QStyledItemDelegate>

namespace deskset {

class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace deskset
