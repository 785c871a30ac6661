#pragma once
// What the desk's screens share: the text box that reports losing focus, the
// fonts, the label-and-box layout, and the steps several handlers take.
#include <QLineEdit>
#include <QString>
#include <QVector>
#include <initializer_list>
#include <optional>

class QLabel;
class QPushButton;
class QWidget;

namespace deskset {
class Dialogs;
}

namespace dwellfund {

// A text box that tells when the user moves the focus out of it (Tab, a click
// elsewhere in the program, an access key), not when another window or a
// message box takes it.
class TextBox : public QLineEdit {
  Q_OBJECT
 public:
  explicit TextBox(const QString& name, QWidget* parent = nullptr);

 signals:
  void lostFocus();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};

QPushButton* commandButton(const QString& name, const QString& caption, QWidget* parent);
// "MS Sans Serif" is not on Linux; Liberation Sans stands in at the same size.
QFont sansFont(double pointSize, bool bold);

struct FieldRow {
  QString label;  // none for a row of check boxes
  QWidget* box;
  QWidget* beside = nullptr;  // a second control on the same row
};

// Lays a screen out as the desk's screens look: an optional title, the label
// and box pairs in `columns` columns (filled top to bottom), then the buttons.
// The focus order follows `rows`, then the buttons.
struct ScreenLook {
  QString title;
  double titlePoints = 13.5;
  QString titleColor;  // a style-sheet colour; empty for the default
  double labelPoints = 9.75;
  int columns = 1;
};
void layOutScreen(QWidget* screen, const ScreenLook& look, const QVector<FieldRow>& rows,
                  const QVector<QWidget*>& buttons, QWidget* side = nullptr);

// Caption "Housing Loan" and the object name the screen is known by.
void setUpScreen(QWidget* screen, const QString& name);

// The required-box check of the Continue buttons: false, after its message,
// when any box is empty. Blanks count as filled.
bool detailsFilled(deskset::Dialogs& dialogs, std::initializer_list<const QLineEdit*> boxes);

// The value a gate tests: none for an empty box; for text that is not a
// number, none after a message, with the box emptied and focused again.
std::optional<double> gateValue(deskset::Dialogs& dialogs, QLineEdit* box, const QString& what);

}  // namespace dwellfund
