#include "screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QPointer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs.h"
#include "design.h"
#include "numbers.h"

namespace dwellfund {

TextBox::TextBox(const QString& name, QWidget* parent) : QLineEdit(parent) {
  setObjectName(name);
  setFont(sansFont(9.75, false));
}

namespace {
// Turns the press that is on its way to a button into a whole click: a box a
// gate showed while the mouse was down swallowed the release, and the button
// would stay pressed without its step ever running.
class PressToClick : public QObject {
 public:
  explicit PressToClick(QAbstractButton* button) : QObject(button), button_(button) {
    button->installEventFilter(this);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    deleteLater();
    button_->removeEventFilter(this);
    if (button_->isEnabled() && button_->isVisible()) button_->click();
    return true;
  }

 private:
  QAbstractButton* button_;
};
}  // namespace

void TextBox::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason r = event->reason();
  if (r == Qt::ActiveWindowFocusReason || r == Qt::PopupFocusReason) return;
  const QPointer<QAbstractButton> pressed = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
  const bool mouseDown = r == Qt::MouseFocusReason && (QGuiApplication::mouseButtons() & Qt::LeftButton);
  emit lostFocus();
  if (pressed && mouseDown && !(QGuiApplication::mouseButtons() & Qt::LeftButton)) new PressToClick(pressed);
}

QFont sansFont(double pointSize, bool bold) {
  return deskset::designFont(QStringLiteral("MS Sans Serif"), pointSize, bold);
}

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  b->setFont(sansFont(9.75, true));
  b->setMinimumSize(120, 34);
  return b;
}

void setUpScreen(QWidget* screen, const QString& name) {
  screen->setObjectName(name);
  screen->setWindowTitle(QStringLiteral("Housing Loan"));
}

void layOutScreen(QWidget* screen, const ScreenLook& look, const QVector<FieldRow>& rows,
                  const QVector<QWidget*>& buttons, QWidget* side) {
  auto* outer = new QVBoxLayout(screen);
  outer->setContentsMargins(40, 30, 40, 30);
  outer->addStretch(1);

  if (!look.title.isEmpty()) {
    auto* title = new QLabel(look.title, screen);
    title->setObjectName(QStringLiteral("Title"));
    title->setFont(sansFont(look.titlePoints, true));
    title->setAlignment(Qt::AlignCenter);
    if (!look.titleColor.isEmpty())
      title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(look.titleColor));
    outer->addWidget(title);
    outer->addSpacing(24);
  }

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(10);
  const int perColumn = (static_cast<int>(rows.size()) + look.columns - 1) / look.columns;
  for (int i = 0; i < rows.size(); ++i) {
    const int col = (i / perColumn) * 3;
    const int row = i % perColumn;
    if (!rows[i].label.isEmpty()) {
      auto* label = new QLabel(rows[i].label, screen);
      label->setFont(sansFont(look.labelPoints, true));
      label->setWordWrap(true);
      label->setMaximumWidth(look.columns > 1 ? 220 : 320);
      label->setMinimumWidth(look.columns > 1 ? 140 : 180);
      label->setBuddy(rows[i].box);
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

bool detailsFilled(deskset::Dialogs& dialogs, std::initializer_list<const QLineEdit*> boxes) {
  for (const QLineEdit* box : boxes) {
    if (box->text().isEmpty()) {
      dialogs.messageBox(QStringLiteral("Please fill the details properly"), deskset::StyleOkExclamation,
                         QStringLiteral("Details"));
      return false;
    }
  }
  return true;
}

std::optional<double> gateValue(deskset::Dialogs& dialogs, QLineEdit* box, const QString& what) {
  if (box->text().isEmpty()) return std::nullopt;
  const auto value = deskset::strictNumber(box->text());
  if (!value) {
    dialogs.messageBox(QStringLiteral("Please enter the %1 as a number.").arg(what),
                       deskset::StyleOkExclamation, QStringLiteral("Housing Loan"));
    box->clear();
    box->setFocus();
  }
  return value;
}

}  // namespace dwellfund
