/*
 * Gathers the whole case from Form1 to Form5 into one list of boxes, lets the user give it a loan
 * number, and stores it as one row of the loan table. composeCase fills the boxes, Text19_Change
 * looks each typed number up, and Command1_Click converts the boxes to field values and writes
 * them. Box order, number columns and table fields share one zero-based index, so they must change
 * together. checkedFree_ carries the result of the typing check over to Save, which repeats the
 * check inside its write before relying on it. After a successful save control passes to Form7.
 */
#include "form6.h"

#include <QLabel>
#include <QPalette>
#include <cmath>
#include <QPushButton>

#include "dialogs.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form4.h"
#include "form5.h"
#include "form7.h"
#include "design.h"
#include "loandesk.h"
#include "numbers.h"
#include "screen.h"

namespace dwellfund {

using deskset::leadingNumber;
using deskset::numberText;

namespace {
// Columns stored as numbers; the rest are text.
constexpr int kNumberColumns[] = {3, 5, 6, 7, 13, 14, 15, 16, 17, 18};
// Text19, the last of the 19 entries in columnBoxes_, so its index is 18; it must also stay in
// kNumberColumns, because Save reads this value back as a double.
constexpr int kLoanNoColumn = 18;

// Takes the zero-based position in columnBoxes_, not the digits in a box's name: column 7 is
// Text9, a number, and column 8 is Text8, a text.
bool isNumberColumn(int column) {
  for (int c : kNumberColumns)
    if (c == column) return true;
  return false;
}

// The label the screen shows beside a box.
QString labelOf(const QWidget* box) {
  // The label is found through its buddy link, so messages use the caption the user sees. A box
  // that no label points to is named by its object name instead.
  for (const QLabel* label : box->parentWidget()->findChildren<QLabel*>())
    if (label->buddy() == box) return label->text();
  return box->objectName();
}

// Sends the text through a double and back, so the review screen shows the number that was
// understood rather than the characters that were typed.
QString parsedText(const QLineEdit* box) { return numberText(leadingNumber(box->text())); }
}  // namespace

Form6::Form6(LoanDesk& desk) : Screen(desk, QStringLiteral("Form6")), desk_(desk) {
  setUpScreen(this);
  setBackColor(0x00C0FFFFu);

  auto box = [this](const char* name) { return deskBox(this, QString::fromLatin1(name)); };
  Text1 = box("Text1");
  Text2 = box("Text2");
  Text3 = box("Text3");
  Text4 = box("Text4");
  Text5 = box("Text5");
  Text6 = box("Text6");
  Text7 = box("Text7");
  Text9 = box("Text9");
  Text8 = box("Text8");
  Text10 = box("Text10");
  Text11 = box("Text11");
  Text12 = box("Text12");
  Text13 = box("Text13");
  Text14 = box("Text14");
  Text15 = box("Text15");
  Text16 = box("Text16");
  Text17 = box("Text17");
  Text18 = box("Text18");
  Text19 = box("Text19");
  Command1 = deskButton(this, QStringLiteral("Command1"), QStringLiteral("&Save"));
  // Text9 stands before Text8 on purpose: the list follows the table, where the loan amount is
  // column 7 and the property address column 8. Sorting it by name would put both values into the
  // wrong fields.
  columnBoxes_ = {Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text9, Text8, Text10,
                  Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19};

  Data1.setObjectName(QStringLiteral("Data1"));
  Data1.setDatabase(desk_.database());
  Data1.setColumns(kLoanColumns);

  ScreenLook look;
  look.title = QStringLiteral("Check the details");
  look.titlePoints = 18;
  look.titleColor = deskset::colorFromCode(0x000000FFu).name();
  look.labelPoints = 8.25;
  look.columns = 2;
  layOutRows(this, look,
               {{QStringLiteral("Name"), Text1},
                {QStringLiteral("Address"), Text2},
                {QStringLiteral("Contact No."), Text3},
                {QStringLiteral("Age"), Text4},
                {QStringLiteral("Employers/Business Details"), Text5},
                {QStringLiteral("Net Salary"), Text6},
                {QStringLiteral("Property Cost"), Text7},
                {QStringLiteral("Loan Req."), Text9},
                {QStringLiteral("Property Address"), Text8},
                {QStringLiteral("Bank Details"), Text10},
                {QStringLiteral("Ref. Details"), Text11},
                {QStringLiteral("Gurantor's Details"), Text12},
                {QStringLiteral("Guarantor's Income Details"), Text13},
                {QStringLiteral("Max. Eligibility"), Text14},
                {QStringLiteral("Repay Term"), Text15},
                {QStringLiteral("E.M.I Factor"), Text16},
                {QStringLiteral("Loan Sanctioned Amount"), Text17},
                {QStringLiteral("Monthly E.M.I"), Text18},
                {QStringLiteral("Enter a Loan Number"), Text19}},
               {Command1});

  // textChanged also fires when code sets the text, so any setText on Text19 would run the
  // database check as well.
  connect(Text19, &QLineEdit::textChanged, this, &Form6::Text19_Change);
  connect(Command1, &QPushButton::clicked, this, &Form6::Command1_Click);
}

// Copies the boxes as they stand at the time of the call and computes no figures, so Form4 and
// Form5 must hold their results beforehand. Changes made on those screens later need another call
// to show here.
void Form6::composeCase() {
  const Form1& a = desk_.form1();
  const Form2& p = desk_.form2();
  const Form3& g = desk_.form3();
  const Form4& e = desk_.form4();
  const Form5& i = desk_.form5();
  Text1->setText(a.Text1->text());
  Text2->setText(a.Text3->text());
  Text3->setText(a.Text11->text());
  Text4->setText(a.Text9->text());
  Text5->setText(a.Text4->text() + QStringLiteral("    ") + a.Text5->text() + QStringLiteral("    ") +
                 a.Text6->text());
  Text6->setText(parsedText(a.Text7));
  Text7->setText(parsedText(p.Text1));
  Text8->setText(p.Text2->text() + QStringLiteral("   Developed By:-   ") + p.Text4->text() +
                 QStringLiteral("  Contact No.:-  ") + p.Text5->text());
  Text9->setText(i.Text1->text());
  Text10->setText(QStringLiteral("Bank  ") + p.Text7->text() + QStringLiteral("  Branch:-   ") + p.Text8->text() +
                  QStringLiteral("  SB/CA - A/C No.:-   ") + p.Text9->text() + QStringLiteral("   Balance:-   ") +
                  p.Text10->text());
  Text11->setText(QStringLiteral("Name:-  ") + p.Text11->text() + QStringLiteral("  Address:-  ") + p.Text12->text() +
                  QStringLiteral("  Contact No.:-  ") + p.Text13->text());
  Text12->setText(QStringLiteral("Name:-  ") + g.Text1->text() + QStringLiteral("  Address:-   ") + g.Text2->text() +
                  QStringLiteral("  Contact No.:-  ") + g.Text6->text());
  Text13->setText(QStringLiteral("Employer's Address:-  ") + g.Text3->text() + QStringLiteral("  Designation:-  ") +
                  g.Text4->text() + QStringLiteral("  Net Salary  ") + g.Text5->text());
  Text14->setText(parsedText(e.Text2));
  Text15->setText(parsedText(e.Text3));
  Text16->setText(parsedText(e.Text6));
  Text17->setText(parsedText(i.Text1));
  Text18->setText(parsedText(i.Text2));
  // Long composed texts are read from their start.
  for (TextBox* b : columnBoxes_) b->setCursorPosition(0);
}

// Runs on every change of the box, so typing 12 looks up 1 and then 12. The early returns for text
// that is no number and for a failed query leave checkedFree_ at its earlier value; Save allows
// for that by comparing it with the number it is about to store.
void Form6::Text19_Change() {
  // Only a number can be looked up; anything else waits for more typing.
  const auto number = deskset::strictNumber(Text19->text());
  if (!number) return;
  int count = 0;
  try {
    Data1.setRecordSource(QStringLiteral("select * from loan where Loan_no = ?"), *number);
    Data1.refresh();
    deskset::RecordSet& rs = Data1.recordset();
    while (!rs.eof()) {
      ++count;
      rs.moveNext();
    }
  } catch (const deskset::DataError& e) {
    desk_.dialogs().messageBox(QStringLiteral("The loan number could not be checked: %1").arg(e.message()),
                               deskset::StyleOkExclamation, QStringLiteral("Duplicate"));
    return;
  }
  if (count != 0) {
    // Forgotten before the message appears, so a number found earlier cannot count as checked
    // while the box holds a taken one.
    checkedFree_.reset();
    refuseDuplicate();
    return;
  }
  checkedFree_ = *number;
  Command1->setFocus();
}

// Shared by the typing check and by Save; the focus returns to the number box because another
// number is the only way on.
void Form6::refuseDuplicate() {
  desk_.dialogs().messageBox(QStringLiteral("Duplicate Loan No."), deskset::StyleOkExclamation,
                             QStringLiteral("Duplicate"));
  Text19->setFocus();
}

// Works in two stages: all boxes are converted first, and only then is the database touched. A
// value that cannot be stored therefore ends the save before a row has been begun.
void Form6::Command1_Click() {
  QVariantList values;
  for (int c = 0; c < columnBoxes_.size(); ++c) {
    const QString text = columnBoxes_[c]->text();
    if (!isNumberColumn(c)) {
      values << text;
      continue;
    }
    const double number = leadingNumber(text);
    if (!std::isfinite(number)) {
      desk_.dialogs().messageBox(QStringLiteral("The case could not be saved: %1 is too large a number.")
                                     .arg(labelOf(columnBoxes_[c])),
                                 deskset::StyleOkExclamation, QStringLiteral("Save"));
      return;
    }
    values << number;
  }
  // Save leans on the loan-number check only when that check passed for the
  // number it stores: then it asks again, in the same transaction as the new
  // row, so another desk cannot have stored that number in between.
  const std::optional<double> relied =
      checkedFree_ && values[kLoanNoColumn].toDouble() == *checkedFree_ ? checkedFree_ : std::nullopt;
  // With 12 found free and 12 in the box, relied is 12 and the first step below queries it again.
  // With 12 found free but 15 in the box, relied is empty and that step passes without a query.
  bool saved = false;
  try {
    saved = Data1.writeStep(
        [&] {
          if (!relied) return true;
          Data1.setRecordSource(QStringLiteral("select * from loan where Loan_no = ?"), *relied);
          Data1.refresh();
          return Data1.recordset().recordCount() == 0;
        },
        [&] {
          // The check above may have narrowed the record source to one loan number, so the whole
          // table is opened again before the row is added.
          Data1.setRecordSource(QStringLiteral("select * from loan"));
          Data1.refresh();
          deskset::RecordSet& rs = Data1.recordset();
          rs.addNew();
          // values was filled in the order of columnBoxes_, so its index is also the field index.
          for (int c = 0; c < values.size(); ++c) rs.setField(c, values[c]);
          rs.update();
          return true;
        });
    Data1.recordset().close();
  } catch (const deskset::DataError& e) {
    // Nothing was stored; the case stays on this screen to be corrected.
    Data1.recordset().cancelUpdate();
    Data1.recordset().close();
    // The captions are passed in column order, the same order as the fields, to go with the
    // refusal text.
    QStringList labels;
    for (TextBox* b : columnBoxes_) labels << labelOf(b);
    desk_.dialogs().messageBox(QStringLiteral("The case could not be saved: %1").arg(e.refusalText(labels)),
                               deskset::StyleOkExclamation, QStringLiteral("Save"));
    return;
  }
  // A false result without an exception means that the first step found the number stored since it
  // was typed. It is handled like a duplicate met while typing.
  if (!saved) {
    checkedFree_.reset();
    refuseDuplicate();
    return;
  }
  checkedFree_.reset();  // that number is taken now
  // The trailing underscore is needed because register is a reserved word in C++. The rows are
  // read again after the change of screen, so the register includes the new case and drops any
  // earlier search.
  Form7& register_ = desk_.form7();
  desk_.go(this, &register_);
  register_.showAllRows();
}

}  // namespace dwellfund
