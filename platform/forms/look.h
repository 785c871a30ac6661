#pragma once
// A control's designed colours, given as colour codes (&H00BBGGRR& or a
// system colour &H800000nn&).
#include <QtGlobal>

class QWidget;

namespace deskset::forms {

// The colour of the control's text.
void setForeColor(QWidget* control, quint32 colorCode);
// An opaque background in that colour (a label otherwise shows the screen's).
void setBackColor(QWidget* control, quint32 colorCode);

}  // namespace deskset::forms
