#pragma once
// A grid bound to a data control: one column per table column, headed by its
// name, over the rows of the control's current record set. Rows are read on
// demand, so a large table opens at once. Edited cells are written back to
// their row; a value the column cannot take is refused with a message.
#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>
#include <QVector>

#include "datacontrol.h"
#include "dialogs.h"

namespace deskset {

class RecordSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  RecordSetModel(DataControl& data, Dialogs& dialogs, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  void setAllowUpdate(bool allow) { allowUpdate_ = allow; }
  bool allowUpdate() const { return allowUpdate_; }
  // True while the record set is closed and the grid shows what it last read.
  bool showingSnapshot() const { return snapshot_; }

 signals:
  // The record set's current row moved (-1: no current row).
  void currentRowMoved(int row);

 private:
  void attach();
  void takeSnapshot();

  QPointer<DataControl> data_;  // a screen may drop its data control before its grid
  Dialogs& dialogs_;
  bool allowUpdate_ = true;
  bool snapshot_ = false;
  QStringList columns_;
  QVector<QVector<QVariant>> kept_;
};

class DataGrid : public QTableView {
  Q_OBJECT
 public:
  DataGrid(DataControl& data, Dialogs& dialogs, QWidget* parent = nullptr);

  void setAllowUpdate(bool allow) { model_->setAllowUpdate(allow); }
  RecordSetModel* recordSetModel() const { return model_; }

 protected:
  // An End key that goes to the last row goes to the last stored row, also
  // while the rest of a large set is still being read.
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  // Rows that arrive below a full screen move the scroll bar only: the rest
  // of a large set comes in many blocks, and each would draw the whole
  // screen again for nothing.
  void rowsInserted(const QModelIndex& parent, int first, int last) override;
  void doItemsLayout() override;

 private:
  // What has changed since the grid last laid its rows out.
  enum class Pending { Nothing, RowsBelowTheScreen, More };
  void followCurrentRow();
  // Reads the rest of the set now; false when there was nothing more to read.
  bool readToTheEnd();

  QPointer<DataControl> data_;
  RecordSetModel* model_;
  bool syncing_ = false;
  Pending pending_ = Pending::Nothing;
};

}  // namespace deskset
