#pragma once
// A list box whose Click is raised whenever the user selects a line, with the
// arrow keys or the mouse, also when the line clicked is selected already.
// A mouse selection is reported when the button is released, so the handler
// (which may open a modal box) never runs in the middle of a press.
#include <QListWidget>

namespace deskset::forms {

class ListBox : public QListWidget {
  Q_OBJECT
 public:
  explicit ListBox(QWidget* parent = nullptr);

  // The selected line, or -1.
  int listIndex() const;
  // The selected line's text, or empty text.
  QString selectedText() const;
  // Removing or clearing lines leaves no line selected and raises no Click.
  void removeItem(int row);
  void clearItems();

 signals:
  void Click();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void selectionMoved();

  bool quiet_ = false;
  bool inMouse_ = false;
  bool clickPending_ = false;
};

}  // namespace deskset::forms
