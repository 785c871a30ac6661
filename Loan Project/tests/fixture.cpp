/*
 * Sets up the world each desk test runs in: a temporary database, a desk opened on it with
 * scripted dialogs, and an ODBC data source that reaches the same file. SetUp redirects the data
 * source before it builds and starts the desk. The input helpers act through Qt focus, so a test
 * triggers the same focus changes as a user, and fillApplication chains them over the three
 * application screens.
 */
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
#include "widget_input.h"

namespace dwellfund::testing {

namespace {

void writeFile(const QString& path, const QByteArray& text) {
  QFile f(path);
  // ASSERT_TRUE returns from the function it stands in, hence the void return type. The text
  // reaches the disk at the latest when f is destroyed on return.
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
  // QFile::link does not replace an existing name, so the previous test's link has to go first. On
  // the first call there is nothing to remove, and that result is ignored.
  QFile::remove(link);
  ASSERT_TRUE(QFile::link(databaseFile, link));
}

void DeskTest::SetUp() {
  pointDataSourceAt(db.path());
  desk = std::make_unique<LoanDesk>(dialogs, db.path(), kTestDataSource);
  ASSERT_TRUE(desk->start());
  ASSERT_TRUE(dialogs.shown().empty());
}

// The desk was built on dialogs and the path of db, so it goes while both still exist.
void DeskTest::TearDown() { desk.reset(); }

void DeskTest::focusInto(QWidget* w) { deskset::testing::focusInto(w); }

void DeskTest::type(QLineEdit* box, const QString& text) { deskset::testing::typeInto(box, text); }

void DeskTest::leaveFor(QWidget* next) { next->setFocus(Qt::MouseFocusReason); }

void DeskTest::typeKeys(const QString& text) {
  // Characters must be Latin-1, since toLatin1 gives 0 for others.
  for (QChar c : text) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void DeskTest::tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

QVector<QStringList> DeskTest::gridRows() const {
  // Reads the model and not the painted view, so the rows can be checked while the register is
  // hidden.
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
  // Each screen's boxes in their tab order, as a user types them, then its Continue.
  const Form1& a = desk->form1();
  const Form2& p = desk->form2();
  const Form3& g = desk->form3();
  const struct {
    QVector<std::pair<QLineEdit*, QString>> boxes;
    QPushButton* next;
  } screens[] = {
      {{{a.Text1, "Neha Desai"}, {a.Text9, "34"}, {a.Text3, "3 Hill Road, Pune"}, {a.Text11, "9800011122"},
        {a.Text4, "Tech Park"}, {a.Text5, "Analyst"}, {a.Text6, ""}, {a.Text7, "60000"}},
       a.Command1},
      {{{p.Text1, "1000000"}, {p.Text2, "Flat 9, Lake Towers"}, {p.Text4, "Lake Builders"}, {p.Text5, "020-111222"},
        {p.Text6, "800000"}, {p.Text3, "5"}, {p.Text7, "X"}, {p.Text8, "Y"}, {p.Text9, "12"}, {p.Text10, "500"},
        {p.Text11, "Ramesh"}, {p.Text13, "9811122233"}, {p.Text12, "8 Camp"}},
       p.Command1},
      {{{g.Text1, "Kiran"}, {g.Text6, "9822233344"}, {g.Text2, "4 Mall Road"}, {g.Text3, "City Bank"},
        {g.Text4, "Clerk"}, {g.Text5, "25000"}},
       g.Command1},
  };
  for (const auto& s : screens) {
    for (const auto& [box, text] : s.boxes) type(box, text);
    focusInto(s.next);  // the gates run as the focus leaves
    // Checked before the click, so a message raised by leaving a box is reported with its text and
    // the remaining screens are not filled.
    ASSERT_TRUE(dialogs.shown().empty()) << dialogs.texts().join(" | ").toStdString();
    s.next->click();
  }
}

}  // namespace dwellfund::testing
