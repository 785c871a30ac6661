/*
 * Shows a report in Qt's print preview and sends it to a printer or a PDF file. The preview asks
 * for its pages through paintRequested, which leads to paint(), while an export sets up a PDF
 * printer of its own. Both routes end in render(), which lays the report out anew for the target's
 * paper, so a change of paper moves the page breaks too. Output to a file goes through
 * printPages(), whose reason for a failure reaches the user in a message.
 */
#include "reportwindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QToolBar>

#include "commondialog/printpages.h"

namespace deskset::report {

namespace {

// An inch has 1440 twips and 72 points: 1440 / 72 = 20.
constexpr double kTwipsPerPoint = 20.0;

QSizeF paperTwips(const QPrinter& printer) {
  const QSizeF points = printer.pageLayout().fullRectPoints().size();
  return points * kTwipsPerPoint;
}

}  // namespace

ReportWindow::ReportWindow(Definition def, Data data, QWidget* parent)
    : QPrintPreviewDialog(parent), def_(std::move(def)), data_(std::move(data)) {
  // The dialog prints to the printer it was made with.
  printer()->setFullPage(true);
  setObjectName(QStringLiteral("ReportWindow"));
  setWindowTitle(def_.caption);
  setModal(false);
  // Twips to pixels at 96 dpi.
  const QRect& g = def_.windowTwips;
  // A definition that sets no rectangle has an invalid one, and the dialog then keeps its own size
  // and place.
  if (g.isValid()) setGeometry(twipsToPixels(g));

  connect(this, &QPrintPreviewDialog::paintRequested, this, &ReportWindow::paint);

  // The toolbar belongs to the preview dialog and is looked up by type. If there is none,
  // exportAction_ stays null and the window works without the command.
  if (QToolBar* bar = findChild<QToolBar*>()) {
    bar->addSeparator();
    exportAction_ = bar->addAction(tr("Export PDF"));
    exportAction_->setObjectName(QStringLiteral("exportPdf"));
    exportAction_->setToolTip(tr("Save the report as a PDF file"));
    connect(exportAction_, &QAction::triggered, this, &ReportWindow::exportPdfAsked);
  }
}

ReportWindow::~ReportWindow() = default;

QVector<Page> ReportWindow::pages() const {
  // printer() is not a const method, hence the cast; only the page layout is read.
  return layOut(def_, data_, paperTwips(*const_cast<ReportWindow*>(this)->printer()));
}

bool ReportWindow::render(QPagedPaintDevice& device) const {
  const QVector<Page> all = layOut(def_, data_, device.pageLayout().fullRectPoints().size() * kTwipsPerPoint);
  QPainter painter;
  if (!painter.begin(&device)) return false;
  // The horizontal resolution serves both directions: at 720 dpi a twip is 720 / 1440 = 0.5
  // pixels.
  const double scale = device.logicalDpiX() / 1440.0;
  for (int i = 0; i < all.size(); ++i) {
    // begin() has already started the first page, so a newPage() before page 0 would leave a blank
    // sheet in front.
    if (i > 0) device.newPage();
    paintPage(painter, all[i], scale);
  }
  return painter.end();
}

void ReportWindow::paint(QPrinter* p) {
  // The report keeps the paper's whole area and sets its own margins.
  p->setFullPage(true);
  // The preview draws its pages through a picture engine; a print that the
  // preview sends to a file is written whole or not at all.
  if (p->outputFileName().isEmpty() || !p->paintEngine() || p->paintEngine()->type() == QPaintEngine::Picture) {
    render(*p);
    return;
  }
  QString reason;
  if (!commondialog::printPages(*p, [this](QPagedPaintDevice& d) { return render(d); }, &reason))
    tellNotWritten(p->outputFileName(), reason);
}

bool ReportWindow::exportPdf(const QString& path, QString* reason) const {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  // Taking over the paper chosen in the window makes the PDF break its pages where pages() does.
  pdf.setPageLayout(const_cast<ReportWindow*>(this)->printer()->pageLayout());
  pdf.setFullPage(true);
  pdf.setDocName(def_.caption);
  return commondialog::printPages(pdf, [this](QPagedPaintDevice& d) { return render(d); }, reason);
}

void ReportWindow::tellNotWritten(const QString& path, const QString& reason) {
  QMessageBox::warning(this, def_.caption, tr("The report could not be written to %1.\n%2").arg(path, reason));
}

void ReportWindow::exportPdfAsked() {
  QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), QString(), tr("PDF files (*.pdf)"));
  if (path.isEmpty()) return;
  // A name typed as "bill" becomes "bill.pdf", while "BILL.PDF" stays as it is because case is
  // ignored.
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  QString reason;
  if (!exportPdf(path, &reason)) tellNotWritten(path, reason);
}

}  // namespace deskset::report
