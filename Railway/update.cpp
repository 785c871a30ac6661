/*
 * Shows the rows of the table PNR one at a time in three text boxes and lets the user browse,
 * search, add, change and delete them. Queries go through Data1, whose source switches between the
 * whole table and a look-up by number. The position in that record set and the row in the boxes
 * are kept apart: shownRow_ and shownValues_ remember the shown row by id and content, and Update
 * goes by them wherever the set stands. Update_Initialize has to run first, as it sets the
 * database. Writes run inside Data1.writeStep, and a DataError ends in a message box.
 */
#include "update.h"

#include "numbers.h"
#include "records.h"
#include "paths.h"
#include "settings.h"

namespace railway {

using deskset::DataError;
using deskset::RecordSet;
using deskset::pages::Font;

namespace {

const QString kWholeTable = QStringLiteral("select * from PNR");
// lookUp() fills the ? with the number as a value, so it never becomes part of the query text.
const QString kLookUpSource = QStringLiteral("select * from PNR where PNR_NO = ?");

const Font kLabelFont{QStringLiteral("MS Sans Serif"), 13.5, false};

// Buttons stand 1200 apart and are 1215 wide, in rows 480 apart and 495 high, so neighbours
// overlap by 15.
QRect button(int left, int top) { return {left, top, 1215, 495}; }

// Moves within the open set; a move past either end, or on a closed or empty
// set, leaves it where it was and reports false.
bool moveWithin(RecordSet& rs, void (RecordSet::*move)()) {
  if (!rs.isOpen() || rs.recordCount() == 0) return false;
  const int before = rs.currentRow();
  try {
    (rs.*move)();
  } catch (const DataError&) {
    return false;
  }
  // A move past the end need not throw; the set may then stand on no row, with a negative
  // currentRow(). From row 2 of three rows, moveNext is undone by moveTo(2) and the caller gets
  // false.
  if (rs.currentRow() >= 0) return true;
  if (before >= 0) rs.moveTo(before);
  return false;
}

}  // namespace

Update::Update(deskset::Dialogs& dialogs) : Document(dialogs, QStringLiteral("Update"), 8595, 7110) {
  Data1.setObjectName(QStringLiteral("Data1"));
  Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Record Updation"), {2760, 480, 4935, 615},
                    {QStringLiteral("Times New Roman"), 27.75, true});
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("PNR NO"), {480, 1440, 1455, 495}, kLabelFont);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Passenger Name"), {480, 2040, 2295, 495}, kLabelFont);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Status"), {480, 2640, 1575, 495}, kLabelFont);
  Text1 = addTextBox(QStringLiteral("Text1"), {2760, 1440, 1575, 495}, 0);
  Text2 = addTextBox(QStringLiteral("Text2"), {2760, 2040, 2655, 495}, 1);
  Text3 = addTextBox(QStringLiteral("Text3"), {2760, 2640, 2655, 495}, 2);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Add"), button(1680, 3480), 3);
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Delete"), button(2880, 3480), 4);
  Command3 = addButton(QStringLiteral("Command3"), QStringLiteral("First"), button(4080, 3480), 5);
  Command4 = addButton(QStringLiteral("Command4"), QStringLiteral("Next"), button(5280, 3480), 6);
  Command9 = addButton(QStringLiteral("Command9"), QStringLiteral("Clear"), button(6480, 3480), 11);
  Command5 = addButton(QStringLiteral("Command5"), QStringLiteral("Last"), button(1680, 3960), 7);
  Command6 = addButton(QStringLiteral("Command6"), QStringLiteral("Previous"), button(2880, 3960), 8);
  Command7 = addButton(QStringLiteral("Command7"), QStringLiteral("Update"), button(4080, 3960), 9);
  Command8 = addButton(QStringLiteral("Command8"), QStringLiteral("Refresh"), button(5280, 3960), 10);
  Command10 = addButton(QStringLiteral("Command10"), QStringLiteral("Search"), button(6480, 3960), 12);
  // The control works on the page's own Data1, so its arrows and the page's buttons move one and
  // the same record set.
  addDataControl(QStringLiteral("Data1"), QStringLiteral("Data1"), {3480, 5160, 1935, 495}, &Data1);

  connect(Command1, &Element::clicked, this, &Update::Command1_Click);
  connect(Command2, &Element::clicked, this, &Update::Command2_Click);
  connect(Command3, &Element::clicked, this, &Update::Command3_Click);
  connect(Command4, &Element::clicked, this, &Update::Command4_Click);
  connect(Command5, &Element::clicked, this, &Update::Command5_Click);
  connect(Command6, &Element::clicked, this, &Update::Command6_Click);
  connect(Command7, &Element::clicked, this, &Update::Command7_Click);
  connect(Command8, &Element::clicked, this, &Update::Command8_Click);
  connect(Command9, &Element::clicked, this, &Update::Command9_Click);
  connect(Command10, &Element::clicked, this, &Update::Command10_Click);
}

// Reading anew puts the set on the first row and opens it again after Add or Update closed it.
void Update::wholeTable() {
  Data1.setRecordSource(kWholeTable);
  Data1.refresh();
}

// Leaves the set on the first match, or empty when there is none. The set then covers the matches
// alone until wholeTable() is called.
void Update::lookUp(double number) {
  Data1.setRecordSource(kLookUpSource, number);
  Data1.refresh();
}

void Update::reportFailure(const DataError& e) {
  dialogs().messageBox(e.message(), deskset::StyleOkExclamation, QStringLiteral("Error"));
}

void Update::emptyBoxes() {
  Text1->setText({});
  Text2->setText({});
  Text3->setText({});
  // -1 means that no stored row is shown; Update refuses until showRecord() has noted one.
  shownRow_ = -1;
}

// Fills the boxes from the current row. A Null name or status shows as empty
// text, except where the caller counts it as a failure.
void Update::showRecord(bool nullIsError) {
  RecordSet& rs = Data1.recordset();
  // With no current row this throws before any box changes, so the boxes
  // still show the row they showed.
  const QVariant number = rs.field(0);
  // Forgotten before the first box changes: if a Null stops the loop, the boxes hold parts of two
  // rows, and Update must not write that mixture to either.
  shownRow_ = -1;
  Text1->setText(number.isNull() ? QString() : deskset::numberText(number.toDouble()));
  Element* boxes[] = {Text2, Text3};
  for (int column = 1; column <= 2; ++column) {
    const QVariant value = rs.field(column);
    if (value.isNull() && nullIsError) throw DataError(QStringLiteral("Invalid use of Null"));
    boxes[column - 1]->setText(value.isNull() ? QString() : value.toString());
  }
  noteShownRow(rs);
}

// Keeps the stored values and not the text of the boxes: a Null shows as empty text, but Update
// has to compare with the Null itself.
void Update::noteShownRow(const RecordSet& rs) {
  shownRow_ = rs.currentRowId();
  shownValues_ = {rs.field(0), rs.field(1), rs.field(2)};
}

// The page start and First stand on the first row; an empty table shows
// empty boxes.
void Update::showFirstOrNothing() {
  wholeTable();
  RecordSet& rs = Data1.recordset();
  if (rs.recordCount() == 0) {
    emptyBoxes();
    return;
  }
  rs.moveFirst();
  showRecord();
}

void Update::Update_Initialize() {
  Data1.setColumns({QStringLiteral("PNR_NO"), QStringLiteral("PASSENGER_NAME"), QStringLiteral("TICKET_STATUS")});
  Data1.setDatabase(deskset::DatabaseLocation::sqliteFile(deskset::resolvePath(
      deskset::setting(kSettingsProgram, kDatabaseSetting).toString())));
  // A failure to open or read ends in one message, and the page stays open with First and Previous
  // disabled.
  try {
    showFirstOrNothing();
  } catch (const DataError& e) {
    reportFailure(e);
  }
  Command3->setEnabled(false);
  Command6->setEnabled(false);
}

void Update::Command3_Click() {
  try {
    // Reads the table again instead of moving within the set, so First also works when the set is
    // closed or holds a look-up. The buttons change only once this has succeeded.
    showFirstOrNothing();
    Command3->setEnabled(false);
    Command6->setEnabled(false);
    Command4->setEnabled(true);
    Command5->setEnabled(true);
  } catch (const DataError& e) {
    reportFailure(e);
  }
}

void Update::Command4_Click() {
  RecordSet& rs = Data1.recordset();
  try {
    if (!moveWithin(rs, &RecordSet::moveNext)) return;
    showRecord();
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    // absolutePosition() counts from 0: with three rows, position 2 is the last one.
    if (rs.recordCount() - 1 == rs.absolutePosition()) {
      Command4->setEnabled(false);
      Command5->setEnabled(false);
    }
  } catch (const DataError& e) {
    reportFailure(e);
  }
}

void Update::Command5_Click() {
  RecordSet& rs = Data1.recordset();
  try {
    if (!moveWithin(rs, &RecordSet::moveLast)) return;
    showRecord();
    Command3->setEnabled(true);
    Command6->setEnabled(true);
    // Set without looking at the count, so a table of one row also ends up with First and Previous
    // enabled.
    Command4->setEnabled(false);
    Command5->setEnabled(false);
  } catch (const DataError& e) {
    reportFailure(e);
  }
}

void Update::Command6_Click() {
  RecordSet& rs = Data1.recordset();
  try {
    if (!moveWithin(rs, &RecordSet::movePrevious)) return;
    showRecord();
    Command4->setEnabled(true);
    Command5->setEnabled(true);
    if (rs.absolutePosition() == 0) {
      Command3->setEnabled(false);
      Command6->setEnabled(false);
    }
  } catch (const DataError& e) {
    reportFailure(e);
  }
}

void Update::Command8_Click() {
  try {
    // The boxes and buttons are kept, so the next move starts from the first row of the set and
    // not from the row shown.
    wholeTable();
  } catch (const DataError& e) {
    reportFailure(e);
  }
}

void Update::Command9_Click() { emptyBoxes(); }

// The table's refusals, said with the page's labels.
QString Update::refusal(const DataError& e) {
  // The names stand in column order, for fields 0, 1 and 2.
  return e.refusalText({QStringLiteral("The PNR NO"), QStringLiteral("The Passenger Name"), QStringLiteral("The Status")});
}

void Update::Command1_Click() {
  const auto number = deskset::strictNumber(Text1->text());
  if (!number) {
    dialogs().messageBox(QStringLiteral("Enter the PNR No as a number."), deskset::StyleOkExclamation,
                         QStringLiteral("Add"));
    return;
  }
  try {
    // The duplicate check and the new row are one transaction: another tab
    // adding the same number waits and then finds it.
    const bool added = Data1.writeStep(
        [&] {
          // The check turns Data1 to the look-up, so the write step has to turn it back to the
          // whole table before it adds the row.
          lookUp(*number);
          return countRows(Data1.recordset()) == 0;
        },
        [&] {
          wholeTable();
          RecordSet& rs = Data1.recordset();
          rs.addNew();
          rs.setField(0, *number);
          rs.setField(1, Text2->text());
          rs.setField(2, Text3->text());
          rs.update();
          return true;
        });
    if (!added) {
      dialogs().messageBox(QStringLiteral("Duplicate PNR NO"), deskset::StyleOkExclamation,
                           QStringLiteral("Duplicate"));
      Text1->setText({});
      // The emptied number no longer belongs to the row. If the row were still remembered, Update
      // would store the empty box as 0.
      shownRow_ = -1;
      return;
    }
    Data1.recordset().close();
    emptyBoxes();
  } catch (const DataError& e) {
    // Drops a new row left unfinished. The boxes and shownRow_ stay as they were, for a corrected
    // try.
    Data1.recordset().cancelUpdate();
    dialogs().messageBox(QStringLiteral("The record could not be added: ") + refusal(e),
                         deskset::StyleOkExclamation, QStringLiteral("Add"));
  }
}

void Update::Command10_Click() {
  const QString answer = dialogs().inputBox(QStringLiteral("Enter the PNR No"), QStringLiteral("Search"));
  try {
    const auto number = deskset::strictNumber(answer);
    if (!number) throw DataError(QStringLiteral("Type mismatch"));
    lookUp(*number);
    // Without a match this throws before a box changes; on a Null name or status it throws after
    // the number was written.
    showRecord(true);
    // Gives the moves all rows again, starting from the first one and not from the row found.
    wholeTable();
  } catch (const DataError&) {
    dialogs().messageBox(QStringLiteral("Error encountered"), deskset::StyleOkInformation, QStringLiteral("Error"));
  }
}

void Update::Command2_Click() {
  const QString answer = dialogs().inputBox(QStringLiteral("Enter the PNR No"), QStringLiteral("DELETE"));
  try {
    const auto number = deskset::strictNumber(answer);
    if (!number) throw DataError(QStringLiteral("Type mismatch"));
    // Found and deleted in one go: the row found is the row removed.
    Data1.writeStep([&] {
      lookUp(*number);
      RecordSet& rs = Data1.recordset();
      // With several matches the first one goes. With none there is no current row, so this throws
      // and nothing is removed.
      rs.deleteCurrent();
      return true;
    });
    RecordSet& rs = Data1.recordset();
    // Just the set moves on. The boxes and shownRow_ still stand for a deleted row that was shown,
    // so a later Update looks for its id, does not find it and refuses.
    if (rs.eof())
      rs.moveFirst();
    else
      rs.moveNext();
  } catch (const DataError& e) {
    dialogs().messageBox(deskset::withReason(QStringLiteral("Error encountered"), e), deskset::StyleOkInformation,
                         QStringLiteral("Error"));
  }
}

void Update::Command7_Click() {
  if (shownRow_ < 0) {
    dialogs().messageBox(QStringLiteral("No stored record is shown, so nothing was updated."),
                         deskset::StyleOkExclamation, QStringLiteral("Update"));
    return;
  }
  QVariantList written;
  try {
    // Read anew, as the set may be closed, moved or left on a look-up.
    wholeTable();
    RecordSet& rs = Data1.recordset();
    int row = -1;
    // The row is found by id, since its place differs between sets: Search notes it from a
    // look-up, where it stands at 0.
    for (int i = 0; i < rs.recordCount() && row < 0; ++i)
      if (rs.rowIdAt(i) == shownRow_) row = i;
    bool stored = false;
    if (row >= 0) {
      rs.moveTo(row);
      // The row is checked and written in one statement, so another tab's
      // Update cannot come between: it waits, then finds the row changed. A
      // deleted row's id may be given to a row added later: the row must
      // still hold what the boxes were filled with.
      stored = Data1.writeStep([&] {
        // What the row holds once written; nothing after the commit reads it
        // again, so nothing there can fail.
        written = {deskset::leadingNumber(Text1->text()), Text2->text(), Text3->text()};
        rs.edit();
        for (int c = 0; c < written.size(); ++c) rs.setField(c, written[c]);
        return rs.updateIfHolds(shownValues_);
      });
    }
    Data1.recordset().close();
    if (!stored) {
      // The row is given up, so another press is refused at the top until a row is shown again.
      // The typed text stays.
      shownRow_ = -1;
      dialogs().messageBox(
          QStringLiteral("The record shown has been changed or removed since, so nothing was updated."),
          deskset::StyleOkExclamation, QStringLiteral("Update"));
      return;
    }
    shownValues_ = written;  // a second Update of the same row goes on from what was written
  } catch (const DataError& e) {
    // shownRow_ is kept here, so after a busy database or a refused value Update can be pressed
    // again.
    Data1.recordset().cancelUpdate();
    dialogs().messageBox(QStringLiteral("The record could not be updated: ") + refusal(e),
                         deskset::StyleOkExclamation, QStringLiteral("Update"));
  }
}

}  // namespace railway
