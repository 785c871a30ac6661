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
  // Writes every page to a PDF file, all or nothing; false, with the reason,
  // when the file cannot be written whole.
  bool exportPdf(const QString& path, QString* reason = nullptr) const;

  const Definition& definition() const { return def_; }
  const Data& data() const { return data_; }

 private:
  bool render(QPagedPaintDevice& device) const;
  // The preview's pages, or what its Print sends to a printer or a file.
  void paint(QPrinter* printer);
  void exportPdfAsked();
  void tellNotWritten(const QString& path, const QString& reason);

  Definition def_;
  Data data_;
  std::unique_ptr<QPrinter> printer_;
  QAction* exportAction_ = nullptr;
};

}  // namespace deskset::report
