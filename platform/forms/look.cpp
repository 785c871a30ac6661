#include "forms/look.h"

#include <QCheckBox>
#include <QPainter>
#include <QRadioButton>
#include <QPalette>
#include <QWidget>

#include "design.h"

namespace deskset::forms {

void setForeColor(QWidget* control, quint32 colorCode) {
  QPalette pal = control->palette();
  const QColor c = deskset::colorFromCode(colorCode);
  // Buttons and boxes draw their text in other roles than labels do. An
  // option's or a check box's caption is its window text; its mark keeps the
  // system's colour, dark in the white box.
  const bool marked = qobject_cast<QRadioButton*>(control) || qobject_cast<QCheckBox*>(control);
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    if (role != QPalette::Text || !marked) pal.setColor(role, c);
  control->setPalette(pal);
}

void setBackColor(QWidget* control, quint32 colorCode) {
  QPalette pal = control->palette();
  const QColor c = deskset::colorFromCode(colorCode);
  // Labels fill with Window, buttons with Button, and text boxes and lists with Base.
  for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base}) pal.setColor(role, c);
  control->setPalette(pal);
  control->setAutoFillBackground(true);
}

void paintFocusRing(QPainter& painter, const QRect& around) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  const QColor dark(0x10, 0x10, 0x10);
  const QRect lines[] = {around.adjusted(0, 0, -1, -1), around.adjusted(1, 1, -2, -2), around.adjusted(2, 2, -3, -3)};
  const QColor colours[] = {dark, Qt::white, dark};
  for (int i = 0; i < 3; ++i) {
    painter.setPen(QPen(colours[i], 1));
    painter.drawRect(lines[i]);
  }
  painter.restore();
}

}  // namespace deskset::forms
