/*
 * Sets up a control on a temporary database and drives it as a user would, with mouse clicks and
 * keys. The constructor fills the table, and SetUp then sets the password, points the ODBC source
 * at the database and starts the control, in that order because startControl needs the source. The
 * helpers find widgets by object name and act on the current control, while storedNames reads the
 * table directly, so a test can compare what is shown with what is stored.
 */
#include "fixture.h"

#include <QTest>
#include <algorithm>

#include "password.h"
#include "temp_odbc.h"

namespace finder_card::testing {

void setTestPassword() {
  // The static keeps the hash for later calls, but the setting is written on each call because a
  // test may have changed it.
  static const QString hash = deskset::hashPassword(kPassword);
  deskset::setPasswordHash(UserControl1::settingsName(), hash);
}

QVector<QStringList> ControlTest::defaultRows() {
  return {{"A", "Alpha"}, {"B", "Beta"}, {"C", "Gamma"}, {"D", "Delta"}};
}

ControlTest::ControlTest(const QVector<QStringList>& rows) : db("discovery.sql", "discovery.db", false) {
  // One transaction around the inserts spares SQLite a separate commit for each row.
  db.exec("begin");
  for (const auto& r : rows) db.exec("insert into Discovery values (?, ?)", {r[0], r[1]});
  db.exec("commit");
}

void ControlTest::SetUp() {
  setTestPassword();
  source = deskset::testing::pointTestOdbcSource(db.path());
  control = startControl(dialogs);
}

void ControlTest::restart() {
  // The old control goes first: its destructor can still store typed text, which would otherwise
  // land among the new rows. The boxes recorded in dialogs are kept.
  control.reset();
  db.exec("delete from Discovery");
  for (const auto& r : defaultRows()) db.exec("insert into Discovery values (?, ?)", {r[0], r[1]});
  control = startControl(dialogs);
}

// Done while db and dialogs still exist, since the destructor may write a row or show a box.
void ControlTest::TearDown() { control.reset(); }

std::unique_ptr<UserControl1> ControlTest::startControl(deskset::testing::ScriptedDialogs& boxes) {
  auto c = std::make_unique<UserControl1>(boxes);
  // Set before show(), because the first show opens the table. The boxes must outlive the control
  // returned.
  c->setDataSource(source);
  c->show();
  return c;
}

QLineEdit* ControlTest::box(int n) const { return control->findChild<QLineEdit*>(QString("Text%1").arg(n)); }

QPushButton* ControlTest::button(int n) const {
  return control->findChild<QPushButton*>(QString("Command%1").arg(n));
}

void ControlTest::click(const QString& names) {
  static const QStringList order{"First", "Next", "Previous", "Last", "Add", "Delete"};
  for (const QString& name : names.split(u',', Qt::SkipEmptyParts)) {
    // The position in the list plus one is the button number: "Next" is at index 1, so Command2. A
    // name not in the list finds no button.
    QPushButton* b = button(order.indexOf(name) + 1);
    ASSERT_TRUE(b->isEnabled()) << name.toStdString() << " is disabled";
    QTest::mouseClick(b, Qt::LeftButton);
  }
}

void ControlTest::clickAdd(const QString& password) {
  // Queued before the click, because the prompt is answered while the click is being handled.
  dialogs.queueInput(password);
  QTest::mouseClick(button(5), Qt::LeftButton);
}

void ControlTest::clickDelete(const QString& password) {
  dialogs.queueInput(password);
  QTest::mouseClick(button(6), Qt::LeftButton);
}

void ControlTest::type(int boxNumber, const QString& text) {
  QLineEdit* b = box(boxNumber);
  b->setFocus();
  // With the old text selected, the first key, Delete or the insert replaces it.
  b->selectAll();
  const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
  if (text.isEmpty()) {
    QTest::keyClick(b, Qt::Key_Delete);
  } else if (ascii) {
    QTest::keyClicks(b, text);
  } else {
    b->insert(text);  // as an input method would; key clicks carry only ASCII
  }
}

QString ControlTest::navigation() const {
  // Letters and numbers are read in pairs, so on the first of several rows the result is "-N-L".
  const char letters[] = {'F', 'N', 'P', 'L'};
  const int numbers[] = {1, 2, 3, 4};
  QString out;
  for (int i = 0; i < 4; ++i) out += button(numbers[i])->isEnabled() ? QChar(letters[i]) : QChar('-');
  return out;
}

QStringList ControlTest::storedNames() const {
  QStringList out;
  for (const auto& r : db.rows("select Name from Discovery order by rowid")) out << r[0].toString();
  return out;
}

}  // namespace finder_card::testing
