#pragma once
// Building the screens: positions and sizes in twips (15 to a pixel at
// 96 dpi), controls named as the handlers know them.
#include <QFont>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace menu {

// The sans font of the screens; point sizes as designed.
QFont screenFont(int points = 8, bool bold = false);

// A top-level screen with a fixed client area.
void setUpScreen(QWidget* screen, const char* name, const QString& title, int widthTwips, int heightTwips);
// x, y, width, height in twips.
void place(QWidget* control, const char* name, QRect twips);

QLabel* addLabel(QWidget* parent, const char* name, const QString& caption, QRect twips);
QLineEdit* addTextBox(QWidget* parent, const char* name, QRect twips);
QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QString& tooltip,
                       QRect twips);

}  // namespace menu
