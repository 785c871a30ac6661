#include "screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "design.h"

namespace menu {

namespace {
int px(int twips) { return deskset::twipsToPixels(twips); }
}  // namespace

QFont screenFont(int points, bool bold) { return deskset::designFont(QStringLiteral("MS Sans Serif"), points, bold); }

void setUpScreen(QWidget* screen, const char* name, const QString& title, int widthTwips, int heightTwips) {
  screen->setObjectName(QLatin1String(name));
  screen->setWindowTitle(title);
  screen->setFont(screenFont());
  screen->setFixedSize(px(widthTwips), px(heightTwips));
}

void place(QWidget* control, const char* name, QRect twips) {
  control->setObjectName(QLatin1String(name));
  control->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, QRect twips) {
  auto* label = new QLabel(parent);
  // Typed names and bills are shown as typed, never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(caption);
  place(label, name, twips);
  label->setWordWrap(true);
  return label;
}

QLineEdit* addTextBox(QWidget* parent, const char* name, QRect twips) {
  auto* box = new QLineEdit(parent);
  place(box, name, twips);
  return box;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QString& tooltip,
                       QRect twips) {
  auto* button = new QPushButton(caption, parent);
  place(button, name, twips);
  button->setToolTip(tooltip);
  return button;
}

}  // namespace menu
