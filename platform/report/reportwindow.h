#pragma once
// The window a report is shown in: a print preview with its paging and zoom,
// printing, page set-up and an export to PDF.
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <memory>

#include "report.h"

class QAction;

namespace deskset::report {

class ReportWindow : public QPrintPreviewDialog {
  Q_OBJECT
 public:
  ReportWindow(Definition def, Data data, QWidget* parent = nullptr);
  ~ReportWindow() override;

  // The pages as they stand for the printer's current paper.
  QVector<Page> pages() const;
  // Writes every page to a PDF file; false when the file cannot be written.
  bool exportPdf(const QString& path) const;

  const Definition& definition() const { return def_; }
  const Data& data() const { return data_; }

 private:
  bool render(QPrinter* printer) const;
  void exportPdfAsked();

  Definition def_;
  Data data_;
  std::unique_ptr<QPrinter> printer_;
  QAction* exportAction_ = nullptr;
};

}  // namespace deskset::report
