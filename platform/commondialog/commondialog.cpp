/*
 * Carries the property values from one dialog to the next and hands each request to the backend,
 * which reads and writes them through the reference it is given. Printing takes a longer path,
 * because the orientation is copied into the printer before the dialog and back out after it.
 */
#include "commondialog/commondialog.h"

#include <QPrinter>
#include <QStringList>

namespace deskset::commondialog {

CommonDialog::CommonDialog(Backend& backend, QWidget* parent) : backend_(backend), parent_(parent) {}

// Defaulted here because the header only declares QPrinter, and destroying the unique_ptr needs
// the complete type.
CommonDialog::~CommonDialog() = default;

QPrinter& CommonDialog::printer() {
  // Built on first use: setting up a printer asks the print system.
  if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  return *printer_;
}

bool CommonDialog::ShowOpen() { return backend_.showOpen(*this, parent_); }
bool CommonDialog::ShowSave() { return backend_.showSave(*this, parent_); }

bool CommonDialog::ShowPrinter() {
  QPrinter& p = printer();
  p.setPageOrientation(Orientation == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (!backend_.showPrinter(*this, p, parent_)) return false;
  // Read back only after OK, so a cancel leaves the property alone.
  Orientation = p.pageLayout().orientation() == QPageLayout::Landscape ? Landscape : Portrait;
  return true;
}

bool CommonDialog::ShowColor() { return backend_.showColor(*this, parent_); }
bool CommonDialog::ShowFont() { return backend_.showFont(*this, parent_); }

FontChoice CommonDialog::font() const {
  return {FontName, FontSize, FontBold, FontItalic, FontUnderline, FontStrikethru, Color};
}

void CommonDialog::setFont(const FontChoice& f) {
  FontName = f.name;
  FontSize = f.size;
  FontBold = f.bold;
  FontItalic = f.italic;
  FontUnderline = f.underline;
  FontStrikethru = f.strikethru;
  Color = f.color;
}

QString CommonDialog::qtFilter() const {
  const QStringList parts = Filter.split(QLatin1Char('|'));
  QStringList entries;
  // Steps over pairs; a last description without patterns is dropped, and an empty filter has no
  // pair at all.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The description often carries its patterns already: "text(*.txt;*.doc)".
    QString description = parts[i];
    const int paren = description.indexOf(QLatin1Char('('));
    // "text(*.txt;*.doc)" is cut at index 4 to "text"; a description that starts with the
    // parenthesis stays whole.
    if (paren > 0) description = description.left(paren).trimmed();
    entries << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace deskset::commondialog
