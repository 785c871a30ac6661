/*
 * Shows one row at a time of a table with Name and Discovery columns, reached through ODBC, and
 * lets the user move, edit, add and delete. Nothing is opened before the first show; openRecords
 * then finds the columns and sets the buttons, and runs again when a setter changes a name. Edits
 * live only in the two boxes until storeTypedRow compares them with the current row and writes
 * what differs. The move buttons, Add, the setters, closing and destruction all go through it
 * first, and a failed store keeps a move from being made. Add and Delete also ask for the form's
 * password.
 */
#include "usercontrol1.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "datacontrol.h"
#include "design.h"
#include "dialogs.h"
#include "formname.h"
#include "password.h"

using deskset::DataError;
using deskset::RecordSet;
using deskset::RowChangedError;

namespace {

// Button sizes are in twips, like the positions given to button(), which converts both together.
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 495;
constexpr int kCounterMax = 32767;  // RecordCounter is a 16-bit integer

// The parent owns the widget, as it does those made by textBox and button, so the returned
// pointers are not deleted here. The font is set before adjustSize, which measures the text with
// it.
QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top,
              double points) {
  auto* l = new QLabel(caption, parent);
  l->setObjectName(name);
  l->setFont(deskset::sansFont(points, true));
  l->move(deskset::twipsToPixels(left), deskset::twipsToPixels(top));
  l->adjustSize();  // sized to its text
  return l;
}

// The caption's label must exist already: its text becomes the box's accessible name, and the box
// becomes its buddy.
QLineEdit* textBox(QWidget* parent, const QString& name, const QRect& twips, QLabel* caption) {
  auto* t = new QLineEdit(parent);
  t->setObjectName(name);
  t->setFont(deskset::sansFont(8.25));
  t->setGeometry(deskset::twipsToPixels(twips));
  t->setAccessibleName(caption->text());
  caption->setBuddy(t);
  return t;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFont(deskset::sansFont(8.25));
  b->setGeometry(deskset::twipsToPixels(QRect(left, top, kButtonWidth, kButtonHeight)));
  // Inside a QDialog a push button is an auto-default one, and Enter in a text box could then
  // click it.
  b->setAutoDefault(false);
  return b;
}

// Only a plain name reaches the SQL, and then quoted.
bool isPlainTableName(const QString& name) {
  // At least one character is required, so an empty name fails, and "1Discovery" fails on its
  // first character.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
  return plain.match(name).hasMatch();
}

// A bare data source name: with "=" or ";" it would be read as a connection text.
bool isDataSourceName(const QString& name) {
  // Spaces are allowed inside the name but not at its ends: "My Source" passes and " My Source"
  // does not. The second part is optional, so that a single character is enough.
  static const QRegularExpression bare(QStringLiteral(R"(^[^\[\]{}(),;?*=!@\\\s](?:[^\[\]{}(),;?*=!@\\]*[^\[\]{}(),;?*=!@\\\s])?$)"));
  return bare.match(name).hasMatch();
}

// What was typed into a row another user has deleted since it was shown.
QString rowGoneText(bool moving) {
  // Both sentences are left open at the end, because reportFailure completes them with the table
  // and the data source.
  return moving ? QStringLiteral("Another user deleted this row after it was shown, so what you typed was not "
                                 "stored. It stays in the boxes until you move on. The row was in")
                : QStringLiteral("Another user deleted this row after it was shown, so what you typed could not "
                                 "be stored in");
}

}  // namespace

// The dialogs are made first because the other constructor binds a reference to them; ownDialogs_
// takes them over once it has returned. Dialogs passed in by a caller stay the caller's and must
// outlive the control, since even the destructor may show a message.
UserControl1::UserControl1(QWidget* parent)
    : UserControl1(*new deskset::QtDialogs(settingsName()), parent) {
  ownDialogs_.reset(&dialogs_);
}

UserControl1::UserControl1(deskset::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      dialogs_(dialogs),
      Adodc1(std::make_unique<deskset::DataControl>()),
      dataSource_(QStringLiteral("discovery")),
      tableName_(QStringLiteral("Discovery")) {
  setObjectName(QStringLiteral("UserControl1"));
  createControls();
  Adodc1->setObjectName(QStringLiteral("Adodc1"));
  Adodc1->setStaticSnapshot(true);
  UserControl1_Initialize();
}

UserControl1::~UserControl1() {
  // A container that drops the control without closing its window.
  if (started_) storeTypedRow(Leaving::Destroy);
}

UserControl1* UserControl1::forDesigner(QWidget* parent) {
  auto* control = new UserControl1(parent);
  // Set before the control can be shown, so showEvent never opens a data source in the designer.
  control->designing_ = true;
  return control;
}

QString UserControl1::settingsName() { return QStringLiteral("Finder_Card"); }

// The form is looked up on each call, so the answer follows the control's present place in its
// container. A control outside any named form uses the password kept under settingsName().
QString UserControl1::passwordForm() const {
  const QString form = deskset::container::formNameOf(this);
  return form.isEmpty() ? settingsName() : form;
}

QSize UserControl1::sizeHint() const { return {deskset::twipsToPixels(5460), deskset::twipsToPixels(3855)}; }

void UserControl1::createControls() {
  resize(sizeHint());
  Label1 = label(this, QStringLiteral("Label1"), QStringLiteral("Discovery Information"), 1080, 240, 13.5);
  // This is a copy of the palette, so the changed colour has no effect until setPalette hands it
  // back.
  QPalette red = Label1->palette();
  red.setColor(QPalette::WindowText, deskset::colorFromCode(0x000000FF));
  Label1->setPalette(red);
  Label2 = label(this, QStringLiteral("Label2"), QStringLiteral("Name"), 240, 840, 12);
  Text1 = textBox(this, QStringLiteral("Text1"), QRect(1560, 840, 2655, 495), Label2);
  Label3 = label(this, QStringLiteral("Label3"), QStringLiteral("Discovery"), 240, 1440, 12);
  Text2 = textBox(this, QStringLiteral("Text2"), QRect(1560, 1560, 3615, 495), Label3);
  Command1 = button(this, QStringLiteral("Command1"), QStringLiteral("&First"), 360, 2520);
  Command2 = button(this, QStringLiteral("Command2"), QStringLiteral("&Next"), 1560, 2520);
  Command5 = button(this, QStringLiteral("Command5"), QStringLiteral("&Add"), 2760, 2520);
  Command3 = button(this, QStringLiteral("Command3"), QStringLiteral("&Previous"), 360, 3000);
  Command4 = button(this, QStringLiteral("Command4"), QStringLiteral("&Last"), 1560, 3000);
  Command6 = button(this, QStringLiteral("Command6"), QStringLiteral("&Delete"), 2760, 3000);

  // Tab indexes 3 to 10.
  QWidget::setTabOrder(Text1, Text2);
  // Without these calls Tab would follow the order of creation, in which Command5 comes before
  // Command3. Each call links onto the widget placed by the one before, so their order matters.
  QWidget::setTabOrder(Text2, Command1);
  QWidget::setTabOrder(Command1, Command2);
  QWidget::setTabOrder(Command2, Command3);
  QWidget::setTabOrder(Command3, Command4);
  QWidget::setTabOrder(Command4, Command5);
  QWidget::setTabOrder(Command5, Command6);

  connect(Command1, &QPushButton::clicked, this, &UserControl1::Command1_Click);
  connect(Command2, &QPushButton::clicked, this, &UserControl1::Command2_Click);
  connect(Command3, &QPushButton::clicked, this, &UserControl1::Command3_Click);
  connect(Command4, &QPushButton::clicked, this, &UserControl1::Command4_Click);
  connect(Command5, &QPushButton::clicked, this, &UserControl1::Command5_Click);
  connect(Command6, &QPushButton::clicked, this, &UserControl1::Command6_Click);
}

// This is the state for standing on a first row. It is also what the designer shows, since
// openRecords does not run there.
void UserControl1::UserControl1_Initialize() {
  Command1->setEnabled(false);
  Command3->setEnabled(false);
}

void UserControl1::setDataSource(const QString& name) {
  if (name == dataSource_) return;
  dataSource_ = name;
  if (started_) {
    // Adodc1 still points at the old source here, so the typed text goes to the row it was typed
    // for. It must come before openRecords, which clears the boxes.
    storeTypedRow();
    openRecords();
  }
}

// On a shown control each changed name reopens the table by itself, so changing source and table
// in turn opens twice, the first time with one old name. Before the first show both are only
// remembered.
void UserControl1::setTableName(const QString& name) {
  if (name == tableName_) return;
  tableName_ = name;
  if (started_) {
    storeTypedRow();
    openRecords();
  }
}

void UserControl1::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // A widget gets a show event each time it is shown again; opening the table anew would throw
  // away what was typed and go back to the first row.
  if (started_ || designing_) return;
  started_ = true;
  // What was typed is stored when the container's window closes.
  if (window() != this) window()->installEventFilter(this);
  openRecords();
}

void UserControl1::closeEvent(QCloseEvent* event) {
  if (started_ && !storeTypedRow(Leaving::Close)) return event->ignore();
  QWidget::closeEvent(event);
}

bool UserControl1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::Close && started_ && !storeTypedRow(Leaving::Close)) {
    // A close event starts out accepted, so it must be ignored explicitly; returning true then
    // keeps it from the window's own handler, which could accept it again.
    event->ignore();  // the window stays open with what was typed
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The caller's text must run on into "table ...", as "could not be read from" does. The answer is
// returned for the one caller that asks a question, closing with text that cannot be stored.
int UserControl1::reportFailure(const QString& what, const QString& detail, int style) {
  // One arg call fills all three places in a single pass, so a "%2" inside a table name is not
  // taken for a placeholder.
  QString text = QStringLiteral("%1 table \"%2\" of the ODBC data source \"%3\".")
                     .arg(what, tableName_, dataSource_);
  if (!detail.isEmpty()) text += u'\n' + detail;
  return dialogs_.messageBox(text, style, settingsName());
}

void UserControl1::openRecords() {
  // A negative index means that no usable table is open, and storeTypedRow then has nothing to
  // store.
  nameColumn_ = discoveryColumn_ = -1;
  Text1->clear();
  Text2->clear();
  QString problem;
  // Both names are checked before Adodc1 is given either of them. From here on an empty problem
  // means success.
  if (!isPlainTableName(tableName_)) {
    problem = QStringLiteral("The table name is not a plain name (letters, digits and _, not starting with a digit).");
  } else if (!isDataSourceName(dataSource_)) {
    problem = QStringLiteral("The data source name is not a plain name.");
  } else {
    try {
      Adodc1->setDatabase(deskset::DatabaseLocation::odbc(dataSource_));
      Adodc1->setRecordSource(tableName_);
      Adodc1->refresh();
      const QStringList columns = Adodc1->recordset().fieldNames();
      for (int c = 0; c < columns.size(); ++c) {
        // Columns are found by name in any order and any case: a table with the columns
        // (discovery, NAME) gives discoveryColumn_ 0 and nameColumn_ 1.
        if (columns[c].compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0) nameColumn_ = c;
        if (columns[c].compare(QStringLiteral("Discovery"), Qt::CaseInsensitive) == 0) discoveryColumn_ = c;
      }
      if (nameColumn_ < 0 || discoveryColumn_ < 0)
        problem = QStringLiteral("The table needs the columns Name and Discovery.");
    } catch (const DataError& e) {
      problem = e.message();
    }
  }
  if (!problem.isEmpty()) {
    nameColumn_ = discoveryColumn_ = -1;
    // When only a column is missing, the set has opened and must be closed here. With it closed,
    // storeTypedRow returns true at once, so the window can still be closed.
    Adodc1->recordset().close();
    // Nothing here can work without the table.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Text2, Command1, Command2, Command3, Command4,
                                                      Command5, Command6})
      w->setEnabled(false);
    reportFailure(QStringLiteral("The discoveries could not be read from"), problem);
    return;
  }
  // The start on the first row.
  setNavigation(false, true, false, true);
  Command5->setEnabled(true);
  Command6->setEnabled(true);
  showCurrentRow();
}

// As Null and empty text look alike here, an untouched box over a Null compares as equal, and the
// Null is not overwritten.
QString UserControl1::boundText(int column) const {
  return Adodc1->recordset().field(column).toString();  // Null shows as empty
}

void UserControl1::setNavigation(bool first, bool next, bool previous, bool last) {
  Command1->setEnabled(first);
  Command2->setEnabled(next);
  Command3->setEnabled(previous);
  Command4->setEnabled(last);
}

// Command5 is left as it is, since adding a row is the way out of an empty table.
void UserControl1::showEmptySet() {
  Text1->clear();
  Text2->clear();
  Text1->setEnabled(false);
  Text2->setEnabled(false);
  setNavigation(false, false, false, false);
  Command6->setEnabled(false);
}

void UserControl1::showCurrentRow() {
  RecordSet& rs = Adodc1->recordset();
  if (!rs.isOpen()) return;
  // Editing is asked first because a new row on an empty table needs its boxes enabled and blank,
  // not the empty state.
  if (!rs.editing() && rs.isEmpty()) {
    showEmptySet();
    return;
  }
  Text1->setEnabled(true);
  Text2->setEnabled(true);
  if (rs.editing() || rs.currentRow() < 0) {
    Text1->clear();
    Text2->clear();
    return;
  }
  try {
    Text1->setText(boundText(nameColumn_));
    Text2->setText(boundText(discoveryColumn_));
  } catch (const DataError& e) {
    // The first box may already hold the new row when reading the second fails, so both are
    // cleared instead of showing parts of two rows.
    Text1->clear();
    Text2->clear();
    reportFailure(QStringLiteral("The row could not be read from"), e.message());
  }
}

// True means the caller may go on: the text was stored, there was none to store, or it was given
// up. False means the row and the boxes must stay as they are.
bool UserControl1::storeTypedRow(Leaving leaving) {
  RecordSet& rs = Adodc1->recordset();
  if (!rs.isOpen() || nameColumn_ < 0) return true;
  QString reason;
  QString detail;
  // tryToStore sets this flag when the row turns out to be deleted. If that happens on a click on
  // Next, the first click tells the user and stays, and the second comes through here and moves on
  // without the text.
  if (typedForGoneRow_) {
    // Nothing can store it; a move gives it up, as its message said.
    if (leaving == Leaving::Move) {
      typedForGoneRow_ = false;
      return true;
    }
    reason = rowGoneText(false);
  } else if (tryToStore(leaving, reason, detail)) {
    return true;
  }
  switch (leaving) {
    case Leaving::Move:
      reportFailure(reason, detail);
      return false;
    case Leaving::Close: {
      // The window can stay open, and with it what was typed; No is the default.
      if (!detail.isEmpty()) detail += u'\n';
      detail += QStringLiteral("\nClose anyway and lose what you typed?");
      // Any answer but Yes keeps the window open, with the text still in its boxes.
      if (reportFailure(reason, detail, deskset::StyleYesNoExclamation + 256) != deskset::AnswerYes) return false;
      break;
    }
    // The control is going away and cannot stay for the user's sake, so the loss is only told and
    // no question is asked.
    case Leaving::Destroy:
      if (!detail.isEmpty()) detail += u'\n';
      detail += QStringLiteral("What you typed is lost.");
      reportFailure(reason, detail);
      break;
  }
  // Given up: the row goes back to what is stored, so nothing is tried again.
  typedForGoneRow_ = false;
  if (rs.editing()) rs.cancelUpdate();
  // Putting the stored values back into the boxes makes them equal to the row, so the destructor
  // that follows a confirmed close finds nothing to store.
  showCurrentRow();
  return true;
}

// Returns true when nothing is left to store. On false, reason holds the opening of the message
// and detail, if any, its second line; storeTypedRow does the telling.
bool UserControl1::tryToStore(Leaving leaving, QString& reason, QString& detail) {
  RecordSet& rs = Adodc1->recordset();
  const QString name = Text1->text();
  const QString discovery = Text2->text();
  // Between steps the set edits only a row begun by Add.
  const bool adding = rs.editing();
  // Both start as true so that a failure before the comparison counts the boxes as typed, and the
  // handler below does not overwrite them.
  bool nameTyped = true;
  bool discoveryTyped = true;
  try {
    if (adding) {
      if (name.isEmpty() && discovery.isEmpty()) {
        rs.cancelUpdate();  // an untouched new row is dropped
        showCurrentRow();
        return true;
      }
      Adodc1->writeStep([&] {
        rs.setField(nameColumn_, name);
        rs.setField(discoveryColumn_, discovery);
        rs.update();
        return true;
      });
      rs.moveLast();  // the stored row joins the end of the set and is current
      return true;
    }
    if (rs.currentRow() < 0) return true;
    // Only a box that differs is written. With "B" stored and "Bee" in the box, Name is set and
    // Discovery is left out, so an unchanged row causes no write at all.
    nameTyped = name != boundText(nameColumn_);
    discoveryTyped = discovery != boundText(discoveryColumn_);
    if (!nameTyped && !discoveryTyped) return true;
    // The write checks that the row still holds what was shown.
    Adodc1->writeStep([&] {
      rs.edit();
      if (nameTyped) rs.setField(nameColumn_, name);
      if (discoveryTyped) rs.setField(discoveryColumn_, discovery);
      rs.update();
      return true;
    });
    return true;
  } catch (const RowChangedError& e) {
    if (e.rowGone()) {
      typedForGoneRow_ = true;
      reason = rowGoneText(leaving == Leaving::Move);
    } else {
      // The set has read the row again: a box left alone shows their change,
      // so that storing over it writes only what this user typed.
      if (!nameTyped) Text1->setText(boundText(nameColumn_));
      if (!discoveryTyped) Text2->setText(boundText(discoveryColumn_));
      reason = leaving == Leaving::Move
                   ? QStringLiteral("Another user changed this row after it was shown, so what you typed was not "
                                    "stored. It stays in the boxes: move again to store it over their change. "
                                    "The row is in")
                   : QStringLiteral("Another user changed this row after it was shown, so what you typed was not "
                                    "stored in");
      if (leaving == Leaving::Close) detail = QStringLiteral("Closing again stores it over their change.");
    }
  } catch (const DataError& e) {
    // Cancelling the edit of an existing row keeps editing() meaning "a row begun by Add". A new
    // row is not cancelled, so that the next attempt can fill and store it again.
    if (!adding) rs.cancelUpdate();
    reason = leaving == Leaving::Move
                 ? QStringLiteral("What you typed could not be stored, and stays in the boxes. The row is for")
                 : QStringLiteral("What you typed could not be stored in");
    // The column names let the refusal say which field is at fault, as in "Name is longer than the
    // table allows."
    detail = e.refusalText(rs.fieldNames());
  }
  return false;
}

// The button handlers run from Qt's event loop, which an exception must not reach, so each wraps
// its whole work in this.
void UserControl1::runGuarded(const std::function<void()>& step) {
  // A move reads its row through the data source, which may have gone away.
  try {
    step();
  } catch (const DataError& e) {
    reportFailure(QStringLiteral("The row could not be read from"), e.message());
  }
}

bool UserControl1::passwordGiven() {
  QString typed = dialogs_.secretInputBox(QStringLiteral("Please enter the password"), QStringLiteral("Password"));
  // An empty entry is refused without fetching the hash. The typed text is wiped before the
  // message box can open, whether or not it matched.
  const bool given =
      !typed.isEmpty() && deskset::passwordMatches(deskset::passwordHash(passwordForm()), typed);
  deskset::wipe(typed);
  if (!given)
    dialogs_.messageBox(QStringLiteral("Sorry you are not a valid user"), deskset::StyleOkExclamation,
                        QStringLiteral("Message"));
  return given;
}

// First
void UserControl1::Command1_Click() {
  runGuarded([this] {
    // When the store fails, the handler leaves before it touches the set or the buttons, so the
    // user is still on the same row.
    if (!storeTypedRow()) return;
    RecordSet& rs = Adodc1->recordset();
    // The count is taken after the store, which may have dropped an untouched new row and left the
    // table empty.
    if (rs.recordCount() == 0) return showEmptySet();
    rs.moveFirst();
    setNavigation(false, true, false, true);
    showCurrentRow();
  });
}

// Next
void UserControl1::Command2_Click() {
  runGuarded([this] {
    if (!storeTypedRow()) return;
    RecordSet& rs = Adodc1->recordset();
    const int count = rs.recordCount();
    if (count == 0) return showEmptySet();
    // A move past the last row is not made: a row stays current.
    if (rs.absolutePosition(1) != count) rs.moveNext();
    if (rs.eof()) rs.moveLast();
    // A count beyond 16 bits is not forced into RecordCounter: the last row is
    // then found by the set's own count, so the position never wraps.
    if (count <= kCounterMax) RecordCounter = static_cast<qint16>(count);
    // The way back is opened first, then the way forward is closed if this is the last row. Going
    // from row 3 to row 4 of 4 turns off Next and Last.
    Command1->setEnabled(true);
    Command3->setEnabled(true);
    const int position = rs.absolutePosition(1);
    if (count <= kCounterMax ? position == RecordCounter : position == count) {
      Command2->setEnabled(false);
      Command4->setEnabled(false);
    }
    showCurrentRow();
  });
}

// Previous
void UserControl1::Command3_Click() {
  runGuarded([this] {
    if (!storeTypedRow()) return;
    RecordSet& rs = Adodc1->recordset();
    if (rs.recordCount() == 0) return showEmptySet();
    // From row 2 this moves to row 1, and the test below then turns off Previous and First. On row
    // 1 already, no move is made.
    if (rs.absolutePosition(1) != 1) rs.movePrevious();
    if (rs.bof()) rs.moveFirst();
    Command2->setEnabled(true);
    Command4->setEnabled(true);
    if (rs.absolutePosition(1) == 1) {
      Command3->setEnabled(false);
      Command1->setEnabled(false);
    }
    showCurrentRow();
  });
}

// Last
void UserControl1::Command4_Click() {
  runGuarded([this] {
    if (!storeTypedRow()) return;
    RecordSet& rs = Adodc1->recordset();
    if (rs.recordCount() == 0) return showEmptySet();
    rs.moveLast();
    // The last row is the mirror of the first: only First and Previous lead anywhere.
    setNavigation(true, false, true, false);
    showCurrentRow();
  });
}

// Add
void UserControl1::Command5_Click() {
  runGuarded([this] {
    // The password comes before the store, so a refusal leaves the row and the typed text
    // untouched.
    if (!passwordGiven()) return;
    if (!storeTypedRow()) return;
    RecordSet& rs = Adodc1->recordset();
    if (!rs.isOpen()) return;
    // showEmptySet turned these buttons off. Next or Last will store the new row, and Delete will
    // drop it.
    if (rs.recordCount() == 0) {
      // On an empty set the moves that store the new row come back.
      Command2->setEnabled(true);
      Command4->setEnabled(true);
      Command6->setEnabled(true);
    }
    rs.addNew();
    // addNew has put the set into editing, so this blanks both boxes and enables them for the new
    // row.
    showCurrentRow();
    Text1->setFocus();
  });
}

// Delete
void UserControl1::Command6_Click() {
  runGuarded([this] {
    // Unlike the other buttons, Delete does not store what was typed first, since the row is about
    // to go.
    if (!passwordGiven()) return;
    RecordSet& rs = Adodc1->recordset();
    if (!rs.isOpen()) return;
    if (rs.editing()) {
      rs.cancelUpdate();  // a new row never stored: dropping it deletes it
      // If the dropped row was the only one, this shows the empty state; otherwise it shows the
      // set's current row again.
      return showCurrentRow();
    }
    try {
      Adodc1->writeStep([&] {
        rs.deleteCurrent();
        return true;
      });
    } catch (const RowChangedError&) {
      reportFailure(QStringLiteral("Another user changed this row after it was shown, so it was not deleted. "
                                   "The boxes now show it as stored in"),
                    {});
      return showCurrentRow();
    } catch (const DataError& e) {
      reportFailure(QStringLiteral("The row could not be deleted from"), e.message());
      return;
    }
    if (rs.recordCount() == 0) return showEmptySet();
    // The row that followed, or the new last row.
    rs.moveNext();
    if (rs.eof()) rs.moveLast();
    showCurrentRow();
  });
}
