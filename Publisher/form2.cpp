#include "form2.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "form3.h"
#include "look.h"
#include "numbers.h"

namespace deskset::publisher {

namespace {

// Column positions of table publisher.
enum Column { kCode = 0, kQtyPrinted = 5, kPrice = 6, kQtySold = 7, kQtyInStock = 8, kSaleValue = 9 };

// A count as the steps compute with it; an empty cell counts as none.
double count(const RecordSet& rs, int column) { return rs.field(column).toDouble(); }

QAction* addItem(QMenu* menu, const char* name, const QString& caption, Qt::Key key) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(QString::fromLatin1(name));
  action->setShortcut(QKeySequence(Qt::CTRL | key));
  return action;
}

QMenu* addMenu(QMenuBar* bar, const char* name, const QString& caption) {
  QMenu* menu = bar->addMenu(caption);
  menu->setObjectName(QString::fromLatin1(name));
  return menu;
}

}  // namespace

// What sets the sale, the reprint and the write-off apart; the frame is one.
struct Form2::StockStep {
  QString prompt;
  QString promptTitle;
  bool stockCheck;
  void (*apply)(RecordSet& rs, double q);
  QString errorMessage;
};

Form2::Form2(Dialogs& dialogs, const DatabaseLocation& database, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
  setObjectName(QStringLiteral("Form2"));
  setWindowTitle(kCaption);
  resize(twips(7875), twips(5640));

  Data1 = new DataControl(this);
  Data1->setObjectName(QStringLiteral("Data1"));
  Data1->setDatabase(database);

  auto* central = new QWidget(this);
  DBGrid1 = new DataGrid(*Data1, dialogs_, central);
  DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
  DBGrid1->setAllowUpdate(true);
  Command1 = new QPushButton(QStringLiteral("&Refresh"), central);
  Command1->setObjectName(QStringLiteral("Command1"));
  Command2 = new QPushButton(QStringLiteral("&End"), central);
  Command2->setObjectName(QStringLiteral("Command2"));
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
  setCentralWidget(central);
  setTabOrder(DBGrid1, Command1);
  setTabOrder(Command1, Command2);

  QMenuBar* bar = menuBar();
  Format = addMenu(bar, "Format", QStringLiteral("&Format "));
  NRecord = addItem(Format, "NRecord", QStringLiteral("&New Record"), Qt::Key_N);
  Delete = addItem(Format, "Delete", QStringLiteral("&Del Record"), Qt::Key_D);
  Refresh = addItem(Format, "Refresh", QStringLiteral("Refresh"), Qt::Key_R);
  Sell = addMenu(bar, "Sell", QStringLiteral("&Sell "));
  Sell_book = addItem(Sell, "Sell_book", QStringLiteral("Se&ll book"), Qt::Key_S);
  Search = addMenu(bar, "Search", QStringLiteral("S&earch"));
  Code = addItem(Search, "Code", QStringLiteral("&By Code"), Qt::Key_C);
  Name = addItem(Search, "Name", QStringLiteral("B&y Name"), Qt::Key_A);
  Book = addItem(Search, "Book", QStringLiteral("By &Book"), Qt::Key_O);
  Stock = addMenu(bar, "Stock", QStringLiteral("Stock"));
  Update = addItem(Stock, "Update", QStringLiteral("&Updation"), Qt::Key_U);
  Stockdel = addItem(Stock, "Stockdel", QStringLiteral("D&eletion"), Qt::Key_E);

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

void Form2::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (loaded_) return;
  loaded_ = true;
  Form_Load();
}

void Form2::closeEvent(QCloseEvent* event) {
  event->accept();
  dialogs_.endProgram(0);
}

bool Form2::open(const QString& source, const QVariant& value) {
  try {
    Data1->setRecordSource(source, value);
    Data1->refresh();
    return true;
  } catch (const DataError& e) {
    dialogs_.messageBox(openFailureText(e, QStringLiteral("The book-stock desk"), Data1->database().name,
                                        QStringLiteral("publisher")),
                        StyleOkExclamation, kCaption);
    dialogs_.endProgram(1);
    return false;
  }
}

void Form2::reload(const QString& source) { open(source); }

void Form2::codeLookUp(const QString& code) {
  Data1->setRecordSource(QStringLiteral("select * from publisher where code = ?"), code);
  Data1->refresh();
}

void Form2::Form_Load() { reload(); }

void Form2::Command1_Click() { reload(); }

void Form2::Refresh_Click() { reload(); }

void Form2::Command2_Click() { dialogs_.endProgram(0); }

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
    Data1->recordset().close();
    Data1->setRecordSource(QStringLiteral("select * from publisher"));
    Data1->refresh();
  } catch (const DataError& e) {
    dialogs_.messageBox(withBusyReason(QStringLiteral("Error Occurred!"), e), StyleOkInformation,
                        QStringLiteral("Error"));
    reload();
  }
}

void Form2::NRecord_Click() {
  hide();
  if (form3_) form3_->show();
}

void Form2::changeStock(const StockStep& step) {
  try {
    const QString code = dialogs_.inputBox(QStringLiteral("Enter the code number"), QStringLiteral("Code"));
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
    dialogs_.messageBox(withBusyReason(step.errorMessage, e), StyleOkInformation, QStringLiteral("Error"));
    reload();
  }
}

void Form2::Sell_book_Click() {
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
  static const StockStep writeOff{
      QStringLiteral("Enter the qty"), QString(), true,
      [](RecordSet& rs, double q) {
        rs.setField(kQtyPrinted, count(rs, kQtyPrinted) - q);
        rs.setField(kQtyInStock, count(rs, kQtyInStock) - q);
      },
      QStringLiteral("Error Occurred while deletion!")};
  changeStock(writeOff);
}

}  // namespace deskset::publisher
