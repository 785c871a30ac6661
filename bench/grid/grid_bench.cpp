// grid_bench [--rounds N]: a 1920x1080 grid of 19 columns full of text, as
// the loan register shows it, painted by the grid's own cell drawing beside
// the style's item drawing, the anchor. Two tables: every row a text of its
// own, and every row the same texts (a register of copies), which a cache
// of laid-out texts would favour.
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <cstdio>
#include <cstring>
#include <memory>

#include "benchstats.h"
#include "celldelegate.h"

namespace {

constexpr int kColumns = 19;
constexpr int kRows = 60;

// Texts of a loan register's row: names, addresses, figures.
QString cellText(int row, int column, bool distinct) {
  const int n = distinct ? row : 0;
  switch (column % 6) {
    case 0: return QStringLiteral("Applicant number %1 Kumar").arg(1000 + n);
    case 1: return QStringLiteral("%1, Lake View Road, Ward %2, Bangalore 5600%3").arg(n % 97 + 1).arg(n % 13).arg(n % 89);
    case 2: return QString::number(25000 + n * 37);
    case 3: return QStringLiteral("0.%1").arg(725 + n % 200);
    case 4: return QStringLiteral("Flat %1").arg(n % 40);
    default: return QString::number(100000 + n);
  }
}

qint64 paintOnce(QTableView& view, QImage& image) {
  QElapsedTimer t;
  t.start();
  image.fill(Qt::white);
  view.viewport()->render(&image);
  return t.nsecsElapsed();
}

}  // namespace

int main(int argc, char** argv) {
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int rounds = 30;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);

  for (const bool distinct : {true, false}) {
    QStandardItemModel model(kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) model.setData(model.index(r, c), cellText(r, c, distinct));
    std::vector<qint64> ours, style;
    for (int pass = 0; pass < 2; ++pass) {
      std::unique_ptr<QAbstractItemDelegate> delegate;
      if (pass == 0) delegate = std::make_unique<deskset::CellDelegate>();
      else delegate = std::make_unique<QStyledItemDelegate>();
      QTableView view;
      view.setModel(&model);
      view.setItemDelegate(delegate.get());
      view.setWordWrap(false);
      view.horizontalHeader()->setDefaultSectionSize(110);
      view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
      view.resize(1920, 1080);
      QImage image(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
      paintOnce(view, image);  // glyphs into the cache
      std::vector<qint64>& into = pass == 0 ? ours : style;
      for (int r = 0; r < rounds; ++r) into.push_back(paintOnce(view, image));
      view.setItemDelegate(nullptr);
    }
    const double o = bench::msFigures(ours).p50, s = bench::msFigures(style).p50;
    std::printf("grid, %s: a screen painted in %.2f ms; anchor, the style's item drawing: %.2f ms; ratio %.2f; %d rounds\n",
                distinct ? "every row its own texts" : "every row the same texts", o, s, o / s, rounds);
  }
  return 0;
}
