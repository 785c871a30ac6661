#pragma once
// For screens designed without positions: an optional title, rows of a label
// and its box in one or more columns, then a row of buttons, all centred on
// the screen's client area, which may be any size (maximized screens).
#include <QString>
#include <QVector>

class QWidget;

namespace deskset::forms {

class Screen;

struct FieldRow {
  QString label;  // none for a row of check boxes
  QWidget* box;
  QWidget* beside = nullptr;  // a second control on the same row
};

struct RowLook {
  QString title;
  double titlePoints = 13.5;
  QString titleColor;  // a style-sheet colour; empty for the default
  QString family = QStringLiteral("MS Sans Serif");  // designed family of the title and labels
  double labelPoints = 9.75;
  int columns = 1;  // filled top to bottom
};

// Each label is its box's buddy and accessible name. The focus order follows
// `rows`, then the buttons, and the focus starts in the first box. `side`
// stands to the right of the rows (a photograph frame, say).
void layOutRows(Screen* screen, const RowLook& look, const QVector<FieldRow>& rows,
                const QVector<QWidget*>& buttons, QWidget* side = nullptr);

}  // namespace deskset::forms
