#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <optional>

#include "comma_locale.h"
#include "file_edges.h"
#include "report.h"
#include "reportwindow.h"

using namespace deskset::report;

namespace {

// A small banded report: 1440 margins, a 1000-high detail band.
Definition smallReport() {
  // The heights that the page sums below rest on are 500, 300, 1000, 200 and 400. Margins keep the
  // definition's default of 1440, and the detail field sits 100 below the top of its band.
  Definition d;
  d.caption = "Test Report";
  d.reportHeader = {"Head", 500, {{Item::Label, "Title", "Title", {}, 0, 0, 3000, 400, {}, false}}};
  d.pageHeader = {"PageHead", 300, {{Item::Label, "Heading", "Amount", {}, 0, 0, 1000, 300, {}, false}}};
  d.detail = {"Detail", 1000, {{Item::Field, "Amount", {}, "amount", 0, 100, 1000, 300, {}, false}}};
  d.pageFooter = {"PageFoot", 200, {}};
  d.reportFooter = {"Foot", 400, {{Item::Sum, "Total", {}, "amount", 0, 0, 1000, 300, {}, false}}};
  return d;
}

// Row i holds the amount i, so the total of n rows is n(n+1)/2; with n = 0 only the column names
// remain.
Data amounts(int n) {
  Data data;
  data.columns = {"name", "amount"};
  for (int i = 1; i <= n; ++i) data.rows.append({QString("row %1").arg(i), double(i)});
  return data;
}

QStringList named(const Page& page, const QString& name) {
  QStringList out;
  for (const auto& t : page.texts)
    if (t.name == name) out << t.text;
  return out;
}

// Paper 12000 high: 12000 - 1440 - 200 = 10360 is the page footer's top.
const QSizeF kPaper(12000, 12000);

}  // namespace

TEST(ReportLayout, BandsFallOnPagesInOrder) {
  const struct { int rows; int pages; QVector<int> detailsPerPage; } cases[] = {
      {0, 1, {0}},
      {1, 1, {1}},
      // First page: 1440 + 500 + 300 = 2240, then 7 lines end at 9240 and
      // the 400-high report footer ends at 9640, above the page footer (10360).
      {7, 1, {7}},
      // The eighth line ends at 10240: no room left for the report footer.
      {8, 2, {8, 0}},
      {9, 2, {8, 1}},
      // Next pages: 1440 + 300 = 1740, then 8 lines end at 9740.
      {16, 2, {8, 8}},
      {17, 3, {8, 8, 1}},
  };
  for (const auto& c : cases) {
    const auto pages = layOut(smallReport(), amounts(c.rows), kPaper);
    ASSERT_EQ(pages.size(), c.pages) << c.rows;
    // n runs on across the pages, so a detail line that is lost, repeated or out of order fails
    // here.
    int n = 1;
    for (int p = 0; p < pages.size(); ++p) {
      const QStringList details = named(pages[p], "Amount");
      EXPECT_EQ(details.size(), c.detailsPerPage[p]) << c.rows << " page " << p;
      for (const QString& d : details) EXPECT_EQ(d, QString::number(n++));
      EXPECT_EQ(named(pages[p], "Heading"), QStringList{"Amount"});
      EXPECT_EQ(named(pages[p], "Title").size(), p == 0 ? 1 : 0);
      // The total belongs to the last page alone, even when that page holds no detail line, as
      // with 8 rows.
      EXPECT_EQ(named(pages[p], "Total").size(), p == pages.size() - 1 ? 1 : 0);
    }
    // The sum covers all pages and not just the last: 17 rows give 153.
    EXPECT_EQ(named(pages.last(), "Total"), QStringList{QString::number(c.rows * (c.rows + 1) / 2)});
  }
}

TEST(ReportLayout, ReportFooterThatDoesNotFitGoesOnANewPage) {
  Definition d = smallReport();
  d.reportFooter.height = 300;
  // Eight lines end at 10240; 10240 + 300 passes the footer's top at 10360.
  const auto pages = layOut(d, amounts(8), kPaper);
  ASSERT_EQ(pages.size(), 2);
  EXPECT_EQ(named(pages[1], "Total"), QStringList{"36"});
  // The new page carries the footer only; no detail line moves over with it.
  EXPECT_TRUE(named(pages[1], "Amount").isEmpty());
}

TEST(ReportLayout, BandsArePlacedFromTheMargins) {
  const auto pages = layOut(smallReport(), amounts(2), kPaper);
  QVector<QRectF> rects;
  for (const auto& t : pages[0].texts)
    if (t.name == "Amount") rects << t.rect;
  ASSERT_EQ(rects.size(), 2);
  // 2240 is the top margin plus the report and page headers (1440 + 500 + 300); the second line
  // starts one band height lower.
  EXPECT_EQ(rects[0], QRectF(1440, 2240 + 100, 1000, 300));
  EXPECT_EQ(rects[1], QRectF(1440, 3240 + 100, 1000, 300));
}

TEST(ReportLayout, ABandTallerThanThePageStillEnds) {
  Definition d = smallReport();
  // This band is taller than the 12000-high paper, so no page can ever have room for it, and the
  // layout must place it anyway to come to an end.
  d.detail.height = 20000;
  const auto pages = layOut(d, amounts(3), kPaper);
  EXPECT_EQ(pages.size(), 4);  // one line a page, then the footer
}

TEST(ReportLayout, FieldsShowNumbersInTheGeneralFormat) {
  // A null double must show as empty text, not as 0.
  const struct { QVariant value; QString text; } cases[] = {
      {2500000.0, "2500000"}, {18.25, "18.25"}, {qlonglong(7), "7"},
      {QString("Ravi"), "Ravi"}, {QVariant(), ""}, {QVariant(QMetaType::fromType<double>()), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(fieldText(c.value), c.text) << c.text.toStdString();
}

TEST(ReportLayout, FieldsKeepThePointUnderACommaDecimalLocale) {
  DESKSET_UNDER_COMMA_LOCALE(german);
  EXPECT_EQ(fieldText(18.25), "18.25");
  EXPECT_EQ(fieldText(QString("18.25")), "18.25");
}

TEST(ReportWindow, OpensWhereItsDefinitionSaysAndExportsAPdf) {
  Definition d = smallReport();
  d.windowTwips = QRect(60, 420, 11880, 8520);
  ReportWindow w(d, amounts(30));
  EXPECT_EQ(w.windowTitle(), "Test Report");
  EXPECT_FALSE(w.isModal());
  // At 96 dpi a pixel is 15 twips: 60, 420, 11880 and 8520 become 4, 28, 792 and 568.
  EXPECT_EQ(w.geometry(), QRect(4, 28, 792, 568));
  EXPECT_GT(w.pages().size(), 1);
  EXPECT_NE(w.findChild<QAction*>("exportPdf"), nullptr);

  QTemporaryDir dir;
  const QString path = dir.path() + "/report.pdf";
  ASSERT_TRUE(w.exportPdf(path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  // The newline or space after the name keeps the page tree's "/Type /Pages" out of the count.
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 0 + w.pages().size())
      << "one PDF page per report page";
  EXPECT_FALSE(w.exportPdf(dir.path() + "/no/such/folder/report.pdf"));
}

// Exporting, or printing to a file, over a file that the disk cannot take
// whole, or over a named pipe: the window says which file and why, and the old
// file keeps its bytes.
TEST(ReportWindow, AnExportThatCannotBeWrittenSaysWhyAndKeepsTheOldFile) {
  QTemporaryDir dir;
  const QString old = dir.filePath("report.pdf");
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old report");
  }
  const deskset::testing::NamedPipe pipe(dir.filePath("pipe.pdf"));
  const struct {
    const char* name;
    QString path;
    bool full;
    const char* reason;
  } cases[] = {
      {"cut off by a full disk", old, true, "The file would be larger than this system allows."},
      {"a named pipe", pipe.path(), false, "It is a named pipe, not a file."},
  };
  // Runs a command of the window, answering its file dialog with path and
  // giving back the text of the message it then shows.
  const auto messageOf = [](QAction* command, const QString& path) {
    QString message;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* files = qobject_cast<QFileDialog*>(modal)) {
        // Typed into its name box, as a user does.
        if (auto* name = files->findChild<QLineEdit*>("fileNameEdit")) name->setText(path);
        static_cast<QDialog*>(files)->done(QDialog::Accepted);  // its replacement agreed
      } else if (auto* printing = qobject_cast<QPrintDialog*>(modal)) {
        // OK, later, so that the question it may ask meets this timer again.
        QMetaObject::invokeMethod(printing, "accept", Qt::QueuedConnection);
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
          yes->click();  // replace the file
        } else {
          message = box->text();
          box->accept();
        }
      }
    });
    answer.start(20);
    command->trigger();
    return message;
  };
  for (const auto& c : cases) {
    ReportWindow w(smallReport(), amounts(30));
    w.show();
    QAction* print = nullptr;
    for (QAction* a : w.findChildren<QAction*>())
      if (a->text() == "Print") print = a;
    ASSERT_NE(print, nullptr);
    QElapsedTimer t;
    t.start();
    {
      std::optional<deskset::testing::FileSizeLimit> limit;
      if (c.full) limit.emplace(1000);
      QString reason;
      EXPECT_FALSE(w.exportPdf(c.path, &reason)) << c.name;
      EXPECT_EQ(reason, c.reason) << c.name;
      const QString told = QString("The report could not be written to %1.\n%2").arg(c.path, c.reason);
      EXPECT_EQ(messageOf(w.findChild<QAction*>("exportPdf"), c.path), told) << c.name << ", Export PDF";
      // Print, its dialog set to print to the file.
      w.printer()->setOutputFormat(QPrinter::PdfFormat);
      w.printer()->setOutputFileName(c.path);
      EXPECT_EQ(messageOf(print, c.path), told) << c.name << ", Print";
    }
    EXPECT_LT(t.elapsed(), 5000) << c.name << ": the export waited";
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old report") << c.name;
  }
  EXPECT_FALSE(pipe.released()) << "the export waited on the named pipe";
}

// The preview's Print to a file that can be written writes the whole report.
TEST(ReportWindow, PrintToAFileWritesEveryPage) {
  QTemporaryDir dir;
  ReportWindow w(smallReport(), amounts(30));
  w.printer()->setOutputFormat(QPrinter::PdfFormat);
  w.printer()->setOutputFileName(dir.filePath("printed.pdf"));
  w.show();
  emit w.paintRequested(w.printer());
  QFile f(dir.filePath("printed.pdf"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray pdf = f.readAll();
  EXPECT_TRUE(pdf.startsWith("%PDF"));
  EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page "), 0 + w.pages().size());
}
