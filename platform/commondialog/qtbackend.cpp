// The desktop's dialogs behind the common dialog.
#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "commondialog/commondialog.h"
#include "commondialog/fontdialog.h"

namespace deskset::commondialog {

namespace {
// Only the dialog's starting point is dropped; FileName itself keeps its value until the user
// picks another path.
QString startFolderOrFile(const QString& fileName) {
  // A Windows-style path from an earlier run means nothing here.
  return fileName.contains(QLatin1Char('\\')) ? QString() : fileName;
}
}  // namespace

bool QtBackend::showOpen(CommonDialog& d, QWidget* parent) {
  const QString chosen =
      QFileDialog::getOpenFileName(parent, QStringLiteral("Open"), startFolderOrFile(d.FileName), d.qtFilter());
  // Qt reports a cancel as an empty path, which must not overwrite FileName.
  if (chosen.isEmpty()) return false;
  d.FileName = chosen;
  return true;
}

bool QtBackend::showSave(CommonDialog& d, QWidget* parent) {
  const QString chosen =
      QFileDialog::getSaveFileName(parent, QStringLiteral("Save As"), startFolderOrFile(d.FileName), d.qtFilter());
  if (chosen.isEmpty()) return false;
  d.FileName = chosen;
  return true;
}

// The dialog works directly on the caller's printer, and CommonDialog::ShowPrinter then takes the
// orientation from there, so the dialog object is not needed.
bool QtBackend::showPrinter(CommonDialog&, QPrinter& printer, QWidget* parent) {
  QPrintDialog dialog(&printer, parent);
  return dialog.exec() == QDialog::Accepted;
}

bool QtBackend::showColor(CommonDialog& d, QWidget* parent) {
  const QColor chosen = QColorDialog::getColor(d.Color, parent, QStringLiteral("Color"));
  // Cancel comes back as an invalid colour.
  if (!chosen.isValid()) return false;
  d.Color = chosen;
  return true;
}

bool QtBackend::showFont(CommonDialog& d, QWidget* parent) {
  FontDialog dialog(d.font(), (d.Flags & FontEffects) != 0, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Without effects, choice() returns the starting colour and false for underline and
  // strike-through, so OK clears those two properties.
  d.setFont(dialog.choice());
  return true;
}

}  // namespace deskset::commondialog
