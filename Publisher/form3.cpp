/*
 * Takes one new title from seven text boxes and inserts it as a row of table publisher. Leaving
 * the code box looks the code up and keeps a code that no row has in checkedFree_. Add Details
 * converts the date and the two numbers, then repeats the look-up and writes the row through
 * Data1's writeStep. A refusal either reports a duplicate code, names one box and moves the focus
 * there, or shows a general error when no box is at fault. Return hides this screen and has the
 * register read the table again.
 */
#include "form3.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <utility>

#include "form2.h"
#include "forms/controls.h"
#include "house.h"
#include "look.h"
#include "numbers.h"

namespace publisher {

using namespace deskset;

namespace {

// Used for reading a typed date, for the sample in the message and for the stored text, so
// pub_date has one form whatever the locale.
const QString kIsoDate = QStringLiteral("yyyy-MM-dd");

// Which box fills each column of table publisher (copies fill two).
constexpr int kBoxOfColumn[] = {0, 1, 2, 3, 4, 5, 6, -1, 5, -1};

}  // namespace

// Tries yyyy-MM-dd, then the locale's short date with a four-digit year, then the short date as
// the locale writes it. The four-digit forms come first so that a typed century is kept. Empty or
// unreadable text gives nullopt.
std::optional<QDate> publicationDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  const QLocale locale;
  const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
  QString fullYear = shortFormat;
  // Turns a short format such as M/d/yy into M/d/yyyy. The test is needed because replacing yy
  // inside yyyy would double it.
  if (!fullYear.contains(QStringLiteral("yyyy"))) fullYear.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));

  for (const QString& format : {kIsoDate, fullYear}) {
    const QDate d = locale.toDate(t, format);
    if (d.isValid()) return d;
  }
  // Qt places a two-digit year in the 1900s, so 05 arrives here as 1905 and is moved to 2005
  // below, while 98 stays 1998.
  QDate d = locale.toDate(t, shortFormat);
  if (!d.isValid()) return std::nullopt;
  // A two-digit year: 30..99 are the 1900s, 00..29 the 2000s.
  if (!shortFormat.contains(QStringLiteral("yyyy")) && d.year() < 1930) d = d.addYears(100);
  return d;
}

Form3::Form3(PublishingHouse& house)
    : Screen(house, QStringLiteral("Form3")), house_(house), dialogs_(house.dialogs()) {
  setCaption(kCaption);
  resize(twips(7965), twips(6090));

  Data1 = new DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->setDatabase(house_.database());
  Data1->setColumns(kPublisherColumns);

  // The members are held by reference, so the loop below sets Label1 to Label7 and Text1 to Text7
  // themselves. The row order also fixes the indexes in labels_ and boxes_, on which kBoxOfColumn
  // depends.
  const struct {
    QLabel*& label;
    QLineEdit*& box;
    const char* number;
    const char* caption;
    int width;
  } rows[] = {
      {Label1, Text1, "1", "Code", 1215},
      {Label2, Text2, "2", "Author Name", 2775},
      {Label3, Text3, "3", "Address", 3735},
      {Label4, Text4, "4", "Book Name", 3735},
      {Label5, Text5, "5", "Dt. of Publication", 1815},
      {Label6, Text6, "6", "Qty Printed", 1815},
      {Label7, Text7, "7", "Price", 1815},
  };
  auto* fields = new QGridLayout;
  fields->setHorizontalSpacing(twips(360));
  fields->setVerticalSpacing(twips(180));
  int i = 0;
  for (const auto& row : rows) {
    row.label = addLabel(QStringLiteral("Label") + QLatin1String(row.number), QString::fromLatin1(row.caption), {});
    row.label->setWordWrap(false);
    row.label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row.label->setFont(sansFont(9.75, true));
    row.box = addTextBox(QStringLiteral("Text") + QLatin1String(row.number), {}, row.label);
    row.box->setFixedWidth(twips(row.width));
    fields->addWidget(row.label, i, 0);
    fields->addWidget(row.box, i, 1, Qt::AlignLeft);
    labels_[i] = row.label;
    boxes_[i] = row.box;
    ++i;
  }
  fields->setColumnStretch(2, 1);

  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Add Details"), {});
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("&Return"), {});
  for (QPushButton* b : {Command1, Command2}) b->setFixedSize(twips(1455), twips(495));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addSpacing(twips(240));
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(client());
  layout->setContentsMargins(twips(480), twips(480), twips(480), twips(360));
  layout->addLayout(fields);
  layout->addStretch();
  layout->addLayout(buttons);

  for (std::size_t k = 0; k + 1 < boxes_.size(); ++k) setTabOrder(boxes_[k], boxes_[k + 1]);
  setTabOrder(Text7, Command1);
  setTabOrder(Command1, Command2);
  Text1->setFocus();

  // A press whose move the duplicate check refuses never reaches its button.
  connect(static_cast<forms::TextBox*>(Text1), &forms::TextBox::lostFocus, this, &Form3::Text1_LostFocus);
  connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);
}

void Form3::Text1_LostFocus() {
  // The message box and the focus moves below may make Text1 lose the focus again; a nested call
  // returns here instead of starting a second look-up on Data1.
  if (checking_) return;
  checking_ = true;
  try {
    Data1->setRecordSource(QStringLiteral("select * from publisher where code = ?"), Text1->text());
    Data1->refresh();
    RecordSet& rs = Data1->recordset();
    qint64 rows = 0;
    while (!rs.eof()) {
      ++rows;
      rs.moveNext();
    }
    if (rows != 0) {
      // Forgets a code found free earlier, so that the add cannot lean on an outdated answer.
      checkedFree_.reset();
      refuseDuplicate();
    } else {
      checkedFree_ = Text1->text();
      Text2->setFocus();
    }
  } catch (const DataError&) {
    dialogs_.messageBox(QStringLiteral("Error Occurred!"), StyleOkInformation, QStringLiteral("Error"));
  }
  checking_ = false;
}

// Shared by the check on leaving the code box and by an add whose repeated look-up finds the code
// taken.
void Form3::refuseDuplicate() {
  dialogs_.messageBox(QStringLiteral("Duplicate"), StyleOkExclamation, QStringLiteral("Duplicate"));
  Text1->setText(QStringLiteral(" "));
  Text1->setFocus();
}

// The box must be one of boxes_: its position there picks the label that the message quotes, and a
// box not found would give an index past the end of labels_.
void Form3::refuseBox(QLineEdit* box, const QString& message) {
  Data1->recordset().close();  // drops the row that was started
  const int i = static_cast<int>(std::find(boxes_.begin(), boxes_.end(), box) - boxes_.begin());
  dialogs_.messageBox(QStringLiteral("%1: %2\nThe title has not been added.").arg(labels_[i]->text(), message),
                      StyleOkExclamation, kCaption);
  box->setFocus();
}

// Maps the refused column back to the box that filled it. Column 8, qty_in_stock, leads to box 5,
// which is Text6; column 7, qty_sold, has no box and gets the general message, as does an error of
// another kind.
void Form3::refuseStored(const DataError& error) {
  // The table names each refusal after its column: "code_size", "price_range".
  const int column = error.kind() == DataError::Refused ? error.column() : -1;
  const int box = column >= 0 && column < 10 ? kBoxOfColumn[column] : -1;
  if (box < 0) {
    Data1->recordset().close();
    dialogs_.messageBox(withReason(QStringLiteral("Error Occurred!"), error), StyleOkInformation,
                        QStringLiteral("Error"));
    return;
  }
  refuseBox(boxes_[box], error.problem() == DataError::TooLong
                             ? QStringLiteral("the text is longer than the table allows.")
                             : QStringLiteral("the table cannot hold this value."));
}

void Form3::Command1_Click() {
  const QString wholeNumber = QStringLiteral("type a number from -32768 to 32767.");
  // The boxes are converted first, in the step's order; nothing is read or
  // written until all of them are good.
  const auto published = publicationDate(Text5->text());
  if (!published) {
    const QDate sample(2001, 5, 12);
    return refuseBox(Text5, QStringLiteral("type a date such as %1 or %2.")
                                .arg(QLocale().toString(sample, QLocale::ShortFormat), sample.toString(kIsoDate)));
  }
  const auto printed = strictInt16(Text6->text());
  if (!printed) return refuseBox(Text6, wholeNumber);
  const auto price = strictInt16(Text7->text());
  if (!price) return refuseBox(Text7, wholeNumber);
  // Text6 supplies both qty_printed and qty_in_stock, since a new title starts with all its copies
  // in stock.
  const auto inStock = strictInt16(Text6->text());
  if (!inStock) return refuseBox(Text6, wholeNumber);
  const QString code = Text1->text();
  // The add leans on the code check when that check passed for this code:
  // it asks again in the same transaction, so another desk cannot have
  // added the code in between.
  const bool relied = checkedFree_ == code;
  bool added = false;
  try {
    // The first function repeats the look-up and may refuse; the second writes the row. A refusal
    // leaves added false, which is reported as a duplicate further down.
    added = Data1->writeStep(
        [&] {
          Data1->setRecordSource(QStringLiteral("select * from publisher where code = ?"), code);
          Data1->refresh();
          return !relied || Data1->recordset().recordCount() == 0;
        },
        [&] {
          RecordSet& rs = Data1->recordset();
          rs.addNew();
          rs.setField(0, code);
          rs.setField(1, Text2->text());
          rs.setField(2, Text3->text());
          rs.setField(3, Text4->text());
          rs.setField(4, published->toString(kIsoDate));
          rs.setField(5, *printed);
          rs.setField(6, *price);
          rs.setField(7, qint16(0));
          rs.setField(8, *inStock);
          // Reads back price and qty_sold, so both must be set before this line. With nothing sold
          // yet, a price of 120 gives 120 x 0 = 0.
          rs.setField(9, rs.field(6).toDouble() * rs.field(7).toDouble());
          rs.update();
          return true;
        });
    Data1->recordset().close();
  } catch (const DataError& e) {
    refuseStored(e);
    return;
  }
  // The code is now in the table, whether this add stored it or another desk did, so it no longer
  // counts as free.
  checkedFree_.reset();
  if (!added) return refuseDuplicate();
  for (QLineEdit* box : boxes_) box->clear();
}

// The register keeps its old rows while hidden, so it is reloaded to bring in the titles added
// here.
void Form3::Command2_Click() {
  hide();
  house_.form2()->show();
  house_.form2()->reload(QStringLiteral("select * from publisher"));
}

}  // namespace publisher
