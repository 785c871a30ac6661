#pragma once
// A control's designed colours, given as colour codes (&H00BBGGRR& or a
// system colour &H800000nn&), and the focus mark that shows on any of them.
#include <QtGlobal>

class QPainter;
class QRect;
class QWidget;

namespace deskset::forms {

// The colour of the control's text.
void setForeColor(QWidget* control, quint32 colorCode);
// An opaque background in that colour (a label otherwise shows the screen's).
void setBackColor(QWidget* control, quint32 colorCode);

// The mark of the control with the focus, drawn just inside `around`: a
// white line between two dark ones, which stands out on a dark colour, a
// light one and on the suite's blues alike.
void paintFocusRing(QPainter& painter, const QRect& around);

}  // namespace deskset::forms
