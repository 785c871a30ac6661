#include "commondialog/printpages.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>

#include "safefile.h"

namespace deskset::commondialog {

bool printPages(QPrinter& printer, const std::function<bool(QPagedPaintDevice&)>& paint, QString* reason) {
  const auto fail = [reason](const QString& why) {
    if (reason) *reason = why;
    return false;
  };
  const QString file = printer.outputFileName();
  if (file.isEmpty()) {
    if (paint(printer) && printer.printerState() != QPrinter::Error) return true;
    return fail(QStringLiteral("The printer did not take the pages."));
  }
  // The printer's own file output writes as it goes and does not check its
  // writes, so the pages go to a PDF in memory instead.
  if (const QString special = deskset::notARegularFile(file); !special.isEmpty()) return fail(special);
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&pdf);
    writer.setResolution(printer.resolution());
    writer.setPageLayout(printer.pageLayout());
    writer.setPageRanges(printer.pageRanges());
    writer.setPdfVersion(printer.pdfVersion());
    writer.setTitle(printer.docName());
    writer.setCreator(printer.creator());
    if (!paint(writer)) return fail(QStringLiteral("The pages could not be made."));
  }
  return deskset::replaceFile(file, pdf.data(), reason);
}

}  // namespace deskset::commondialog
