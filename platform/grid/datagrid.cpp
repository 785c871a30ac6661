/*
 * Presents a data control's record set as a table and keeps the grid's current cell and the set's
 * current row in step. RecordSetModel turns the set's signals into model signals and reads values
 * on request; when the set is about to close it copies the fetched rows and serves those until
 * attach() runs again. Edits pass through setData(), which writes only if the stored row still
 * matches what was shown. DataGrid uses syncing_ to stop the two current rows from chasing each
 * other, and pending_ to skip full layouts for rows that arrive out of sight.
 */
#include "datagrid.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>

#include "celldelegate.h"
#include "numbers.h"

namespace deskset {

namespace {
// A closed set keeps at most this many rows on show; a larger one goes blank.
constexpr int kSnapshotLimit = 10000;

// Display, editing and the snapshot all use this text form, so setData() can compare an editor's
// text with what the cell showed. Null becomes an empty string.
QVariant shown(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
      return numberText(v.toDouble());
    default:
      return v.toString();
  }
}
}  // namespace

RecordSetModel::RecordSetModel(DataControl& data, Dialogs& dialogs, QObject* parent)
    : QAbstractTableModel(parent), data_(&data), dialogs_(dialogs) {
  connect(data_, &DataControl::recordsetChanged, this, [this] {
    // The reset encloses attach() because the new set may have other columns as well as other
    // rows.
    beginResetModel();
    attach();
    endResetModel();
  });
  connect(data_, &QObject::destroyed, this, [this] {
    beginResetModel();
    columns_.clear();
    kept_.clear();
    snapshot_ = true;  // nothing left to read
    endResetModel();
  });
  attach();
}

void RecordSetModel::attach() {
  RecordSet& rs = data_->recordset();
  rs.disconnect(this);  // a refresh refills the same set: connect once
  snapshot_ = false;
  kept_.clear();
  columns_ = rs.fieldNames();
  connect(&rs, &RecordSet::rowRemoved, this, [this](int row) {
    beginRemoveRows({}, row, row);
    endRemoveRows();
  });
  connect(&rs, &RecordSet::rowAppended, this, [this](int row) {
    beginInsertRows({}, row, row);
    endInsertRows();
  });
  // The rest of a large set arrives after the first screen.
  connect(&rs, &RecordSet::rowsAboutToBeFetched, this, [this](int first, int last) {
    beginInsertRows({}, first, last);
  });
  // Closes the insertion opened by rowsAboutToBeFetched. The two signals must come in pairs, with
  // the rows added between them, or the views lose count.
  connect(&rs, &RecordSet::rowsFetched, this, [this] { endInsertRows(); });
  connect(&rs, &RecordSet::rowValuesChanged, this, [this](int row) {
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  });
  // The copy has to be made at this signal, while the values can still be read.
  connect(&rs, &RecordSet::aboutToClose, this, [this] { takeSnapshot(); });
  connect(&rs, &RecordSet::currentChanged, this, [this] { emit currentRowMoved(data_->recordset().currentRow()); });
}

// Copies only rows already fetched, and at most kSnapshotLimit of them: with 12000 fetched, the
// first 10000 stay on show. A value that cannot be read is kept as an empty text, so one bad cell
// does not lose the rest.
void RecordSetModel::takeSnapshot() {
  RecordSet& rs = data_->recordset();
  const int rows = std::min(rs.isOpen() ? rs.fetchedCount() : 0, kSnapshotLimit);
  kept_.resize(rows);
  for (int r = 0; r < rows; ++r) {
    kept_[r].resize(columns_.size());
    for (int c = 0; c < columns_.size(); ++c) {
      try {
        kept_[r][c] = shown(rs.valueAt(r, c));
      } catch (const DataError&) {
        kept_[r][c] = QString();
      }
    }
  }
  // Switched only after kept_ is filled; the reset is needed because the row count may drop at the
  // limit.
  beginResetModel();
  snapshot_ = true;
  endResetModel();
}

int RecordSetModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  if (snapshot_ || !data_) return static_cast<int>(kept_.size());
  const RecordSet& rs = data_->recordset();
  return rs.isOpen() ? rs.fetchedCount() : 0;
}

int RecordSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RecordSetModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  // value() yields an empty result for a row or column outside the copy, so a stale index does no
  // harm here.
  if (snapshot_ || !data_) return kept_.value(index.row()).value(index.column());
  try {
    return shown(data_->recordset().valueAt(index.row(), index.column()));
  } catch (const DataError&) {
    return QString();
  }
}

bool RecordSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || snapshot_ || !allowUpdate_ || !data_) return false;
  RecordSet& rs = data_->recordset();
  if (!rs.isOpen()) return false;
  if (data(index, Qt::EditRole) == value) return true;  // nothing typed: nothing to store
  // What the row showed, to be found again when the write begins: another
  // program may have changed or deleted it since.
  const int row = index.row();
  const qint64 id = rs.rowIdAt(row);
  QVariantList shownRow;
  // Takes the values themselves rather than their display text, since they are compared with
  // storedValues() below.
  for (int c = 0; c < rs.fieldCount(); ++c) shownRow << rs.valueAt(row, c);
  try {
    // The first function checks that the row is unchanged, the second writes the cell. A false
    // result is reported as a row changed or deleted elsewhere, a DataError as a refusal with its
    // own text; both then fall through to the repaint.
    const bool stored = data_->writeStep([&] { return rs.storedValues(id) == shownRow; },
                                         [&] {
                                           rs.setValueAt(row, index.column(), value);
                                           return true;
                                         });
    if (stored) return true;
    dialogs_.messageBox(QStringLiteral("The value cannot be stored in %1: the row has been changed or deleted "
                                       "by another program since it was shown.")
                            .arg(columns_.value(index.column())),
                        StyleOkExclamation);
  } catch (const DataError& e) {
    dialogs_.messageBox(QStringLiteral("The value cannot be stored in %1.\n%2")
                            .arg(columns_.value(index.column()), e.refusalText(columns_)),
                        StyleOkExclamation);
  }
  emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));  // shows what is stored
  return false;
}

Qt::ItemFlags RecordSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && allowUpdate_ && !snapshot_ && data_ && data_->recordset().isOpen()) f |= Qt::ItemIsEditable;
  return f;
}

QVariant RecordSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) return columns_.value(section);
  // An empty text keeps the base class from numbering the rows.
  return QString();
}

DataGrid::DataGrid(DataControl& data, Dialogs& dialogs, QWidget* parent)
    : QTableView(parent), data_(&data), model_(new RecordSetModel(data, dialogs, this)) {
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setWordWrap(false);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setFixedWidth(18);  // a row selector, without numbers
  horizontalHeader()->setDefaultSectionSize(110);
  horizontalHeader()->setHighlightSections(false);
  setAlternatingRowColors(false);

  // Moving in the grid moves the data control's current row.
  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) {
            if (syncing_ || !current.isValid() || model_->showingSnapshot() || !data_) return;
            RecordSet& rs = data_->recordset();
            if (!rs.isOpen() || rs.currentRow() == current.row()) return;
            try {
              // moveTo() can signal currentRowMoved, and followCurrentRow() would then set the
              // current cell while this change is still being handled. The flag is cleared after
              // the catch, so a failed move does not leave it set.
              syncing_ = true;
              rs.moveTo(current.row());
            } catch (const DataError&) {
            }
            syncing_ = false;
          });
  // A reset clears the view's current cell, so it is set again from the record set.
  connect(model_, &QAbstractItemModel::modelReset, this, [this] { followCurrentRow(); });
  // Any other change of the rows lays the screen out afresh; said before
  // the view's own handling, which may lay it out at once.
  const auto relayOut = [this] { pending_ = Pending::More; };
  connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, relayOut);
  connect(model_, &QAbstractItemModel::layoutAboutToBeChanged, this, relayOut);
  connect(model_, &QAbstractItemModel::rowsAboutToBeRemoved, this, relayOut);
  connect(model_, &RecordSetModel::currentRowMoved, this, [this] { followCurrentRow(); });
}

void DataGrid::rowsInserted(const QModelIndex& parent, int first, int last) {
  QTableView::rowsInserted(parent, first, last);
  // The row at the screen's lowest line: none when the rows end above it.
  const int bottom = rowAt(viewport()->height() - 1);
  // With row 19 at the bottom edge, a block starting at 20 or later counts as below; one starting
  // at 19 would push a visible row down and needs a full layout.
  const bool below = !parent.isValid() && bottom >= 0 && first > bottom;
  if (!below) pending_ = Pending::More;
  else if (pending_ == Pending::Nothing) pending_ = Pending::RowsBelowTheScreen;
}

void DataGrid::doItemsLayout() {
  // Cleared before the layout runs, so a change that arrives during it is kept for the next one.
  // Nothing also leads to the full layout, as the view may ask for one for reasons of its own,
  // such as a new font.
  const Pending pending = std::exchange(pending_, Pending::Nothing);
  if (pending == Pending::RowsBelowTheScreen) {
    updateGeometries();
    return;
  }
  QTableView::doItemsLayout();
}

void DataGrid::followCurrentRow() {
  if (syncing_ || !data_) return;
  const RecordSet& rs = data_->recordset();
  const int row = rs.currentRow();
  // Without a current row the grid's own current cell stays where it was.
  if (row < 0 || model_->showingSnapshot()) return;
  syncing_ = true;
  const int column = std::max(0, currentIndex().column());
  // NoUpdate moves the current cell but leaves the selection alone; the column is kept so that
  // only the row follows.
  selectionModel()->setCurrentIndex(model_->index(row, column), QItemSelectionModel::NoUpdate);
  syncing_ = false;
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex to = QTableView::moveCursor(action, modifiers);
  if (action != MoveEnd || !to.isValid() || to.row() != model_->rowCount() - 1) return to;
  // Ctrl+End, or an End that moved to another row: the key means the last row.
  const bool toLastRow = (modifiers & Qt::ControlModifier) || to.row() != currentIndex().row();
  // The first answer knew only the fetched rows. With 200 of 5000 read, Ctrl+End gives row 199;
  // after reading on, the second call gives 4999.
  if (toLastRow && readToTheEnd()) to = QTableView::moveCursor(action, modifiers);
  return to;
}

bool DataGrid::readToTheEnd() {
  if (!data_ || model_->showingSnapshot()) return false;
  const RecordSet& rs = data_->recordset();
  if (!rs.isOpen()) return false;
  const int before = rs.fetchedCount();
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  try {
    rs.recordCount();  // reads every remaining row; the model grows with them
  } catch (const DataError&) {
    // The rows read so far stay; the key goes to the last of them.
  }
  QGuiApplication::restoreOverrideCursor();
  // Compares counts rather than relying on success, so rows read before a DataError still make
  // moveCursor() look again.
  return rs.fetchedCount() > before;
}

}  // namespace deskset
