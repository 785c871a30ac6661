/*
 * Writes one decoded colour into several palette roles, starting from a copy of the control's
 * current palette so that the other roles keep their values.
 */
#include "forms/look.h"

#include <QPalette>
#include <QWidget>

#include "design.h"

namespace deskset::forms {

void setForeColor(QWidget* control, quint32 colorCode) {
  QPalette pal = control->palette();
  const QColor c = deskset::colorFromCode(colorCode);
  // Buttons and boxes draw their text in other roles than labels do.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
    pal.setColor(role, c);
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

}  // namespace deskset::forms
