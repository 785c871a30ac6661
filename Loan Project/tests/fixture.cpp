#include "fixture.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include "datagrid.h"
#include "form1.h"
#include "form2.h"
#include "form3.h"
#include "form7.h"
#include "screen.h"

namespace dwellfund::testing {

namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(text);
}

const QString& odbcFolder() {
  // The driver manager reads its ini files once per process, so the data
  // source stays put and names a link that each test points at its database.
  // A user data source named "loan" would win over ours: ours has its own name.
  static QTemporaryDir folder;
  static bool written = false;
  if (!written) {
    writeFile(folder.path() + "/odbcinst.ini", "[SQLite3]\nDriver=libsqlite3odbc.so\n");
    writeFile(folder.path() + "/odbc.ini",
              QString("[%1]\nDriver=SQLite3\nDatabase=%2/loan.mdb\nTimeout=5000\n").arg(kTestDataSource, folder.path()).toUtf8());
    qputenv("ODBCSYSINI", folder.path().toUtf8());
    written = true;
  }
  static const QString path = folder.path();
  return path;
}
}  // namespace

DeskTest::DeskTest(bool withRows) : db("loan.sql", "loan.mdb", withRows) {}

void pointDataSourceAt(const QString& databaseFile) {
  const QString link = odbcFolder() + "/loan.mdb";
  QFile::remove(link);
  ASSERT_TRUE(QFile::link(databaseFile, link));
}

void DeskTest::SetUp() {
  pointDataSourceAt(db.path());
  desk = std::make_unique<LoanDesk>(dialogs, db.path(), kTestDataSource);
  ASSERT_TRUE(desk->start());
  ASSERT_TRUE(dialogs.shown().empty());
}

void DeskTest::TearDown() { desk.reset(); }

void DeskTest::focusInto(QWidget* w) {
  QWidget* window = w->window();
  window->activateWindow();
  QApplication::setActiveWindow(window);
  w->setFocus(Qt::MouseFocusReason);
  ASSERT_TRUE(w->hasFocus()) << w->objectName().toStdString();
}

void DeskTest::type(QLineEdit* box, const QString& text) {
  focusInto(box);
  box->selectAll();
  if (text.isEmpty())
    QTest::keyClick(box, Qt::Key_Delete);
  else
    QTest::keyClicks(box, text);
  ASSERT_EQ(box->text(), text);
}

void DeskTest::leaveFor(QWidget* next) { next->setFocus(Qt::MouseFocusReason); }

void DeskTest::typeKeys(const QString& text) {
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void DeskTest::tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

QVector<QStringList> DeskTest::gridRows() const {
  const QAbstractItemModel* m = desk->form7().DBGrid1->model();
  QVector<QStringList> out;
  for (int r = 0; r < m->rowCount(); ++r) {
    QStringList row;
    for (int c = 0; c < m->columnCount(); ++c) row << m->index(r, c).data().toString();
    out << row;
  }
  return out;
}

void DeskTest::fillApplication() {
  Form1& a = desk->form1();
  type(a.Text1, "Neha Desai");
  type(a.Text9, "34");
  type(a.Text3, "3 Hill Road, Pune");
  type(a.Text11, "9800011122");
  type(a.Text4, "Tech Park");
  type(a.Text5, "Analyst");
  type(a.Text6, "");
  type(a.Text7, "60000");
  focusInto(a.Command1);  // the gates run as the focus leaves
  a.Command1->click();
  Form2& p = desk->form2();
  type(p.Text1, "1000000");
  type(p.Text2, "Flat 9, Lake Towers");
  type(p.Text4, "Lake Builders");
  type(p.Text5, "020-111222");
  type(p.Text6, "800000");
  type(p.Text3, "5");
  type(p.Text7, "X");
  type(p.Text8, "Y");
  type(p.Text9, "12");
  type(p.Text10, "500");
  type(p.Text11, "Ramesh");
  type(p.Text13, "9811122233");
  type(p.Text12, "8 Camp");
  focusInto(p.Command1);  // the gates run as the focus leaves
  p.Command1->click();
  Form3& g = desk->form3();
  type(g.Text1, "Kiran");
  type(g.Text6, "9822233344");
  type(g.Text2, "4 Mall Road");
  type(g.Text3, "City Bank");
  type(g.Text4, "Clerk");
  type(g.Text5, "25000");
  focusInto(g.Command1);  // the gates run as the focus leaves
  ASSERT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
  g.Command1->click();
}

}  // namespace dwellfund::testing
