/*
 * Shows a report in a print preview and writes it to PDF. Both ways end in render(), which lays
 * the definition and data out afresh for the paper of the printer it is handed and paints the
 * pages one by one. Layout works in twips throughout, and only the painting step scales to device
 * pixels. Since no pages are kept between calls, a change of paper shows up in the next preview,
 * export or pages() call.
 */
#include "reportwindow.h"

#include <QAction>
#include <QFileDialog>
#include <QMessageBox>
#include <QPainter>
#include <QToolBar>

namespace deskset::report {

namespace {

constexpr double kTwipsPerPoint = 20.0;

// Takes the full sheet, not the printable area, because the layout adds the report's own margins.
// A sheet of 595 by 842 points gives 11900 by 16840 twips.
QSizeF paperTwips(const QPrinter& printer) {
  const QSizeF points = printer.pageLayout().fullRectPoints().size();
  return points * kTwipsPerPoint;
}

}  // namespace

ReportWindow::ReportWindow(Definition def, Data data, QWidget* parent)
    : QPrintPreviewDialog(parent), def_(std::move(def)), data_(std::move(data)) {
  // The dialog prints to the printer it was made with; the report keeps the
  // paper's whole area and sets its own margins.
  printer()->setFullPage(true);
  setObjectName(QStringLiteral("ReportWindow"));
  setWindowTitle(def_.caption);
  setModal(false);
  // Twips to pixels at 96 dpi.
  const QRect& g = def_.windowTwips;
  // A definition without a window rectangle keeps the dialog's default geometry.
  if (g.isValid()) setGeometry(twipsToPixels(g));

  connect(this, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { render(p); });

  // exportAction_ stays null when the dialog has no tool bar.
  if (QToolBar* bar = findChild<QToolBar*>()) {
    bar->addSeparator();
    exportAction_ = bar->addAction(tr("Export PDF"));
    exportAction_->setObjectName(QStringLiteral("exportPdf"));
    exportAction_->setToolTip(tr("Save the report as a PDF file"));
    connect(exportAction_, &QAction::triggered, this, &ReportWindow::exportPdfAsked);
  }
}

ReportWindow::~ReportWindow() = default;

// The const_cast is needed only because the dialog's printer() is not const.
QVector<Page> ReportWindow::pages() const {
  return layOut(def_, data_, paperTwips(*const_cast<ReportWindow*>(this)->printer()));
}

bool ReportWindow::render(QPrinter* p) const {
  // This has to come before the painter begins, so that its origin is the paper's corner, from
  // which the placed texts are measured.
  p->setFullPage(true);
  const QVector<Page> all = layOut(def_, data_, paperTwips(*p));
  QPainter painter;
  if (!painter.begin(p)) return false;
  // 1440 twips make an inch: at 720 dots per inch the scale is 0.5.
  const double scale = p->resolution() / 1440.0;
  for (int i = 0; i < all.size(); ++i) {
    // A break goes between pages only, so the output does not start with a blank sheet.
    if (i > 0) p->newPage();
    paintPage(painter, all[i], scale);
  }
  return painter.end();
}

bool ReportWindow::exportPdf(const QString& path) const {
  QPrinter pdf(QPrinter::HighResolution);
  pdf.setOutputFormat(QPrinter::PdfFormat);
  pdf.setOutputFileName(path);
  // The file gets the paper and orientation now chosen in the preview, so its pages match pages().
  pdf.setPageLayout(const_cast<ReportWindow*>(this)->printer()->pageLayout());
  pdf.setDocName(def_.caption);
  return render(&pdf);
}

void ReportWindow::exportPdfAsked() {
  QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), QString(), tr("PDF files (*.pdf)"));
  if (path.isEmpty()) return;
  if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
  QFile::remove(path);
  if (!exportPdf(path))
    QMessageBox::warning(this, def_.caption, tr("The report could not be written to %1.").arg(path));
}

}  // namespace deskset::report
