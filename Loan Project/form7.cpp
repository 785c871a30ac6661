/*
 * Shows the stored loans in a grid and offers menu commands to search, delete, report, start a new
 * case or leave. Grid and commands share Data1: a command sets a record source on it and
 * refreshes, and the grid shows the outcome. refreshWith is the common path for this after
 * start-up, while Form_Load does the first read and lets load end the program if it fails. A
 * search therefore stays in the grid until another command replaces the record source.
 */
#include "form7.h"

#include <QAction>
#include <QVBoxLayout>
#include <cmath>

#include "datagrid.h"
#include "dialogs.h"
#include "form1.h"
#include "loandesk.h"
#include "numbers.h"
#include "screen.h"

namespace dwellfund {

namespace {
const QString kAll = QStringLiteral("select * from loan");
// The question mark is filled from the value given to refreshWith, so typed text never becomes
// part of the SQL.
const QString kByLoanNo = QStringLiteral("select * from loan where Loan_no = ?");
const QString kByName = QStringLiteral("select * from loan where Name = ?");
}  // namespace

Form7::Form7(LoanDesk& desk) : Screen(desk, QStringLiteral("Form7")), desk_(desk) {
  setUpScreen(this);
  Data1.setObjectName(QStringLiteral("Data1"));
  Data1.setDatabase(desk_.database());
  Data1.setColumns(kLoanColumns);
  // The grid is handed Data1 itself, which is why the database and columns are set beforehand.
  DBGrid1 = new deskset::DataGrid(Data1, desk_.dialogs(), client());
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  auto* fill = new QVBoxLayout(client());
  fill->setContentsMargins(0, 0, 0, 0);
  fill->addWidget(DBGrid1);

  Details = addMenu(QStringLiteral("Details"), QStringLiteral("&Loan Details"));
  NLoan = addItem(Details, "NLoan", QStringLiteral("&New Loan"), Qt::CTRL | Qt::Key_N, &Form7::NLoan_Click);
  Refresh = addItem(Details, "Refresh", QStringLiteral("&Refresh Data"), Qt::CTRL | Qt::Key_R, &Form7::Refresh_Click);
  Del = addItem(Details, "Del", QStringLiteral("&Delete Rec"), Qt::CTRL | Qt::Key_D, &Form7::Del_Click);
  Report = addItem(Details, "Report", QStringLiteral("Loan Repor&t"), Qt::CTRL | Qt::Key_T, &Form7::Report_Click);
  Exit = addItem(Details, "Exit", QStringLiteral("E&xit"), Qt::CTRL | Qt::Key_X, &Form7::Exit_Click);
  Search = addMenu(QStringLiteral("Search"), QStringLiteral("&Search"));
  Name = addItem(Search, "Name", QStringLiteral("By N&ame"), Qt::CTRL | Qt::Key_A, &Form7::Name_Click);
  No = addItem(Search, "No", QStringLiteral("By L&oan No"), Qt::CTRL | Qt::Key_O, &Form7::No_Click);
}

// The grid reads Data1 until it goes, so it goes first.
Form7::~Form7() { delete DBGrid1; }

// The handler is a pointer to a Form7 method without parameters, so the checked flag that
// triggered carries is dropped by connect.
QAction* Form7::addItem(QMenu* menu, const char* name, const QString& caption, const QKeySequence& key,
                        void (Form7::*handler)()) {
  QAction* a = addMenuItem(menu, QString::fromLatin1(name), caption, key);
  connect(a, &QAction::triggered, this, handler);
  return a;
}

// Without a readable register the program ends with status 1, while the Exit command ends it with
// 0.
void Form7::load() {
  if (!Form_Load()) desk_.endProgram(1);
}

bool Form7::Form_Load() {
  try {
    Data1.setRecordSource(kAll);
    Data1.refresh();
    return true;
  } catch (const deskset::DataError& e) {
    desk_.dialogs().messageBox(deskset::openFailureText(e, QStringLiteral("The loan register"),
                                                        desk_.databaseFile(), QStringLiteral("loan")),
                               deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    return false;
  }
}

void Form7::showAllRows() { refreshWith(kAll); }

// Reports a failure to the user itself and returns false, so callers only have to stop and need no
// message of their own.
bool Form7::refreshWith(const QString& source, const QVariant& value) {
  try {
    Data1.setRecordSource(source, value);
    Data1.refresh();
    return true;
  } catch (const deskset::DataError& e) {
    desk_.dialogs().messageBox(QStringLiteral("The loans could not be read: %1").arg(e.message()),
                               deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    return false;
  }
}

// An empty answer returns nothing and shows no message, whereas text that is not a whole number is
// explained first. The floor test makes the difference: 12.5 floors to 12 and is refused, 12
// equals its floor and passes.
std::optional<double> Form7::askLoanNo(const QString& prompt, const QString& title) {
  const QString text = desk_.dialogs().inputBox(prompt, title);
  if (text.isEmpty()) return std::nullopt;
  const auto number = deskset::strictNumber(text);
  if (!number || *number != std::floor(*number)) {
    desk_.dialogs().messageBox(QStringLiteral("\"%1\" is not a loan number. Please enter a whole number.").arg(text),
                               deskset::StyleOkExclamation, title);
    return std::nullopt;
  }
  return number;
}

void Form7::NLoan_Click() { desk_.go(this, &desk_.form1()); }

void Form7::Refresh_Click() { refreshWith(kAll); }

void Form7::Del_Click() {
  const auto number = askLoanNo(QStringLiteral("Please enter the loan no. to delete"), QStringLiteral("Delete"));
  // The order matters: the table is narrowed to the wanted number before anything is deleted. If
  // that read fails, the method must stop here, or the deletion could meet a row from an earlier
  // record set.
  if (!number || !refreshWith(kByLoanNo, *number)) return;
  deskset::RecordSet& rs = Data1.recordset();
  // Tested before deleting, since an empty result has no current row to delete. The grid then
  // stays on the empty result until the next command reads other rows.
  if (rs.recordCount() == 0) {
    desk_.dialogs().messageBox(
        QStringLiteral("No stored loan has the number %1; nothing was deleted.").arg(deskset::numberText(*number)),
        deskset::StyleOkExclamation, QStringLiteral("Delete"));
    return;
  }
  try {
    rs.deleteCurrent();
    if (rs.eof())
      rs.moveFirst();
    else
      rs.moveNext();
  } catch (const deskset::DataError& e) {
    desk_.dialogs().messageBox(QStringLiteral("The loan could not be deleted: %1").arg(e.message()),
                               deskset::StyleOkExclamation, QStringLiteral("Delete"));
  }
}

void Form7::Report_Click() {
  hide();
  desk_.showReport();
}

void Form7::Exit_Click() { desk_.endProgram(0); }

// The answer is compared for equality with the whole stored name, so part of a name does not find
// the longer one.
void Form7::Name_Click() {
  const QString name = desk_.dialogs().inputBox(QStringLiteral("Enter your name"), QStringLiteral("Name"));
  refreshWith(kByName, name);
}

void Form7::No_Click() {
  const auto number = askLoanNo(QStringLiteral("Enter your loan no"), QStringLiteral("Loan No"));
  // When the prompt gave no number, the grid keeps the rows it was showing.
  if (number) refreshWith(kByLoanNo, *number);
}

}  // namespace dwellfund
