/*
 * Lists the bills read from the bill file and lets the user drop a line from view, append a copy
 * of one to the file, or read the file again. The first display() loads the list through
 * Form_Load; after that only Refresh reads it. Removing changes the model alone and saving changes
 * the file alone, so the two can differ until a refresh.
 */
#include "form5.h"

#include <QLabel>
#include <QListView>
#include <QPushButton>

#include "billfile.h"
#include "billlist.h"
#include "form4.h"
#include "program.h"
#include "forms/controls.h"
#include "screen.h"

namespace menu {

Form5::Form5(MenuProgram& program) : Screen(program, QStringLiteral("Form5")), program_(program) {
  setUpScreen(this, QStringLiteral("Total Transaction"), 6600, 6000);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("Check the total transaction from the list"),
                    {240, 240, 6120, 720});
  Label1->setFont(sansFont(14, true));
  Label1->setAlignment(Qt::AlignCenter);
  List1 = new QListView(client());
  place(List1, QStringLiteral("List1"), {480, 1200, 3480, 4440});
  bills = new BillListModel(List1);
  // The view has no selection model until it is given a model, and listIndex() depends on one.
  List1->setModel(bills);
  List1->setSelectionMode(QAbstractItemView::SingleSelection);
  List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  List1->setUniformItemSizes(true);  // keeps a long list quick to scroll
  const QString captions[] = {QStringLiteral("&Return"), QStringLiteral("Remove &Item"), QStringLiteral("Refr&esh"),
                              QStringLiteral("&Save"), QStringLiteral("&End")};
  const QString tips[] = {QStringLiteral("Back"), QStringLiteral("Delete Item"), QStringLiteral("Refresh data"),
                          QStringLiteral("Save Transaction"), QStringLiteral("End")};
  // Addresses of the members, so the loop can assign them. The four arrays must keep the same
  // order; the tops run from 1200 to 4800 in steps of 900.
  QPushButton** buttons[] = {&Command1, &Command2, &Command3, &Command4, &Command5};
  const char* names[] = {"Command1", "Command2", "Command3", "Command4", "Command5"};
  for (int i = 0; i < 5; ++i)
    *buttons[i] = withTip(addButton(QString::fromLatin1(names[i]), captions[i], {4320, 1200 + i * 900, 1800, 495}), tips[i]);

  connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form5::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &Form5::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &Form5::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &Form5::Command5_Click);
}

void Form5::display() {
  ensureLoaded();
  show();
}

int Form5::listIndex() const {
  const auto rows = List1->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void Form5::loadBillList() {
  if (auto stored = loadBills(program_)) bills->setBills(std::move(*stored));
}

void Form5::Form_Load() { loadBillList(); }

void Form5::Command1_Click() {
  hide();
  // show() rather than showBill(): reading the list left its last record in BillAmount, and a
  // stored 110 would be taxed again to 121.
  program_.form4()->show();
}

void Form5::Command2_Click() {
  const int row = listIndex();
  if (row < 0) return;
  bills->removeLine(row);
  List1->selectionModel()->clear();
  // The file still holds the removed bill and a refresh would bring it back. The next successful
  // save turns the button on again.
  Command3->setEnabled(false);
}

// A list that cannot be read again stays as it was.
void Form5::Command3_Click() { loadBillList(); }

void Form5::Command4_Click() {
  if (appendBill(program_, bills->lineText(listIndex()))) Command3->setEnabled(true);
}

void Form5::Command5_Click() { program_.end(0); }

}  // namespace menu
