/*
 * Checks the dialog object against the scripted backend, and the font dialog with its real
 * widgets. The CommonDialog cases queue answers, call the Show functions and then compare the
 * properties, the printer or the backend's log. The FontDialog cases build the dialog directly:
 * one reads its choice without showing it, the other shows it and sends key presses to its font
 * page.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QFontDialog>
#include <QGroupBox>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "commondialog/commondialog.h"
#include "commondialog/fontdialog.h"
#include "scripted_common_dialog.h"

using namespace deskset::commondialog;
using deskset::commondialog::testing::Kind;
using deskset::commondialog::testing::ScriptedBackend;

TEST(CommonDialog, FileNameCarriesFromOneDialogToTheNext) {
  ScriptedBackend backend;
  CommonDialog d(backend);
  backend.queueOpen("/home/ann/letter.txt");
  backend.queueCancel(Kind::Save);
  backend.queueSave("/home/ann/copy.txt");
  ASSERT_TRUE(d.ShowOpen());
  EXPECT_EQ(d.FileName, "/home/ann/letter.txt");
  EXPECT_FALSE(d.ShowSave());
  EXPECT_EQ(d.FileName, "/home/ann/letter.txt") << "a cancel keeps the path chosen last";
  ASSERT_TRUE(d.ShowSave());
  ASSERT_EQ(backend.shown().size(), 3u);
  // Entries 1 and 2 are the two Save dialogs. The log is taken before an answer is written, so the
  // second Save still shows letter.txt although FileName ends as copy.txt.
  EXPECT_EQ(backend.shown()[1].fileName, "/home/ann/letter.txt");
  EXPECT_EQ(backend.shown()[2].fileName, "/home/ann/letter.txt");
  EXPECT_EQ(d.FileName, "/home/ann/copy.txt");
  EXPECT_EQ(backend.kinds(), "Open Save Save");
}

TEST(CommonDialog, EveryDialogReportsACancelAndChangesNothing) {
  ScriptedBackend backend;
  CommonDialog d(backend);
  d.FileName = "/tmp/a.rtf";
  d.Color = Qt::red;
  // setFont writes Color too, so red is given again for the colour check below to hold.
  d.setFont({"Liberation Serif", 12, true, false, true, false, Qt::red});
  const FontChoice before = d.font();
  // Queued in the same order as the calls below, since the backend matches only the front answer.
  for (Kind k : {Kind::Open, Kind::Save, Kind::Printer, Kind::Color, Kind::Font}) backend.queueCancel(k);
  EXPECT_FALSE(d.ShowOpen());
  EXPECT_FALSE(d.ShowSave());
  EXPECT_FALSE(d.ShowPrinter());
  EXPECT_FALSE(d.ShowColor());
  EXPECT_FALSE(d.ShowFont());
  EXPECT_EQ(d.FileName, "/tmp/a.rtf");
  EXPECT_EQ(d.Color, QColor(Qt::red));
  EXPECT_EQ(d.font().name, before.name);
  EXPECT_EQ(d.font().size, before.size);
  EXPECT_TRUE(d.FontBold);
  EXPECT_TRUE(d.FontUnderline);
  // Tells queued cancels from mismatches: both make Show return false, but only a mismatch is
  // counted here.
  EXPECT_EQ(backend.unanswered(), 0);
}

TEST(CommonDialog, ADialogWithoutItsAnswerQueuedCountsAsUnansweredAndCancels) {
  ScriptedBackend backend;
  CommonDialog d(backend);
  // A Save answer meets an Open dialog, so it is not used up and allAnswered() stays false.
  backend.queueSave("/tmp/x");
  EXPECT_FALSE(d.ShowOpen());
  EXPECT_EQ(backend.unanswered(), 1);
  EXPECT_FALSE(backend.allAnswered());
  EXPECT_TRUE(d.FileName.isEmpty());
}

TEST(CommonDialog, FontEffectsOnlyUnderTheEffectsFlag) {
  ScriptedBackend backend;
  CommonDialog d(backend);
  const FontChoice arialRed{"Arial", 12, true, true, true, true, Qt::red};
  backend.queueFont(arialRed);
  ASSERT_TRUE(d.ShowFont());
  EXPECT_EQ(d.FontName, "Arial");
  EXPECT_FALSE(d.FontUnderline);
  EXPECT_FALSE(d.FontStrikethru);
  // The queued red was replaced by the dialog's own colour, still the default black.
  EXPECT_EQ(d.Color, QColor(Qt::black));

  d.Flags = FontPrinterFonts | FontEffects;
  backend.queueFont(arialRed);
  ASSERT_TRUE(d.ShowFont());
  // FontPrinterFonts is 2 and FontEffects is 256; the sum shows that the dialog leaves the flags
  // as they were set.
  EXPECT_EQ(d.Flags, 258);
  EXPECT_FLOAT_EQ(d.FontSize, 12.f);
  EXPECT_TRUE(d.FontBold);
  EXPECT_TRUE(d.FontItalic);
  EXPECT_TRUE(d.FontUnderline);
  EXPECT_TRUE(d.FontStrikethru);
  EXPECT_EQ(d.Color, QColor(Qt::red));
  EXPECT_EQ(backend.shown()[1].flags, 258);
}

TEST(CommonDialog, FilterInQtForm) {
  ScriptedBackend backend;
  CommonDialog d(backend);
  // The first case has patterns in its description and must not list them twice; the second splits
  // into four parts, which make two entries joined by ";;".
  struct Case {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"text(*.txt;*.doc)|*.txt;*.doc", "text (*.txt *.doc)"},
      {"Rich text|*.rtf|All files|*.*", "Rich text (*.rtf);;All files (*.*)"},
      {"", ""},
  };
  for (const Case& c : cases) {
    d.Filter = c.filter;
    EXPECT_EQ(d.qtFilter(), c.qt) << c.filter;
  }
}

TEST(CommonDialog, PrinterStartsInTheOrientationAndPrintsWhereTheUserChose) {
  // Declared first and so destroyed last, after the printer that writes into this directory.
  QTemporaryDir dir;
  ScriptedBackend backend;
  CommonDialog d(backend);
  d.Orientation = Landscape;
  backend.queuePrintToPdf(dir.filePath("out.pdf"));
  ASSERT_TRUE(d.ShowPrinter());
  // The scripted backend sets only the output format and file, so landscape here comes from what
  // ShowPrinter copied in before asking.
  EXPECT_EQ(d.printer().pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(backend.shown()[0].orientation, Landscape);
  QPainter painter;
  ASSERT_TRUE(painter.begin(&d.printer()));
  painter.drawText(100, 100, "hello");
  // Ending the painter completes the document, so the file is read only after this.
  painter.end();
  QFile pdf(dir.filePath("out.pdf"));
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  // A PDF file starts with these five bytes, which is enough to show that the output went to the
  // chosen path in that format.
  EXPECT_TRUE(pdf.read(5) == "%PDF-");
}

TEST(FontDialog, OffersUnderlineStrikeThroughAndColourOnlyWithEffects) {
  const FontChoice start{"Liberation Sans", 14, true, false, true, false, Qt::blue};
  FontDialog with(start, true);
  ASSERT_NE(with.findChild<QPushButton*>("colorButton"), nullptr);
  const FontChoice c = with.choice();
  EXPECT_EQ(c.name, "Liberation Sans");
  EXPECT_FLOAT_EQ(c.size, 14.f);
  EXPECT_TRUE(c.bold);
  EXPECT_TRUE(c.underline);
  EXPECT_EQ(c.color, QColor(Qt::blue));

  FontDialog without(start, false);
  EXPECT_EQ(without.findChild<QPushButton*>("colorButton"), nullptr);
  // The check boxes still exist without effects; it is the group around them that is hidden, so
  // the test looks at the parent.
  for (QCheckBox* box : without.findChildren<QCheckBox*>())
    EXPECT_TRUE(box->parentWidget()->isHidden()) << box->text().toStdString();
  // The start value has underline set, so false here shows that choice() masks it and does not
  // merely pass on an unset one.
  EXPECT_FALSE(without.choice().underline);
}

// Enter and Escape answer the whole dialog, from wherever the focus stands
// in its font page.
TEST(FontDialog, EnterAndEscapeAnswerTheWholeDialog) {
  struct Case {
    Qt::Key key;
    const char* where;
    int result;
  } cases[] = {{Qt::Key_Return, "QLineEdit", QDialog::Accepted}, {Qt::Key_Return, "QListView", QDialog::Accepted},
               {Qt::Key_Escape, "QLineEdit", QDialog::Rejected}, {Qt::Key_Escape, "QListView", QDialog::Rejected}};
  for (const Case& c : cases) {
    FontDialog dialog({"Liberation Sans", 14, false, false, false, false, Qt::black}, true);
    auto* page = dialog.findChild<QFontDialog*>();
    ASSERT_NE(page, nullptr);
    // Neither Accepted (1) nor Rejected (0), so a dialog that never finishes fails the comparison
    // in every case.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&](int r) { result = r; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWidget* family = nullptr;
    // The class is matched by name because the table holds strings; hidden widgets are passed
    // over, and the last visible match is used.
    for (QWidget* w : page->findChildren<QWidget*>())
      if (w->inherits(c.where) && w->isVisible()) family = w;
    ASSERT_NE(family, nullptr) << c.where;
    family->setFocus();
    QTest::keyClick(family, c.key);
    EXPECT_EQ(result, c.result) << c.key << " in " << c.where;
    EXPECT_FALSE(dialog.isVisible()) << c.key << " in " << c.where;
    // isHidden() looks at the page itself and not at its closed parent, so it would turn true if
    // the key had closed the page on its own.
    EXPECT_FALSE(page->isHidden()) << c.key << " in " << c.where << ": the font page stays in its dialog";
  }
}
