#pragma once
// The lines of the transaction list: stored bills as whole-number text,
// made on demand so a file of a million bills lists at once.
#include <QAbstractListModel>
#include <QtGlobal>
#include <vector>

namespace menu {

class BillListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  void setBills(std::vector<qint16> bills);
  void clear() { setBills({}); }
  void removeLine(int row);
  // The text of a line; empty text for no line.
  QString lineText(int row) const;

 private:
  std::vector<qint16> bills_;
};

}  // namespace menu
