// The grid's own cell drawing looks exactly as the style's: every cell of a
// table painted by both is the same, pixel for pixel, on the first paint and
// on those after, which draw the texts it has seen from their kept glyphs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

#include "celldelegate.h"

namespace {

// The last of `paints` paints of the view.
QImage painted(QAbstractItemDelegate* delegate, QAbstractItemModel& model, bool enabled, int paints = 1) {
  QTableView view;
  view.setModel(&model);
  view.setItemDelegate(delegate);
  view.setWordWrap(false);
  view.horizontalHeader()->setDefaultSectionSize(110);
  view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
  view.resize(600, 420);
  view.setEnabled(enabled);
  view.setCurrentIndex(model.index(1, 1));  // one current, selected cell
  QImage image;
  for (int i = 0; i < paints; ++i) image = view.viewport()->grab().toImage();
  return image;
}

}  // namespace

TEST(CellDelegate, PaintsEveryCellAsTheStyleDoes) {
  const QStringList texts = {
      QStringLiteral("Asha"), QStringLiteral("12500"), QString(), QStringLiteral("0.0725"),
      QStringLiteral("A street address much longer than its column"), QStringLiteral("Flat 4, Lake View"),
      QStringLiteral("नमस्ते"), QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii"), QStringLiteral("WWWWWWWWWWWWWWW"),
      QStringLiteral("   spaced   "), QStringLiteral("Ravi Kumar"), QStringLiteral("-41.5"),
      QStringLiteral("Jose\u0301 Mari\u0301a Mun\u0303oz of Lake View Road")};
  QStandardItemModel model(14, 5);
  for (int r = 0; r < model.rowCount(); ++r)
    for (int c = 0; c < model.columnCount() - 1; ++c)
      model.setData(model.index(r, c), texts[(r * model.columnCount() + c) % texts.size()]);
  // Ever longer texts about the column's width, kerned pairs among them.
  const QString growing = QStringLiteral("AVATAR To Way, Yelp ffi 1111 WAVE Tomorrow");
  for (int r = 0; r < model.rowCount(); ++r) model.setData(model.index(r, 4), growing.left(10 + 2 * r));
  // Roles of their own: a bold cell, a coloured one, a right-aligned one.
  QFont bold = QApplication::font();
  bold.setBold(true);
  model.setData(model.index(2, 2), bold, Qt::FontRole);
  model.setData(model.index(3, 3), QColor(Qt::darkRed), Qt::ForegroundRole);
  model.setData(model.index(4, 1), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
  // More fonts than the drawing keeps apart, some taller than a row.
  for (int r = 5; r < model.rowCount(); ++r) {
    QFont sized = QApplication::font();
    sized.setPointSizeF(5 + r);
    model.setData(model.index(r, 0), sized, Qt::FontRole);
  }

  for (const bool enabled : {true, false}) {
    QStyledItemDelegate style;
    const QImage expected = painted(&style, model, enabled);
    for (const int paints : {1, 3}) {
      deskset::CellDelegate ours;
      const QImage actual = painted(&ours, model, enabled, paints);
      ASSERT_EQ(actual.size(), expected.size());
      EXPECT_TRUE(actual == expected) << (enabled ? "enabled" : "disabled") << ", paint " << paints;
    }
  }
}
