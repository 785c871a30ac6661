/*
 * Gives bounds-checked access to a grid whose rows may differ in length, and builds one with
 * numbered labels from bare rows.
 */
#include "chartdata.h"

#include <algorithm>

namespace deskset::chart {

double ChartData::value(int row, int column) const {
  // Each row is checked against its own length: with rows of three and one values, value(1, 2) is
  // 0.
  if (row < 0 || row >= values.size() || column < 0 || column >= values[row].size()) return 0.0;
  return values[row][column];
}

ChartData ChartData::fromRows(const QList<QList<double>>& rows) {
  ChartData data;
  data.values = rows;
  qsizetype columns = 0;
  // Rows of two and three values give the labels C1 to C3.
  for (const auto& row : rows) columns = std::max(columns, row.size());
  for (qsizetype r = 0; r < rows.size(); ++r) data.rowLabels << QStringLiteral("R%1").arg(r + 1);
  for (qsizetype c = 0; c < columns; ++c) data.columnLabels << QStringLiteral("C%1").arg(c + 1);
  return data;
}

}  // namespace deskset::chart
