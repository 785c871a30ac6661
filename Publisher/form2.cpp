/*
 * Runs the book-stock window: a grid over the table publisher, with menus to search, delete, sell,
 * reprint and write off. Everything goes through the one Data1, whose record source each action
 * replaces, so the grid follows the latest lookup. Plain queries pass through open(), which ends
 * the program when they fail. Deletions and stock changes look the row up by code inside a write
 * step, and on a data error show a message and load the whole table again.
 */
#include "form2.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "form3.h"
#include "forms/controls.h"
#include "house.h"
#include "look.h"
#include "numbers.h"

namespace publisher {

using namespace deskset;

namespace {

// Column positions of table publisher.
enum Column { kCode = 0, kQtyPrinted = 5, kPrice = 6, kQtySold = 7, kQtyInStock = 8, kSaleValue = 9 };

// A count as the steps compute with it; an empty cell counts as none.
double count(const RecordSet& rs, int column) { return rs.field(column).toDouble(); }

}  // namespace

// What sets the sale, the reprint and the write-off apart; the frame is one.
struct Form2::StockStep {
  QString prompt;
  QString promptTitle;
  // When set, a quantity above the stock is refused; one equal to it passes, so the last copies
  // can go.
  bool stockCheck;
  // Changes the fields of a row already in edit; changeStock() calls edit() before it and update()
  // after it. As a plain function pointer it takes lambdas without captures.
  void (*apply)(RecordSet& rs, double q);
  QString errorMessage;
};

// Builds the controls without running a query; Form_Load() does the first one.
Form2::Form2(PublishingHouse& house)
    : Screen(house, QStringLiteral("Form2")), house_(house), dialogs_(house.dialogs()) {
  setCaption(kCaption);
  resize(twips(7875), twips(5640));

  // Must exist before the grid, which is built on a reference to it.
  Data1 = new DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->setDatabase(house_.database());
  Data1->setColumns(kPublisherColumns);

  QWidget* central = client();
  DBGrid1 = new DataGrid(*Data1, dialogs_, central);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setAllowUpdate(true);
  Command1 = addButton(QStringLiteral("Command1"), QStringLiteral("&Refresh"), {});
  Command2 = addButton(QStringLiteral("Command2"), QStringLiteral("&End"), {});
  for (QPushButton* b : {Command1, Command2}) b->setFixedSize(twips(1215), twips(495));

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 0, twips(240), 0);
  buttons->addStretch();
  buttons->addWidget(Command1);
  buttons->addWidget(Command2);
  auto* layout = new QVBoxLayout(central);
  layout->setContentsMargins(0, 0, 0, twips(240));
  layout->addWidget(DBGrid1, 1);
  layout->addSpacing(twips(240));
  layout->addLayout(buttons);
  // Tab goes from the grid to Refresh and then End. The pairs must be set in this order to form
  // one chain.
  setTabOrder(DBGrid1, Command1);
  setTabOrder(Command1, Command2);

  Format = addMenu(QStringLiteral("Format"), QStringLiteral("&Format "));
  NRecord = addMenuItem(Format, QStringLiteral("NRecord"), QStringLiteral("&New Record"), Qt::CTRL | Qt::Key_N);
  Delete = addMenuItem(Format, QStringLiteral("Delete"), QStringLiteral("&Del Record"), Qt::CTRL | Qt::Key_D);
  Refresh = addMenuItem(Format, QStringLiteral("Refresh"), QStringLiteral("Refresh"), Qt::CTRL | Qt::Key_R);
  Sell = addMenu(QStringLiteral("Sell"), QStringLiteral("&Sell "));
  Sell_book = addMenuItem(Sell, QStringLiteral("Sell_book"), QStringLiteral("Se&ll book"), Qt::CTRL | Qt::Key_S);
  Search = addMenu(QStringLiteral("Search"), QStringLiteral("S&earch"));
  Code = addMenuItem(Search, QStringLiteral("Code"), QStringLiteral("&By Code"), Qt::CTRL | Qt::Key_C);
  Name = addMenuItem(Search, QStringLiteral("Name"), QStringLiteral("B&y Name"), Qt::CTRL | Qt::Key_A);
  Book = addMenuItem(Search, QStringLiteral("Book"), QStringLiteral("By &Book"), Qt::CTRL | Qt::Key_O);
  Stock = addMenu(QStringLiteral("Stock"), QStringLiteral("Stock"));
  Update = addMenuItem(Stock, QStringLiteral("Update"), QStringLiteral("&Updation"), Qt::CTRL | Qt::Key_U);
  Stockdel = addMenuItem(Stock, QStringLiteral("Stockdel"), QStringLiteral("D&eletion"), Qt::CTRL | Qt::Key_E);

  // Connected last, once the buttons and actions exist. The Refresh button and the Refresh menu
  // item lead to the same reload.
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2_Click);
  connect(NRecord, &QAction::triggered, this, &Form2::NRecord_Click);
  connect(Delete, &QAction::triggered, this, &Form2::Delete_Click);
  connect(Refresh, &QAction::triggered, this, &Form2::Refresh_Click);
  connect(Sell_book, &QAction::triggered, this, &Form2::Sell_book_Click);
  connect(Code, &QAction::triggered, this, &Form2::Code_Click);
  connect(Name, &QAction::triggered, this, &Form2::Name_Click);
  connect(Book, &QAction::triggered, this, &Form2::Book_Click);
  connect(Update, &QAction::triggered, this, &Form2::Update_Click);
  connect(Stockdel, &QAction::triggered, this, &Form2::Stockdel_Click);
}

// Runs a query and reports whether it worked. A failure here is final: the message is shown and
// the program ends with code 1. The value is bound to the ? of the statement.
bool Form2::open(const QString& source, const QVariant& value) {
  try {
    Data1->setRecordSource(source, value);
    Data1->refresh();
    return true;
  } catch (const DataError& e) {
    dialogs_.messageBox(openFailureText(e, QStringLiteral("The book-stock desk"), Data1->database().name,
                                        QStringLiteral("publisher")),
                        StyleOkExclamation, kCaption);
    house_.end(1);
    return false;
  }
}

// Can ignore the result, since open() has already reported a failure and ended the program.
void Form2::reload(const QString& source) { open(source); }

// Does not go through open(): a DataError has to reach the caller, which reports it and carries
// on, and must be able to break off the write step it is called in.
void Form2::codeLookUp(const QString& code) {
  Data1->setRecordSource(QStringLiteral("select * from publisher where code = ?"), code);
  Data1->refresh();
}

void Form2::Form_Load() { reload(); }

void Form2::Command1_Click() { reload(); }

void Form2::Refresh_Click() { reload(); }

void Form2::Command2_Click() { house_.end(0); }

// The column name is put into the statement's text, because a placeholder can stand for a value
// but not for a column. It must therefore stay a fixed name from the callers; the typed text is
// bound. "code" gives "select * from publisher where code = ?".
void Form2::search(const QString& prompt, const QString& title, const QString& column) {
  const QString typed = dialogs_.inputBox(prompt, title);
  open(QStringLiteral("select * from publisher where %1 = ?").arg(column), typed);
}

void Form2::Code_Click() {
  search(QStringLiteral("Enter the code number"), QStringLiteral("Code"), QStringLiteral("code"));
}

void Form2::Name_Click() {
  search(QStringLiteral("Enter the Author Name"), QStringLiteral("Name"), QStringLiteral("Author_name"));
}

void Form2::Book_Click() {
  search(QStringLiteral("Enter the book name"), QStringLiteral("Book Name"), QStringLiteral("book_name"));
}

void Form2::Delete_Click() {
  try {
    const QString code = dialogs_.inputBox(QStringLiteral("Enter the code to delete the record"),
                                           QStringLiteral("Delete"));
    // Found and deleted in one go: the row found is the row removed.
    Data1->writeStep([&] {
      codeLookUp(code);
      Data1->recordset().deleteCurrent();
      return true;
    });
    // Goes back from the single code to the whole table; otherwise the grid's source would still
    // be the deleted row's code.
    Data1->recordset().close();
    Data1->setRecordSource(QStringLiteral("select * from publisher"));
    Data1->refresh();
  } catch (const DataError& e) {
    dialogs_.messageBox(withReason(QStringLiteral("Error Occurred!"), e), StyleOkInformation,
                        QStringLiteral("Error"));
    // The second attempt goes through open(), so if the database itself has failed the program
    // ends here.
    reload();
  }
}

void Form2::NRecord_Click() {
  hide();
  house_.form3()->show();
}

// The common course of sale, reprint and write-off: ask for the code, look it up, ask for the
// quantity, then check and write. The steps differ just in what StockStep holds.
void Form2::changeStock(const StockStep& step) {
  try {
    const QString code = dialogs_.inputBox(QStringLiteral("Enter the code number"), QStringLiteral("Code"));
    // Looks the row up before the quantity is asked for, so a data error ends the step without a
    // second question.
    codeLookUp(code);
    const QString quantity = dialogs_.inputBox(step.prompt, step.promptTitle);
    const double q = leadingNumber(quantity);
    // The row is read again, checked and written in one transaction: a sale
    // at another desk cannot sell the same last copies in between.
    const bool stored = Data1->writeStep(
        [&] {
          codeLookUp(code);
          RecordSet& rs = Data1->recordset();
          rs.edit();
          // False refuses the change and makes stored false. With 10 in stock, 10 passes and 11 is
          // refused. The row is already in edit at this point, which is why the refusal below has
          // to reload.
          return !(step.stockCheck && q > count(rs, kQtyInStock));
        },
        [&] {
          RecordSet& rs = Data1->recordset();
          step.apply(rs, q);
          rs.update();
          return true;
        });
    if (!stored) {
      dialogs_.messageBox(QStringLiteral("Sorry! Check your Stock"), StyleOkExclamation, QStringLiteral("Sorry"));
      reload();  // drops the pending edit
      return;
    }
    Data1->recordset().close();
  } catch (const DataError& e) {
    dialogs_.messageBox(withReason(step.errorMessage, e), StyleOkInformation, QStringLiteral("Error"));
    reload();
  }
}

void Form2::Sell_book_Click() {
  // With price 20, 5 sold and 10 in stock, selling 3 gives 8 sold, 7 in stock and a sale value of
  // 20 * 8 = 160. The value is worked out anew from the total sold, so the sold count must be set
  // first.
  static const StockStep sale{
      QStringLiteral("Enter the sell qty"), QStringLiteral("Sell"), true,
      [](RecordSet& rs, double q) {
        rs.setField(kQtySold, count(rs, kQtySold) + q);
        rs.setField(kQtyInStock, count(rs, kQtyInStock) - q);
        // From the count just set in the edited row.
        rs.setField(kSaleValue, count(rs, kPrice) * count(rs, kQtySold));
      },
      QStringLiteral("Error Occurred!")};
  changeStock(sale);
}

void Form2::Update_Click() {
  // Needs no stock check because it only adds. With 100 printed and 40 in stock, 25 more give 125
  // and 65; the sold count and sale value stay.
  static const StockStep reprint{
      QStringLiteral("Enter the qty"), QStringLiteral("Update"), false,
      [](RecordSet& rs, double q) {
        rs.setField(kQtyPrinted, count(rs, kQtyPrinted) + q);
        rs.setField(kQtyInStock, count(rs, kQtyInStock) + q);
      },
      QStringLiteral("Error Occurred while updation!")};
  changeStock(reprint);
}

void Form2::Stockdel_Click() {
  // Takes copies out of both counts: 15 from 100 printed and 40 in stock leave 85 and 25. The
  // check looks at the stock, not at the printed count.
  static const StockStep writeOff{
      QStringLiteral("Enter the qty"), QString(), true,
      [](RecordSet& rs, double q) {
        rs.setField(kQtyPrinted, count(rs, kQtyPrinted) - q);
        rs.setField(kQtyInStock, count(rs, kQtyInStock) - q);
      },
      QStringLiteral("Error Occurred while deletion!")};
  changeStock(writeOff);
}

}  // namespace publisher
