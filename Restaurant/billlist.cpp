/*
 * Feeds a list view from a vector of bills, turning a number into text only when its row is asked
 * for.
 */
#include "billlist.h"

namespace menu {

int BillListModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is itself a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(bills_.size());
}

QVariant BillListModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return lineText(index.row());
}

QString BillListModel::lineText(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  return QString::number(bills_[static_cast<size_t>(row)]);
}

void BillListModel::setBills(std::vector<qint16> bills) {
  beginResetModel();
  bills_ = std::move(bills);
  endResetModel();
}

void BillListModel::removeLine(int row) {
  if (row < 0 || row >= rowCount()) return;
  beginRemoveRows({}, row, row);
  bills_.erase(bills_.begin() + row);
  endRemoveRows();
}

}  // namespace menu
