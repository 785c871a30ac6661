// Bill screen, bill file, transaction list and bill sheet.
#include <QAccessible>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>

#include "billlist.h"
#include "file_edges.h"
#include "menu_fixture.h"
#include "paths.h"
#include "temp_database.h"

using namespace menu;
using namespace menu::testing;

namespace {

// Reads the lines through lineText(), the list's own text, so a comparison covers both the order
// and the formatting of the bills.
QStringList lines(const Form5* f5) {
  QStringList out;
  for (int i = 0; i < f5->bills->rowCount(); ++i) out << f5->bills->lineText(i);
  return out;
}

// Selects through the view and checks that listIndex() follows, because Remove Item and Save act
// on that row.
void selectLine(Form5* f5, int row) {
  f5->List1->setCurrentIndex(f5->bills->index(row));
  ASSERT_EQ(f5->listIndex(), row);
}

}  // namespace

// Drives the screens through their buttons and compares the raw bytes of the bill file. Tests that
// need other file contents or another path set them up first and, where screens already exist,
// call restart() before going on.
class BillTest : public MenuTest {
 protected:
  // Order screen with this total, Your Bill.
  void toBill(const QString& total) {
    orderFoods(f2()->Option1, {});
    billFor(total);
  }
  // On from the bill screen to the transaction list.
  void toList() { f4()->Command3->click(); }
  void prepareFile(const QByteArray& bytes) {
    // The folder does not exist when a test begins, so it has to be made before the file can be
    // written.
    QDir().mkpath(QFileInfo(billPath).absolutePath());
    writeBytes(billPath, bytes);
  }
};

// Follows a total through tax, display and rounding. The box keeps the fraction while the file
// takes a whole number, halves going to the even neighbour: 15 shows 16.5 and stores 16, 25 shows
// 27.5 and stores 28. The total 29788 gives 32766.8, which rounds to 32767, the largest bill that
// fits.
TEST_F(BillTest, TheBillAddsTaxAndStoresTheRoundedBill) {
  const struct { const char* total; const char* shown; int stored; } cases[] = {
      {"100", "110", 110}, {"15", "16.5", 16}, {"25", "27.5", 28}, {"3", "3.3", 3},
      {"0", "0", 0},       {"-5", "-5.5", -6}, {"29788", "32766.8", 32767},
  };
  for (const auto& c : cases) {
    // Removing the file leaves exactly one record per case to compare, and restart() brings back
    // an untouched program.
    QFile::remove(billPath);
    restart();
    toBill(c.total);
    EXPECT_EQ(f4()->Text1->text(), c.shown) << c.total;
    f4()->Command2->click();
    EXPECT_EQ(billFile(), records({c.stored})) << c.total;
    EXPECT_EQ(billAmount(), c.stored);
    EXPECT_TRUE(dialogs->shown().empty()) << c.total;
  }
}

TEST_F(BillTest, CheckTransactionWaitsForTheFirstAddTransaction) {
  toBill("100");
  EXPECT_FALSE(f4()->Command3->isEnabled());
  // Each click appends its own record, even for an unchanged bill, so three clicks leave three
  // equal records.
  for (int i = 0; i < 3; ++i) f4()->Command2->click();
  EXPECT_EQ(billFile(), records({110, 110, 110}));
  EXPECT_TRUE(f4()->Command3->isEnabled());
  // Back to the order: a later bill keeps the button on and shows the new bill.
  f4()->Command1->click();
  billFor("15");
  EXPECT_EQ(f4()->Text1->text(), "16.5");
  EXPECT_TRUE(f4()->Command3->isEnabled());
}

TEST_F(BillTest, ATypedBillBoxIsWhatGetsStored) {
  const struct { const char* typed; int stored; } cases[] = {
      {"abc", 0}, {"12.5", 12}, {"13.5abc", 14}, {" 7", 7}, {"-32768", -32768},
  };
  toBill("100");
  QList<int> stored;
  QByteArray expected;
  for (const auto& c : cases) {
    f4()->Text1->setText(c.typed);
    f4()->Command2->click();
    // The file is not reset between cases, so the expected bytes grow by one record each time,
    // which also shows that earlier records stay as they were.
    expected += records({c.stored});
    EXPECT_EQ(billFile(), expected) << c.typed;
  }
  EXPECT_TRUE(dialogs->shown().empty());
}

// The range applies after rounding: 32767.5 becomes 32768 and is refused. The value 1e400 and the
// row of 321 nines are too large even for a double, and must end in the same message rather than
// in some stored number.
TEST_F(BillTest, ABillOutsideTheRangeStoresNothing) {
  // One record is there beforehand, so the test can tell an untouched file from one that was
  // emptied or never written.
  prepareFile(records({5}));
  toBill("100");
  for (const QString& typed : {QString("32767.5"), QString("40000"), QString("-32769"), QString("1e400"),
                               "9" + QString(320, u'9')}) {
    // Cleared in every round, so that the count of one below means this case's message alone.
    dialogs->clear();
    f4()->Text1->setText(typed);
    f4()->Command2->click();
    EXPECT_EQ(billFile(), records({5})) << typed.toStdString();
    ASSERT_EQ(dialogs->shown().size(), 1u) << typed.toStdString();
    EXPECT_EQ(dialogs->last()->text, QString("The bill %1 lies outside the range of a bill, "
                                             "which is -32768 to 32767. Nothing was stored.").arg(typed));
    EXPECT_EQ(dialogs->last()->style, 48);
    // A refused bill does not count as a first transaction, so the way to the list stays closed.
    EXPECT_FALSE(f4()->Command3->isEnabled());
  }
}

// The first store has to make both the folder and the file. The opening assertion guards the
// premise: with the folder already there, the test would prove less.
TEST_F(BillTest, AMissingFileAndFolderAreCreated) {
  ASSERT_FALSE(QFileInfo::exists(QFileInfo(billPath).absolutePath()));
  toBill("100");
  f4()->Command2->click();
  EXPECT_EQ(billFile(), records({110}));

  // The list screen on a missing file shows an empty list over a new empty file.
  QFile::remove(billPath);
  restart();
  f5()->display();
  EXPECT_EQ(billFile(), QByteArray());
  EXPECT_EQ(f5()->bills->rowCount(), 0);
  EXPECT_TRUE(dialogs->shown().empty());
}

// Checks how the drive-letter setting maps to a path: the drive becomes the folder drive_c under
// the data folder. The folder is removed first, so the store has to make it again.
TEST_F(BillTest, TheBillFileSettingLivesUnderTheDataFolder) {
  const QString resolved = deskset::resolvePath(kBillFileSetting);
  EXPECT_EQ(resolved, deskset::dataFolder() + "/drive_c/bill.dat");
  QDir(deskset::dataFolder() + "/drive_c").removeRecursively();
  billPath = resolved;
  restart();
  toBill("3");
  f4()->Command2->click();
  EXPECT_EQ(billFile(), records({3}));
  // This file lies in the data folder, not in the test's own directory, so it is removed by hand.
  QFile::remove(resolved);
}

// A plain file stands where the bill file's folder should be, so neither the folder nor the bill
// file can be made. Storing and listing must each name the full path, and the file in the way must
// keep its contents.
TEST_F(BillTest, AFileThatCannotBeOpenedIsNamedAndNothingChanges) {
  writeBytes(dir.filePath("plain"), "not a folder");
  billPath = dir.filePath("plain/bill.dat");
  restart();
  toBill("100");
  f4()->Command2->click();
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_TRUE(dialogs->last()->text.contains(billPath)) << dialogs->last()->text.toStdString();
  EXPECT_EQ(dialogs->last()->title, "Error");
  EXPECT_FALSE(f4()->Command3->isEnabled());

  dialogs->clear();
  // The list is opened directly here, because Check Transaction stays disabled until a bill has
  // been stored.
  f4()->hide();
  f5()->display();
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_TRUE(dialogs->last()->text.contains(billPath));
  EXPECT_EQ(f5()->bills->rowCount(), 0);
  EXPECT_EQ(fileBytes(dir.filePath("plain")), "not a folder");
}

// A bill file that may be read but not written: the list shows it, and only
// a write says that the file cannot be written, leaving Refresh as it was.
TEST_F(BillTest, AReadOnlyFileListsAndRefusesOnlyTheWrite) {
  prepareFile(records({110, -5}));
  deskset::testing::makeReadOnlyForOthers(dir.path(), billPath);
  // Lives until the end of the test, so every step below runs under it. Permission bits alone
  // would not stop a superuser from writing.
  const deskset::testing::AsOrdinaryUser user;
  toBill("100");
  f4()->hide();
  f5()->display();
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_EQ(lines(f5()), QStringList({"110", "-5"}));
  selectLine(f5(), 0);
  f5()->Command2->click();  // Remove Item turns Refresh off
  // Refresh has to be off before the failing Save. A successful Save turns it on, so finding it
  // still off afterwards shows that the failure was noticed.
  ASSERT_FALSE(f5()->Command3->isEnabled());
  // Removing a line clears the selection, so a line is chosen again. Row 0 is now -5, the only one
  // left.
  selectLine(f5(), 0);
  f5()->Command4->click();
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->last()->text,
            QString("The bill could not be stored in the bill file %1. You are not allowed to write to it.").arg(billPath));
  EXPECT_FALSE(f5()->Command3->isEnabled());
  EXPECT_EQ(lines(f5()), QStringList({"-5"}));
  EXPECT_EQ(billFile(), records({110, -5}));
  // Gives the owner write access again, so the file is no longer read-only when the test ends.
  QFile::setPermissions(billPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// A bill file that the disk cannot take, or that is no file at all: each step
// names the file and says why, stores nothing, and never waits.
TEST_F(BillTest, ABillFileThatCannotTakeTheBillSaysWhyAndStoresNothing) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    bool pipe;  // a named pipe in the file's place
    // The largest size in bytes that a file may reach during the step. The two prepared records
    // take 4 bytes, so a limit of 5 leaves room for half a record and a limit of 4 for nothing.
    rlim_t sizeLimit;  // 0: none
    const char* reason;
    bool lists;  // the list loads (what was stored before)
  };
  const Case cases[] = {
      // Room for one byte more: the first byte of the record is written, the
      // second is refused.
      {"a write cut off part-way by a full disk", [this] { prepareFile(records({5, 6})); }, false, 5,
       "The file would be larger than this system allows.", true},
      {"a full disk", [this] { prepareFile(records({5, 6})); }, false, 4, "The file would be larger than this system allows.",
       true},
      {"a named pipe", {}, true, 0, "It is a named pipe, not a file.", false},
      {"a folder", [this] { QDir().mkpath(billPath); }, false, 0, "It is a folder, not a file.", false},
  };
  for (const Case& c : cases) {
    // Clears away whatever the previous case put at the path, be it a file, a folder or a pipe.
    QDir(dir.filePath("drive_c")).removeRecursively();
    QDir().mkpath(QFileInfo(billPath).absolutePath());
    if (c.prepare) c.prepare();
    std::optional<deskset::testing::NamedPipe> pipe;
    if (c.pipe) pipe.emplace(billPath);
    // Reading the pipe here would wait as well.
    const QByteArray before = c.pipe ? QByteArray() : billFile();
    restart();
    toBill("100");
    QElapsedTimer t;
    t.start();
    {
      // The limit covers just the click, so the test's own reading and writing go on without it.
      std::optional<deskset::testing::FileSizeLimit> limit;
      if (c.sizeLimit) limit.emplace(c.sizeLimit);
      f4()->Command2->click();
    }
    EXPECT_EQ(dialogs->texts(), QStringList{QString("The bill could not be stored in the bill file %1. %2")
                                                .arg(billPath, c.reason)})
        << c.name;
    // The expectation above does not stop the test, so last() is used only when there is a message
    // to look at.
    if (!dialogs->shown().empty()) {
      EXPECT_EQ(dialogs->last()->title, "Error");
    }
    EXPECT_FALSE(f4()->Command3->isEnabled()) << c.name;
    if (!c.pipe) {
      // With the limit of 5 one byte of the record reaches the disk before the failure. It must be
      // gone again, leaving the 4 bytes of before.
      EXPECT_EQ(billFile(), before) << c.name;
    }

    // The list, then Save of a listed bill.
    dialogs->clear();
    f4()->hide();
    f5()->display();
    if (c.lists) {
      EXPECT_TRUE(dialogs->shown().empty()) << c.name;
      EXPECT_EQ(lines(f5()), QStringList({"5", "6"})) << c.name;
      selectLine(f5(), 0);
      f5()->Command2->click();  // Remove Item turns Refresh off
      selectLine(f5(), 0);
      {
        // Limited again for Save alone. Only the cases with a size limit get here, as the pipe and
        // the folder cannot be listed.
        const deskset::testing::FileSizeLimit limit(c.sizeLimit);
        f5()->Command4->click();
      }
      EXPECT_EQ(dialogs->texts(), QStringList{QString("The bill could not be stored in the bill file %1. %2")
                                                  .arg(billPath, c.reason)})
          << c.name;
      EXPECT_FALSE(f5()->Command3->isEnabled()) << c.name;
    } else {
      EXPECT_EQ(dialogs->texts(), QStringList{QString("The bill file %1 could not be read. %2").arg(billPath, c.reason)})
          << c.name;
      EXPECT_EQ(f5()->bills->rowCount(), 0) << c.name;
    }
    if (!c.pipe) {
      EXPECT_EQ(billFile(), before) << c.name;
    }
    // The time covers storing as well as listing. Opening a named pipe in the ordinary way can
    // block until the other end is opened, which would freeze the program.
    EXPECT_LT(t.elapsed(), 2000) << c.name << ": a step waited";
    if (pipe) {
      EXPECT_FALSE(pipe->released()) << c.name << ": a step waited on the pipe";
    }
  }
}

// The prepared bills are out of numeric order and the new 110 repeats the first, so a list that
// sorted or merged its lines would fail here.
TEST_F(BillTest, TheListShowsTheStoredBillsInFileOrder) {
  prepareFile(records({110, -5, 16}));
  toBill("100");
  f4()->Command2->click();
  toList();
  EXPECT_TRUE(f5()->isVisible());
  EXPECT_FALSE(f4()->isVisible());
  EXPECT_EQ(lines(f5()), QStringList({"110", "-5", "16", "110"}));
  EXPECT_TRUE(f5()->Command3->isEnabled());
  EXPECT_EQ(f5()->listIndex(), -1);
  EXPECT_EQ(billAmount(), 110);  // the last record read
}

// Remove Item and Save touch different things: the first changes only the list, the second only
// the file. Refresh reads the file again, so the removed -5 returns and the stored 0 appears.
TEST_F(BillTest, RemoveItemThenSaveStoresZeroAndRefreshBringsTheLineBack) {
  prepareFile(records({110, -5}));
  toBill("15");
  f4()->Command2->click();
  toList();
  ASSERT_EQ(lines(f5()), QStringList({"110", "-5", "16"}));

  // With no line selected Remove Item does nothing.
  f5()->Command2->click();
  EXPECT_EQ(lines(f5()).size(), 3);
  EXPECT_TRUE(f5()->Command3->isEnabled());

  selectLine(f5(), 1);
  f5()->Command2->click();
  EXPECT_EQ(lines(f5()), QStringList({"110", "16"}));
  EXPECT_FALSE(f5()->Command3->isEnabled());
  // The selection must go with the line. If it moved on to the next one, another click would
  // remove a bill nobody had chosen.
  EXPECT_EQ(f5()->listIndex(), -1);
  EXPECT_EQ(billFile(), records({110, -5, 16}));  // the file keeps the bill

  f5()->Command4->click();  // no line selected
  // With no line selected the line text is empty, which reads as the number 0 and is stored as a
  // bill like any other.
  EXPECT_EQ(billFile(), records({110, -5, 16, 0}));
  EXPECT_TRUE(f5()->Command3->isEnabled());
  EXPECT_EQ(lines(f5()), QStringList({"110", "16"}));

  f5()->Command3->click();
  EXPECT_EQ(lines(f5()), QStringList({"110", "-5", "16", "0"}));
}

// Save takes the selected line's text through the same rounding and range check as the bill
// screen. The value 32767 at the upper edge must come through unchanged.
TEST_F(BillTest, SaveAppendsACopyOfTheSelectedBill) {
  prepareFile(records({-5, 32767}));
  toBill("100");
  f4()->Command2->click();
  toList();
  selectLine(f5(), 0);
  f5()->Command4->click();
  selectLine(f5(), 1);
  f5()->Command4->click();
  // The file grows to five records while the list keeps its three lines, since Save does not
  // reload it.
  EXPECT_EQ(billFile(), records({-5, 32767, 110, -5, 32767}));
  EXPECT_EQ(billAmount(), 32767);
  EXPECT_EQ(lines(f5()).size(), 3);  // the list itself does not change
}

// Screens are hidden rather than unloaded, so coming back to the list shows the lines of the first
// visit. The second 110 is in the file from its click on, but appears only after Refresh.
TEST_F(BillTest, TheListFillsOnItsFirstDisplayOnly) {
  toBill("100");
  f4()->Command2->click();
  toList();
  f5()->Command1->click();
  EXPECT_TRUE(f4()->isVisible());
  EXPECT_EQ(f4()->Text1->text(), "110");
  f4()->Command2->click();
  toList();
  EXPECT_EQ(lines(f5()), QStringList({"110"}));
  f5()->Command3->click();
  EXPECT_EQ(lines(f5()), QStringList({"110", "110"}));
}

// The next record number is length / 2 + 1 with halves rounded to even, so odd lengths take turns.
// Length 1 gives 1.5, record 2, and a zero byte fills the gap; length 3 gives 2.5, also record 2,
// and the stray byte is overwritten. Lengths 5 and 7 give 3.5 and 4.5, both record 4, with the
// same two outcomes.
TEST_F(BillTest, AnOddLengthFileListsWholeRecordsAndAppendsHalfToEven) {
  // The explicit lengths are needed because the data holds zero bytes, at which a plain string
  // would end. A bill of 110 is stored low byte first, as 6e 00.
  const struct { QByteArray before; QStringList listed; QByteArray after; } cases[] = {
      {QByteArray("\x09", 1), {}, QByteArray("\x09\x00\x6e\x00", 4)},
      {QByteArray("\x01\x00\x09", 3), {"1"}, QByteArray("\x01\x00\x6e\x00", 4)},
      {QByteArray("\x01\x00\x02\x00\x09", 5), {"1", "2"}, QByteArray("\x01\x00\x02\x00\x09\x00\x6e\x00", 8)},
      {QByteArray("\x01\x00\x02\x00\x03\x00\x09", 7), {"1", "2", "3"},
       QByteArray("\x01\x00\x02\x00\x03\x00\x6e\x00", 8)},
  };
  for (const auto& c : cases) {
    prepareFile(c.before);
    restart();
    // Displayed before the new bill is stored, so the list shows only the whole records that were
    // there and leaves out the odd byte.
    f5()->display();
    EXPECT_EQ(lines(f5()), c.listed) << c.before.size();
    toBill("100");
    f4()->Command2->click();
    EXPECT_EQ(billFile().toHex(), c.after.toHex()) << c.before.size();
  }
}

// Name and bill line must appear exactly as typed. A label that guessed the text format would
// treat "<i>Asha</i>" as markup and hide the tags, so the test also compares the text that
// accessibility reports.
TEST_F(BillTest, TheSheetAsksTheNameAndShowsTheBillBoxAsItIs) {
  const struct { const char* box; std::optional<QString> name; const char* line; const char* shownName; } cases[] = {
      {"110", "Asha Rao", "Your Bill is Rs 110", "Asha Rao"},
      {"16.5", "  Ravi ", "Your Bill is Rs 16.5", "  Ravi "},
      {"12 abc", "", "Your Bill is Rs 12 abc", ""},
      {"3.3", std::nullopt, "Your Bill is Rs 3.3", ""},
      {"<b>5</b>", "<i>Asha</i> & Co", "Your Bill is Rs <b>5</b>", "<i>Asha</i> & Co"},
  };
  // What the operator sees (and a screen reader reads), not just the caption set.
  const auto shown = [](QLabel* label) {
    return QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
  };
  toBill("100");
  for (const auto& c : cases) {
    f4()->Text1->setText(c.box);
    // Without a name no answer is queued, and the sheet must still open, with an empty name.
    if (c.name) dialogs->queueInput(*c.name);
    // Starts as true, so the check below also fails when no prompt appears at all.
    bool sheetVisibleDuringPrompt = true;
    // Set anew in each round, because the handler refers to this round's local variable.
    dialogs->onShow([&](const deskset::testing::ShownBox& b) {
      if (b.kind == deskset::testing::ShownBox::Input) sheetVisibleDuringPrompt = f6()->isVisible();
    });
    f4()->Command4->click();
    ASSERT_NE(dialogs->last(), nullptr);
    EXPECT_EQ(dialogs->last()->text, "Please enter your Name");
    EXPECT_EQ(dialogs->last()->title, "Name");
    EXPECT_FALSE(sheetVisibleDuringPrompt) << c.box;
    EXPECT_TRUE(f6()->isVisible());
    EXPECT_FALSE(f4()->isVisible());
    EXPECT_EQ(f6()->Label3->text(), c.shownName) << c.box;
    EXPECT_EQ(f6()->Label4->text(), c.line);
    EXPECT_EQ(shown(f6()->Label3), c.shownName) << c.box;
    EXPECT_EQ(shown(f6()->Label4), c.line);
    f6()->Command2->click();
    EXPECT_TRUE(f4()->isVisible());
    EXPECT_EQ(f4()->Text1->text(), c.box);  // returning leaves the bill box alone
  }
}

TEST_F(BillTest, PrintOkPrintsTheSheetAndCancelPrintsNothing) {
  toBill("15");
  dialogs->queueInput("Asha");
  f4()->Command4->click();
  // Sends the output to a file, so the test can see whether anything was printed and what it says.
  printer.pdfFile = dir.filePath("sheet.pdf");

  // A cancelled dialog still counts as shown, and landscape is already set by then, but no file
  // may appear.
  printer.answer = false;
  f6()->Command1->click();
  EXPECT_EQ(printer.shown, 1);
  EXPECT_EQ(printer.orientation, QPageLayout::Landscape);
  EXPECT_FALSE(QFile::exists(printer.pdfFile));

  printer.answer = true;
  f6()->Command1->click();
  EXPECT_EQ(printer.shown, 2);
  const QByteArray pdf = fileBytes(printer.pdfFile);
  ASSERT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
  EXPECT_EQ(f6()->Label3->text(), "Asha");
  EXPECT_EQ(f6()->Label4->text(), "Your Bill is Rs 16.5");
  EXPECT_TRUE(f6()->isVisible());
  EXPECT_EQ(dialogs->shown().size(), 1u);  // only the name prompt

  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  // The checks above have already run by now; only those on the text inside the PDF depend on this
  // tool.
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext not installed";
  QProcess p;
  p.start(pdftotext, {printer.pdfFile, "-"});
  ASSERT_TRUE(p.waitForFinished(20000));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* expected : {"Hotel Saffron", "Mr/Mrs", "Asha", "Your Bill is Rs 16.5"})
    EXPECT_TRUE(text.contains(expected)) << expected << " in " << text.toStdString();
  // The Print button's caption would be found if the drawn area reached down to the buttons.
  EXPECT_FALSE(text.contains("Print")) << "buttons are not part of the sheet";
}

// A sheet printed to a file that cannot take it all says so and keeps the old
// file.
TEST_F(BillTest, PrintToAFileThatCannotBeWrittenKeepsTheOldFile) {
  writeBytes(dir.filePath("sheet.pdf"), "old sheet");
  // Kept for the whole test, so that the last check can tell whether printing ever waited on it.
  const deskset::testing::NamedPipe pipe(dir.filePath("pipe.pdf"));
  const struct {
    const char* name;
    const char* file;
    bool full;
    const char* reason;
  } cases[] = {
      {"cut off by a full disk", "sheet.pdf", true, "The file would be larger than this system allows."},
      {"a named pipe", "pipe.pdf", false, "It is a named pipe, not a file."},
  };
  toBill("15");
  dialogs->queueInput("Asha");
  f4()->Command4->click();
  for (const auto& c : cases) {
    dialogs->clear();
    printer.pdfFile = dir.filePath(c.file);
    QElapsedTimer t;
    t.start();
    {
      std::optional<deskset::testing::FileSizeLimit> limit;
      // A limit of 1000 bytes is less than the printed sheet needs, so the output breaks off
      // part-way.
      if (c.full) limit.emplace(1000);
      f6()->Command1->click();
    }
    EXPECT_LT(t.elapsed(), 2000) << c.name << ": the step waited";
    // Checked in both cases: the new sheet may replace the old one only once it is complete.
    EXPECT_EQ(fileBytes(dir.filePath("sheet.pdf")), "old sheet") << c.name;
    // Reported by hand instead of asserted, so that a missing or extra message skips the rest of
    // this case and the next one still runs.
    if (dialogs->shown().size() != 1u) {
      ADD_FAILURE() << c.name << ": " << dialogs->shown().size() << " messages";
      continue;
    }
    EXPECT_EQ(dialogs->last()->text,
              QString("The bill could not be printed on %1. %2").arg(dir.filePath(c.file), c.reason));
    EXPECT_EQ(dialogs->last()->title, "Error");
    EXPECT_TRUE(f6()->isVisible());
  }
  EXPECT_FALSE(pipe.released()) << "printing waited on the named pipe";
}

// Walks through the screens by their buttons and checks after every click that the expected screen
// is the only visible one. The order matters: Add Transaction comes before Check Transaction,
// which is disabled until a bill is stored.
TEST_F(BillTest, ThePathThroughTheScreens) {
  struct Step {
    QAbstractButton* button;
    QWidget* shows;
  };
  // Queued ahead for the name prompt that opens on the way to the bill sheet.
  dialogs->queueInput("x");
  const Step steps[] = {
      {f1()->Command2, f2()}, {f2()->Command1, f3()}, {f3()->Command1, f2()}, {f2()->Command1, f3()},
      {f3()->Command2, f4()}, {f4()->Command2, f4()}, {f4()->Command3, f5()}, {f5()->Command1, f4()},
      {f4()->Command4, f6()}, {f6()->Command2, f4()}, {f4()->Command1, f3()},
  };
  for (const Step& s : steps) {
    const QString from = s.button->window()->objectName();
    s.button->click();
    const auto top = QApplication::topLevelWidgets();
    for (QWidget* w : {(QWidget*)f1(), (QWidget*)f2(), (QWidget*)f3(), (QWidget*)f4(), (QWidget*)f5(),
                       (QWidget*)f6()})
      EXPECT_EQ(w->isVisible(), w == s.shows)
          << from.toStdString() << "." << s.button->objectName().toStdString() << " -> "
          << w->objectName().toStdString();
  }
  EXPECT_FALSE(dialogs->ended());
}

// Tries both ways out on all six screens, with a restart before each, because a program that has
// ended cannot show that the next button ends it too.
TEST_F(BillTest, EndAndTheCloseButtonEndTheProgramOnEveryScreen) {
  // A function rather than a fixed list, so the buttons are fetched anew after each restart() and
  // belong to the current screens.
  const auto endButtons = [this] {
    return std::vector<QAbstractButton*>{f1()->Command3, f2()->Command2, f3()->Command3,
                                         f4()->Command5, f5()->Command5, f6()->Command3};
  };
  for (size_t i = 0; i < 6; ++i) {
    restart();
    QAbstractButton* end = endButtons()[i];
    end->click();
    EXPECT_TRUE(dialogs->ended()) << end->window()->objectName().toStdString();
    EXPECT_EQ(dialogs->endStatus(), 0);
  }
  for (size_t i = 0; i < 6; ++i) {
    restart();
    QWidget* screen = endButtons()[i]->window();
    // Most screens are hidden after a restart, so each is shown first and then closed as a user
    // would close it.
    screen->show();
    screen->close();
    EXPECT_TRUE(dialogs->ended()) << screen->objectName().toStdString();
  }
}
