#include "commondialog/fontdialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace deskset::commondialog {

namespace {
// Qt's font page is a dialog of its own: Enter or Escape there would close
// only the page and leave an empty dialog up. They answer the whole dialog.
class FontPage : public QFontDialog {
 public:
  using QFontDialog::QFontDialog;
  void done(int result) override {
    if (auto* dialog = qobject_cast<QDialog*>(parentWidget())) dialog->done(result);
  }

 protected:
  // Enter goes on to the whole dialog's default button.
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
      e->ignore();
      return;
    }
    QFontDialog::keyPressEvent(e);
  }
};
}  // namespace

FontDialog::FontDialog(const FontChoice& start, bool effects, QWidget* parent)
    : QDialog(parent), fonts_(new FontPage(this)), color_(start.color), effects_(effects) {
  setWindowTitle(QStringLiteral("Font"));
  setObjectName(QStringLiteral("FontDialog"));
  // Qt's own font page, without its buttons, inside this dialog.
  fonts_->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  fonts_->setWindowFlags(Qt::Widget);
  fonts_->setSizeGripEnabled(false);
  QFont f = font();
  if (!start.name.isEmpty()) f.setFamily(start.name);
  // A designed family not installed here starts on the one standing in for it.
  if (!QFontDatabase::families().contains(f.family())) f.setFamily(QFontInfo(f).family());
  if (start.size > 0) f.setPointSizeF(start.size);
  f.setBold(start.bold);
  f.setItalic(start.italic);
  f.setUnderline(effects && start.underline);
  f.setStrikeOut(effects && start.strikethru);
  fonts_->setCurrentFont(f);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  if (effects) {
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Color:"), this);
    colorButton_ = new QPushButton(this);
    colorButton_->setObjectName(QStringLiteral("colorButton"));
    label->setBuddy(colorButton_);
    colorButton_->setAccessibleName(QStringLiteral("Color"));
    connect(colorButton_, &QPushButton::clicked, this, &FontDialog::chooseColor);
    row->addWidget(label);
    row->addWidget(colorButton_);
    row->addStretch();
    layout->addLayout(row);
    showColor();
  } else {
    // Underline and strike-through belong to the effects.
    for (QCheckBox* box : fonts_->findChildren<QCheckBox*>())
      if (auto* group = qobject_cast<QGroupBox*>(box->parentWidget())) group->hide();
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The page's own hidden OK would otherwise stay the default button.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
}

void FontDialog::chooseColor() {
  const QColor chosen = QColorDialog::getColor(color_, this, QStringLiteral("Color"));
  if (!chosen.isValid()) return;
  color_ = chosen;
  showColor();
}

void FontDialog::showColor() {
  QPixmap swatch(24, 14);
  swatch.fill(color_);
  colorButton_->setIcon(QIcon(swatch));
  colorButton_->setText(color_.name());
}

FontChoice FontDialog::choice() const {
  const QFont f = fonts_->currentFont();
  FontChoice c;
  c.name = f.family();
  c.size = static_cast<float>(f.pointSizeF());
  c.bold = f.bold();
  c.italic = f.italic();
  c.underline = effects_ && f.underline();
  c.strikethru = effects_ && f.strikeOut();
  c.color = color_;
  return c;
}

}  // namespace deskset::commondialog
