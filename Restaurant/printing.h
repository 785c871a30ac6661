#pragma once
// The printer dialog behind a seam: the desktop shows QPrintDialog, tests
// answer for the user (and may point the printer at a PDF file).
#include <QPrinter>

class QWidget;

namespace menu {

class PrinterDialog {
 public:
  virtual ~PrinterDialog() = default;
  // Lets the user set up printer; true when the user chose to print.
  virtual bool showPrinter(QPrinter& printer, QWidget* parent) = 0;
};

class QtPrinterDialog : public PrinterDialog {
 public:
  bool showPrinter(QPrinter& printer, QWidget* parent) override;
};

// The sheet's common dialog: a printer and its dialog.
class CommonDialog {
 public:
  explicit CommonDialog(PrinterDialog& dialog);

  // 1 portrait, 2 landscape.
  void setOrientation(qint16 value);
  // True when the user pressed OK.
  bool ShowPrinter(QWidget* parent);
  QPrinter& printer() { return printer_; }

 private:
  PrinterDialog& dialog_;
  QPrinter printer_;
};

}  // namespace menu
