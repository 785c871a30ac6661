/*
 * Builds nested layouts on the screen's client area: a vertical one holding the title, a middle
 * strip with the grid of rows and the optional side widget, and the button strip. Equal stretches
 * at both ends of each strip keep everything centred at any size. The focus order is chained last,
 * once the layouts have given the controls their parent.
 */
#include "forms/rowlayout.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "design.h"
#include "forms/screen.h"

namespace deskset::forms {

void layOutRows(Screen* screen, const RowLook& look, const QVector<FieldRow>& rows,
                const QVector<QWidget*>& buttons, QWidget* side) {
  QWidget* client = screen->client();
  auto* outer = new QVBoxLayout(client);
  outer->setContentsMargins(40, 30, 40, 30);
  outer->addStretch(1);

  if (!look.title.isEmpty()) {
    auto* title = new QLabel(look.title, client);
    title->setObjectName(QStringLiteral("Title"));
    title->setFont(deskset::designFont(look.family, look.titlePoints, true));
    title->setAlignment(Qt::AlignCenter);
    if (!look.titleColor.isEmpty())
      title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(look.titleColor));
    outer->addWidget(title);
    outer->addSpacing(24);
  }

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(10);
  // Rounds up, so the last column may be shorter: 7 rows in 2 columns give (7 + 1) / 2 = 4, then
  // 3. The column count must be at least 1.
  const int perColumn = (static_cast<int>(rows.size()) + look.columns - 1) / look.columns;
  for (int i = 0; i < rows.size(); ++i) {
    // Each designed column takes three grid columns: label, box and gap. With 4 rows per column,
    // row 5 lands at grid column 3, row 1.
    const int col = (i / perColumn) * 3;
    const int row = i % perColumn;
    if (!rows[i].label.isEmpty()) {
      auto* label = new QLabel(rows[i].label, client);
      label->setFont(deskset::designFont(look.family, look.labelPoints, true));
      label->setWordWrap(true);
      label->setMaximumWidth(look.columns > 1 ? 220 : 320);
      label->setMinimumWidth(look.columns > 1 ? 140 : 180);
      label->setBuddy(rows[i].box);
      rows[i].box->setAccessibleName(rows[i].label.trimmed());
      grid->addWidget(label, row, col, Qt::AlignVCenter);
    }
    if (rows[i].beside) {
      auto* pair = new QHBoxLayout;
      pair->addWidget(rows[i].box);
      pair->addSpacing(30);
      pair->addWidget(rows[i].beside);
      pair->addStretch(1);
      grid->addLayout(pair, row, col + 1);
    } else {
      rows[i].box->setMinimumWidth(look.columns > 1 ? 280 : 380);
      grid->addWidget(rows[i].box, row, col + 1);
    }
    // The gap before this column is the third grid column of the one to its left.
    if (col > 0) grid->setColumnMinimumWidth(col - 1, 30);
  }
  auto* middle = new QHBoxLayout;
  middle->addStretch(1);
  middle->addLayout(grid);
  if (side) {
    middle->addSpacing(40);
    middle->addWidget(side, 0, Qt::AlignTop);
  }
  middle->addStretch(1);
  outer->addLayout(middle);
  outer->addSpacing(28);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->addStretch(1);
  for (QWidget* b : buttons) buttonRow->addWidget(b);
  buttonRow->addStretch(1);
  buttonRow->setSpacing(24);
  outer->addLayout(buttonRow);
  outer->addStretch(1);

  QWidget* previous = nullptr;
  // Links each control to the one before it. Qt's setTabOrder needs both in the same window, so
  // this must follow the adding of the layouts above.
  auto chain = [&previous](QWidget* w) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  };
  for (const FieldRow& r : rows) {
    chain(r.box);
    if (r.beside) chain(r.beside);
  }
  for (QWidget* b : buttons) chain(b);
  if (!rows.isEmpty()) rows.first().box->setFocus();
}

}  // namespace deskset::forms
