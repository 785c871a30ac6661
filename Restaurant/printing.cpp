/*
 * Runs Qt's print dialog on a printer that CommonDialog owns, so the settings chosen there stay
 * with it for printing.
 */
#include "printing.h"

#include <QPrintDialog>

namespace menu {

bool QtPrinterDialog::showPrinter(QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

CommonDialog::CommonDialog(PrinterDialog& dialog) : dialog_(dialog), printer_(QPrinter::HighResolution) {}

void CommonDialog::setOrientation(qint16 value) {
  // Every value but 2 means portrait.
  printer_.setPageOrientation(value == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool CommonDialog::ShowPrinter(QWidget* parent) { return dialog_.showPrinter(printer_, parent); }

}  // namespace menu
