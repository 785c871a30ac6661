/*
 * Builds the ticket status page and answers its two buttons. load() tells Data1 which database to
 * use and has to run before the first look-up. A look-up turns the typed number into a query,
 * counts the rows found and copies the first one into the name and status boxes. An unknown number
 * and a DataError each end in a message box and three empty text boxes.
 */
#include "status.h"

#include "numbers.h"
#include "records.h"
#include "paths.h"
#include "settings.h"

namespace railway {

using deskset::DataError;
using deskset::RecordSet;
using deskset::pages::Font;

namespace {
constexpr quint32 kHighlightText = 0x8000000Eu;
constexpr quint32 kCaptionText = 0x80000009u;
const Font kLabelFont{QStringLiteral("MS Sans Serif"), 13.5, false};
}  // namespace

// Lays out the elements and connects the buttons; the database is left to load(), so a page can be
// constructed before its setting is in place.
Status::Status(deskset::Dialogs& dialogs) : Document(dialogs, QStringLiteral("Status"), 9705, 7155) {
  setBackColor(kHighlightText);
  setForeColor(kHighlightText);
  Data1.setObjectName(QStringLiteral("Data1"));
  Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Ticket Status"), {3480, 240, 3495, 615},
                    {QStringLiteral("Times New Roman"), 27.75, false});
  Label4->setBackColor(kHighlightText);
  Label5 = addLabel(QStringLiteral("Label5"), QStringLiteral("Enter your PNR No and then click on Get Status."),
                    {120, 1560, 6255, 255}, {QStringLiteral("MS Sans Serif"), 12, true});
  Label5->setBackColor(kCaptionText);
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("PNR NO"), {360, 2280, 1815, 495}, kLabelFont);
  Label1->setBackColor(kHighlightText);
  Text1 = addTextBox(QStringLiteral("Text1"), {2400, 2280, 2175, 495}, 0);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("Get Status"), {4800, 2280, 1215, 495}, 8);
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("Clear Data"), {6000, 2280, 1215, 495}, 10);
  Line1 = addLine(QStringLiteral("Line1"), {0, 3120, 9720, 3120}, 2);
  Label6 = addLabel(QStringLiteral("Label6"), QStringLiteral("Status Details"), {3000, 3480, 3975, 495},
                    {QStringLiteral("MS Sans Serif"), 18, false});
  Label6->setBackColor(kCaptionText);
  Label6->setCentred(true);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Passenger Name"), {360, 4440, 2655, 495}, kLabelFont);
  Label2->setBackColor(kHighlightText);
  Text2 = addTextBox(QStringLiteral("Text2"), {3120, 4440, 3015, 495}, 1);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Status"), {360, 5040, 2175, 495}, kLabelFont);
  Label3->setBackColor(kHighlightText);
  Text3 = addTextBox(QStringLiteral("Text3"), {3120, 5040, 3015, 495}, 2);

  connect(Command1, &Element::clicked, this, &Status::Command1_Click);
  connect(Command2, &Element::clicked, this, &Status::Command2_Click);
}

void Status::load() {
  // The setting is read on each load, so a path changed earlier takes effect here.
  Data1.setDatabase(deskset::DatabaseLocation::sqliteFile(deskset::resolvePath(
      deskset::setting(kSettingsProgram, kDatabaseSetting).toString())));
}

void Status::emptyBoxes() {
  Text1->setText({});
  Text2->setText({});
  Text3->setText({});
}

void Status::Command1_Click() {
  try {
    const auto number = deskset::strictNumber(Text1->text());
    // Text that gives no number goes straight to the handler below, before any query is made.
    if (!number) throw DataError(QStringLiteral("Type mismatch"));
    // The number is bound to the placeholder, not pasted into the SQL. The source has to be set
    // before refresh(), which fetches the rows.
    Data1.setRecordSource(QStringLiteral("select * from PNR where PNR_NO = ?"), *number);
    Data1.refresh();
    RecordSet& rs = Data1.recordset();
    const int count = countRows(rs);
    if (count != 0) {
      // countRows leaves the set after its last row, so it must go back before a field can be
      // read. If several rows share the number, the first is shown.
      rs.moveFirst();
      Element* boxes[] = {Text2, Text3};
      // Column 0 is passed over; column 1 goes to boxes[0], which is Text2, and column 2 to Text3.
      // A row of 100, "Name 0", "Status 0" shows its last two values.
      for (int column = 1; column <= 2; ++column) {
        const QVariant value = rs.field(column);
        // A null status is found when the name is already in Text2; the handler's emptyBoxes()
        // takes that half-filled result away again.
        if (value.isNull()) throw DataError(QStringLiteral("Invalid use of Null"));
        boxes[column - 1]->setText(value.toString());
      }
    } else {
      dialogs().messageBox(QStringLiteral("Invalid PNR NO! Check Again"), deskset::StyleOkExclamation,
                           QStringLiteral("Invalid"));
      // This clears the typed number too, so the user has to enter it anew.
      emptyBoxes();
    }
    rs.close();
  } catch (const DataError&) {
    // The user sees this one text whatever the cause; the message carried by the exception is not
    // shown.
    dialogs().messageBox(QStringLiteral("Error Encountered"), deskset::StyleOkExclamation, QStringLiteral("Error"));
    emptyBoxes();
  }
}

void Status::Command2_Click() { emptyBoxes(); }

}  // namespace railway
