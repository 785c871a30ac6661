#pragma once
// The font dialog: family, style and size, and under the effects flag
// underline, strike-through and a colour.
#include <QColor>
#include <QDialog>

#include "commondialog/commondialog.h"

class QCheckBox;
class QFontDialog;
class QPushButton;

namespace deskset::commondialog {

class FontDialog : public QDialog {
  Q_OBJECT
 public:
  FontDialog(const FontChoice& start, bool effects, QWidget* parent = nullptr);
  FontChoice choice() const;

 private:
  void chooseColor();
  void showColor();

  QFontDialog* fonts_;
  QPushButton* colorButton_ = nullptr;
  QColor color_;
  bool effects_;
};

}  // namespace deskset::commondialog
