/*
 * Turns changes of the selection into Click. A change reaches selectionMoved, which drops it while
 * quiet_ is set or no line is selected, holds it in clickPending_ while a mouse press or move is
 * being handled, and otherwise runs the step at once. The release raises the held click, once
 * however many lines a drag crossed.
 */
#include "forms/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "forms/step.h"

namespace deskset::forms {

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ListBox::selectionMoved);
}

int ListBox::listIndex() const {
  const auto rows = selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

QString ListBox::selectedText() const {
  const int row = listIndex();
  return row < 0 ? QString() : item(row)->text();
}

void ListBox::removeItem(int row) {
  if (row < 0 || row >= count()) return;
  quiet_ = true;
  delete takeItem(row);
  // Taking the current line out can make Qt select a neighbour, so the selection is cleared too,
  // still under quiet_.
  selectionModel()->clear();
  quiet_ = false;
}

void ListBox::clearItems() {
  quiet_ = true;
  clear();
  quiet_ = false;
}

void ListBox::selectionMoved() {
  if (quiet_ || listIndex() < 0) return;
  if (inMouse_) {
    clickPending_ = true;
    return;
  }
  runStep(this, [this] { emit Click(); });
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  // Tabbing in puts the focus frame on a line without selecting it; the first
  // arrow press then picks that line rather than the one after it.
  const bool arrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
  if (arrow && listIndex() < 0 && currentItem()) {
    setCurrentItem(currentItem(), QItemSelectionModel::ClearAndSelect);
    return;
  }
  QListWidget::keyPressEvent(event);
}

void ListBox::mousePressEvent(QMouseEvent* event) {
  const int before = listIndex();
  inMouse_ = true;
  QListWidget::mousePressEvent(event);
  inMouse_ = false;
  QListWidgetItem* hit = itemAt(event->position().toPoint());
  if (before >= 0 && hit && row(hit) == before && listIndex() == before) clickPending_ = true;
}

void ListBox::mouseMoveEvent(QMouseEvent* event) {
  inMouse_ = true;
  QListWidget::mouseMoveEvent(event);
  inMouse_ = false;
}

void ListBox::mouseReleaseEvent(QMouseEvent* event) {
  QListWidget::mouseReleaseEvent(event);
  if (!clickPending_) return;
  // Cleared before the step runs, so a release that arrives during the handler does not raise the
  // same click again.
  clickPending_ = false;
  if (listIndex() >= 0) runStep(this, [this] { emit Click(); });
}

}  // namespace deskset::forms
