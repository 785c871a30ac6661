/*
 * Lays out an entry form in code and turns each click on Command1 into one new row of table
 * course. The click handler looks up the database path, points Data1 at it, opens the set, copies
 * the inputs into fields 0 to 9 with both passwords hashed, and writes the row. Data errors and
 * hashing errors end the same way: the set is closed and reportFailure shows a box. Success
 * enables Command2, which leads to the next page.
 */
#include "application.h"

#include <cstdio>

#include "dataenvironment1.h"
#include "numbers.h"
#include "password.h"
#include "paths.h"
#include "settings.h"

namespace studyportal {

using deskset::DataError;
using deskset::RecordSet;
using deskset::pages::Font;

namespace {

// The fonts below are built from this string, and objects in one source file are initialised from
// top to bottom, so it has to stay above them.
const QString kSans = QStringLiteral("MS Sans Serif");
const Font kLabelFont{kSans, 9.75, true};
const Font kBoxFont{kSans, 8, false};

// Hashing can fail only for want of memory.
struct HashError : std::runtime_error {
  // This text reaches the applicant, since Command1_Click passes what() to reportFailure.
  HashError() : std::runtime_error("There is not enough memory to protect the passwords just now.") {}
};

// An empty result from hashPassword means failure. Throwing stops the submit before update(), so
// an empty string is never stored in place of a hash.
QString passwordHash(const QString& typed) {
  const QString hash = deskset::hashPassword(typed);
  if (hash.isEmpty()) throw HashError();
  return hash;
}

}  // namespace

Application::Application(deskset::Dialogs& dialogs)
    : Document(dialogs, QStringLiteral("Application"), 7965, 8415) {
  Data1.setObjectName(QStringLiteral("Data1"));
  Label11 = addLabel(QStringLiteral("Label11"), QStringLiteral("Application Form"), {1800, 0, 4215, 615},
                     {kSans, 18, true});
  Label11->setCentred(true);
  Label12 = addLabel(QStringLiteral("Label12"), QStringLiteral("Please fill the Form in block letters."),
                     {1680, 840, 4335, 375}, {kSans, 12, true});
  // Label1 to Label10 follow the column order 0 to 9, and failureText passes their captions on as
  // field names. Changing a caption therefore changes the wording of a refusal too.
  Label1 = addLabel(QStringLiteral("Label1"), QStringLiteral("First Name"), {0, 1440, 1575, 495}, kLabelFont);
  Label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Last Name"), {0, 2040, 1575, 495}, kLabelFont);
  Label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Age"), {0, 2640, 1575, 495}, kLabelFont);
  Label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Address"), {0, 3240, 1575, 495}, kLabelFont);
  Label5 = addLabel(QStringLiteral("Label5"), QStringLiteral("Pin"), {0, 3840, 1575, 495}, kLabelFont);
  Label6 = addLabel(QStringLiteral("Label6"), QStringLiteral("Qualification"), {0, 4440, 1575, 495}, kLabelFont);
  Label7 = addLabel(QStringLiteral("Label7"), QStringLiteral("Working Experience"), {0, 5160, 1575, 495}, kLabelFont);
  Label8 = addLabel(QStringLiteral("Label8"), QStringLiteral("Password"), {0, 5760, 1575, 495}, kLabelFont);
  Label9 = addLabel(QStringLiteral("Label9"), QStringLiteral("Confirm Password"), {0, 6240, 1575, 495}, kLabelFont);
  Label10 = addLabel(QStringLiteral("Label10"), QStringLiteral("E-Mail"), {0, 6840, 1575, 495}, kLabelFont);

  Text1 = addTextBox(QStringLiteral("Text1"), {1680, 1440, 3015, 495}, 0, kBoxFont);
  Text2 = addTextBox(QStringLiteral("Text2"), {1680, 2040, 2295, 495}, 1, kBoxFont);
  Text3 = addTextBox(QStringLiteral("Text3"), {1680, 2640, 1215, 495}, 2, kBoxFont);
  Text4 = addTextBox(QStringLiteral("Text4"), {1680, 3240, 4695, 495}, 3, kBoxFont);
  Text5 = addTextBox(QStringLiteral("Text5"), {1680, 3840, 1215, 495}, 4, kBoxFont);
  Combo1 = addComboBox(QStringLiteral("Combo1"),
                       {QStringLiteral("HS"), QStringLiteral("BSC"), QStringLiteral("MSC"), QStringLiteral("BCOM"),
                        QStringLiteral("MCOM"), QStringLiteral("BED"), QStringLiteral("PHD")},
                       QString(24, u'='), {1920, 4440, 2415, 315}, 11, kBoxFont);
  Text7 = addTextBox(QStringLiteral("Text7"), {1680, 5040, 3135, 495}, 5, kBoxFont);
  Text8 = addTextBox(QStringLiteral("Text8"), {1680, 5640, 1215, 495}, 7, kBoxFont);
  Text8->setPasswordChar(u'*');
  Text9 = addTextBox(QStringLiteral("Text9"), {1680, 6240, 1215, 495}, 8, kBoxFont);
  Text9->setPasswordChar(u'*');
  Text10 = addTextBox(QStringLiteral("Text10"), {1680, 6840, 1215, 495}, 9, kBoxFont);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Submit Data"), {3360, 6840, 1215, 495}, 6, kBoxFont);
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("&End"), {4560, 6840, 1335, 495}, 10, kBoxFont);
  // Stays off until a row has been stored. Nothing turns it off again, so it remains usable even
  // if a later submit fails.
  Command2->setEnabled(false);
  // The control is kept hidden; Command1_Click drives the Data1 member directly.
  addDataControl(QStringLiteral("Data1"), QStringLiteral("Data1"), {840, 7800, 1215, 345}, &Data1)->setVisible(false);

  connect(Command1, &Element::clicked, this, &Application::Command1_Click);
  connect(Command2, &Element::clicked, this, &Application::Command2_Click);
}

// Called on every submit, so a changed setting takes effect at the next click without reloading
// the form.
QString Application::databasePath() const {
  return deskset::resolvePath(deskset::setting(kSettingsProgram, kDatabaseSetting).toString());
}

// The promise about the typed text holds because Command1_Click never clears an input. Code that
// empties the form would have to run only after the write has succeeded.
void Application::reportFailure(const QString& why) {
  dialogs().messageBox(QStringLiteral("Your application was not stored; what you typed is still in the form.\n\n") + why,
                       deskset::StyleOkExclamation, QStringLiteral("Application"));
}

// A refusal is told with the form's name for the box; where the database is
// and what it said go to standard error, not to the applicant's browser.
QString Application::failureText(const DataError& e, const QString& database) const {
  std::fprintf(stderr, "Application: course database %s: %s\n", qPrintable(database), e.what());
  std::fflush(stderr);
  // Only a refusal tied to a column can name a field: column 2, for example, is Age. A negative
  // column gets a general sentence. Busy and ReadOnly show their own message, and other kinds get
  // a fixed text, leaving the detail in the line printed above.
  switch (e.kind()) {
    case DataError::Refused:
      if (e.column() >= 0)
        return e.refusalText({Label1->text(), Label2->text(), Label3->text(), Label4->text(), Label5->text(),
                              Label6->text(), Label7->text(), Label8->text(), Label9->text(), Label10->text()});
      return QStringLiteral("The course table refused one of the values.");
    case DataError::Busy:
    case DataError::ReadOnly:
      return e.message();
    default:
      return QStringLiteral("The course database cannot be used just now. Please try again later.");
  }
}

// The order matters: location, columns and record source are set before refresh(), and the
// recordset is fetched after it.
void Application::Command1_Click() {
  const QString database = databasePath();
  Data1.setDatabase(deskset::DatabaseLocation::sqliteFile(database));
  Data1.setColumns(DataEnvironment1::courseColumns());
  // Declared outside the try so that the handlers can close it. It is still null if setting the
  // source or refreshing throws, hence their check before close().
  RecordSet* rs = nullptr;
  try {
    Data1.setRecordSource(QStringLiteral("select * from course"));
    Data1.refresh();
    rs = &Data1.recordset();
    rs->addNew();
    rs->setField(0, Text1->text());
    rs->setField(1, Text2->text());
    // Age is converted to a number, while the pin in field 4 is stored as typed text.
    rs->setField(2, deskset::leadingNumber(Text3->text()));
    rs->setField(3, Text4->text());
    rs->setField(4, Text5->text());
    rs->setField(5, Combo1->text());
    rs->setField(6, Text7->text());
    // A HashError leaves here after addNew() but before update(), so no row has been written when
    // the handler closes the set.
    rs->setField(7, passwordHash(Text8->text()));
    rs->setField(8, passwordHash(Text9->text()));
    // In Qt a null and an empty QString compare equal, so this is a test for an empty box.
    if (Text10->text() != QString()) {
      rs->setField(9, Text10->text());
    } else {
      dialogs().messageBox(QStringLiteral("Please enter your e-mail address"), deskset::StyleOkExclamation,
                           QStringLiteral("E-mail"));
      Text10->setFocus();
    }
    // Through the one write step: a database another writer holds is waited
    // for, and told as busy when the wait runs out.
    Data1.writeStep([&] {
      rs->update();
      return true;
    });
  } catch (const DataError& e) {
    if (rs) rs->close();
    reportFailure(failureText(e, database));
    return;
  } catch (const HashError& e) {
    if (rs) rs->close();
    reportFailure(QString::fromStdString(e.what()));
    return;
  }
  // Both handlers return, so this point is reached only when nothing above threw.
  rs->close();
  Command2->setEnabled(true);
}

void Application::Command2_Click() { navigate(QStringLiteral("Thanks.vbd")); }

}  // namespace studyportal
