#pragma once
// The values a chart shows: rows (the categories) by columns (the series),
// each row and column with its label.
#include <QList>
#include <QString>
#include <QStringList>

namespace deskset::chart {

struct ChartData {
  QStringList rowLabels;
  QStringList columnLabels;
  QList<QList<double>> values;  // values[row][column]

  int rowCount() const { return int(rowLabels.size()); }
  int columnCount() const { return int(columnLabels.size()); }
  // A cell the grid does not hold reads as 0.
  double value(int row, int column) const;

  // Rows labelled R1, R2, ... and columns C1, C2, ..., as many as the
  // widest row.
  static ChartData fromRows(const QList<QList<double>>& rows);
};

}  // namespace deskset::chart
