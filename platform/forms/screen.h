#pragma once
// A screen: a top-level window built from its design. Sizes and places come in
// twips, colours as colour codes; every control carries its designed name as
// its objectName, and a box's label is its buddy and accessible name.
//
// The load step runs on the first display. Hiding keeps the values; the
// program's unload destroys the screen, so the next display builds it afresh.
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QRect>
#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QMenuBar;

namespace deskset {
class Dialogs;
struct DesignFont;
}

namespace deskset::forms {

class CommandButton;
class Image;
class Label;
class Line;
class ListBox;
class Option;
class Program;
class Shape;
class TextBox;
class Timer;

class Screen : public QMainWindow {
  Q_OBJECT
 public:
  Screen(Program& program, const QString& name);
  ~Screen() override;

  Program& program() const { return program_; }
  deskset::Dialogs& dialogs() const;

  // The design.
  void setCaption(const QString& caption);
  // The client area, below the menus; it keeps this size (no resize handling).
  void setClientSize(int widthTwips, int heightTwips);
  void setBackColor(quint32 colorCode);
  // The screen's font, which its controls take unless they set their own.
  void setDesignFont(const QString& family, double points, bool bold = false, bool italic = false);
  void setDesignFont(const deskset::DesignFont& font);
  // Without a control box the window has no system menu and no close,
  // minimise or maximise button, under any window manager: the window
  // manager draws no frame, and the screen shows its caption in a title bar
  // of its own, by which it is moved.
  void setControlBox(bool on);
  bool hasControlBox() const { return controlBox_; }
  // No border and no title bar at all.
  void setBorderless(bool on);
  enum class Placement { SystemDefault, CenterScreen, Maximized, FullScreen };
  void setPlacement(Placement placement);

  // Where controls go: the client area, or a frame on it.
  QWidget* client() const { return client_; }

  // Controls at their designed place (x, y, width, height in twips), inside
  // `in` (a frame) or the client area.
  Label* addLabel(const QString& name, const QString& caption, QRect twips, QWidget* in = nullptr);
  TextBox* addTextBox(const QString& name, QRect twips, QLabel* label = nullptr, QWidget* in = nullptr);
  CommandButton* addButton(const QString& name, const QString& caption, QRect twips, QWidget* in = nullptr);
  ListBox* addList(const QString& name, QRect twips, QLabel* label = nullptr, QWidget* in = nullptr);
  // An editable combo box takes any typed text; otherwise only its items.
  QComboBox* addCombo(const QString& name, QRect twips, bool editable, QLabel* label = nullptr,
                      QWidget* in = nullptr);
  QCheckBox* addCheck(const QString& name, const QString& caption, QRect twips, QWidget* in = nullptr);
  // Options with one parent are one group: the arrow keys move and choose among them.
  Option* addOption(const QString& name, const QString& caption, QRect twips, QWidget* in = nullptr);
  QGroupBox* addFrame(const QString& name, const QString& caption, QRect twips, QWidget* in = nullptr);
  // An image at its place, sized to its picture unless stretched to `twips`.
  Image* addImage(const QString& name, QRect twips, const QPixmap& picture = {}, bool stretch = false,
                  QWidget* in = nullptr);
  Shape* addShape(const QString& name, QRect twips, int shapeCode = 0, QWidget* in = nullptr);
  // A line from (x1, y1) to (x2, y2), in twips.
  Line* addLine(const QString& name, QPoint fromTwips, QPoint toTwips, QWidget* in = nullptr);
  Timer* addTimer(const QString& name, int intervalMs, bool enabled = true);

  // Menus: a caption's "&" marks its access key. An invisible menu is not on
  // the menu bar and serves as a pop-up.
  QMenu* addMenu(const QString& name, const QString& caption, bool visible = true);
  QMenu* addSubMenu(QMenu* parent, const QString& name, const QString& caption);
  QAction* addMenuItem(QMenu* menu, const QString& name, const QString& caption, QKeySequence shortcut = {});
  void addMenuSeparator(QMenu* menu);

  // Fits and places the window, then shows it; the load step runs first.
  void display();

  // Runs the load step unless it ran already since the screen was built.
  void ensureLoaded();
  bool isLoaded() const { return loaded_; }

  // Places a widget the screen did not create at a designed place.
  static void place(QWidget* control, const QString& name, QRect twips);

 signals:
  void loaded();

 protected:
  // The load step of the design: runs once, before the first display.
  virtual void load() {}

  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void fitWindow();
  void keepMenuBarColour();
  void applyPlacement();
  void applyFrame();
  QMenuBar* screenMenuBar();

  Program& program_;
  QWidget* client_;
  bool loaded_ = false;
  bool placed_ = false;
  bool fixedClient_ = false;
  Placement placement_ = Placement::SystemDefault;
  bool controlBox_ = true;
  bool borderless_ = false;
  QWidget* header_ = nullptr;    // the own title bar, and the menu bar below it
  QWidget* titleBar_ = nullptr;
  QMenuBar* headerMenus_ = nullptr;
};

}  // namespace deskset::forms
