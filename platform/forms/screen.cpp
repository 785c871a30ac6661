/*
 * Gives a designed screen its window behaviour and builds its controls from twip coordinates. The
 * add methods create each control in the client area, or in a given container, and name it through
 * its object name. On the way to the screen, display() and showEvent() both run the same steps:
 * load once, fit the window to the client, place it once. Closing is not decided here; the close
 * box is passed on to the Program's rule.
 */
#include "forms/screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>

#include "design.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/program.h"
#include "forms/timer.h"

namespace deskset::forms {

namespace {
// Drops the access-key marks from a caption. A doubled ampersand stands for a real one, so it is
// parked as \x01 while the single ones are removed: "&Save && Close" becomes "Save & Close".
QString plainCaption(QString caption) {
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
  return caption.trimmed();
}

// Ties a label to its box, so that the label's access key moves the focus there and its plain text
// names the box to screen readers. Without a label the box gets neither.
void buddy(QLabel* label, QWidget* box) {
  if (!label) return;
  label->setBuddy(box);
  box->setAccessibleName(plainCaption(label->text()));
}
}  // namespace

Screen::Screen(Program& program, const QString& name) : program_(program), client_(new QWidget(this)) {
  setObjectName(name);
  // Closing must not free the screen: Program holds it and decides when it is destroyed.
  setAttribute(Qt::WA_DeleteOnClose, false);
  client_->setObjectName(name + QStringLiteral("_client"));
  setCentralWidget(client_);
  setWindowTitle(QString());
}

Screen::~Screen() = default;

deskset::Dialogs& Screen::dialogs() const { return program_.dialogs(); }

void Screen::setCaption(const QString& caption) { setWindowTitle(caption); }

void Screen::setClientSize(int widthTwips, int heightTwips) {
  client_->setFixedSize(deskset::twipsToPixels(widthTwips), deskset::twipsToPixels(heightTwips));
  // Tells fitWindow() that there is a designed size to fit; a screen without one stays resizable.
  fixedClient_ = true;
}

void Screen::setBackColor(quint32 colorCode) {
  // The screen carries it, so its controls inherit it; the menu bar keeps
  // the system's colour.
  QPalette pal = palette();
  pal.setColor(QPalette::Window, deskset::colorFromCode(colorCode));
  setPalette(pal);
  client_->setAutoFillBackground(true);
  keepMenuBarColour();
}

void Screen::keepMenuBarColour() {
  // menuWidget() returns null when there is no bar yet, where menuBar() would create an empty one.
  QWidget* bar = menuWidget();
  if (!bar) return;
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  bar->setPalette(pal);
}

void Screen::setDesignFont(const QString& family, double points, bool bold, bool italic) {
  setDesignFont(deskset::DesignFont{family, points, bold, italic});
}

void Screen::setDesignFont(const deskset::DesignFont& font) { setFont(font.toQFont()); }

void Screen::setControlBox(bool on) {
  // CustomizeWindowHint switches off the default title-bar buttons, so that only the hints named
  // here count. Qt hides a visible window when its flags are set, so a screen changed while it is
  // up has to be shown again.
  Qt::WindowFlags flags = windowFlags() | Qt::Window;
  if (on) {
    flags &= ~Qt::CustomizeWindowHint;
    flags |= Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags &= ~(Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
  }
  setWindowFlags(flags);
}

void Screen::setBorderless(bool on) {
  setWindowFlag(Qt::FramelessWindowHint, on);
}

void Screen::setPlacement(Placement placement) { placement_ = placement; }

// Shared by most add methods. The rectangle is relative to the control's parent, so a control
// inside a frame is measured from the frame's corner.
void Screen::place(QWidget* control, const QString& name, QRect twips) {
  control->setObjectName(name);
  control->setGeometry(deskset::twipsToPixels(twips));
}

Label* Screen::addLabel(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* label = new Label(caption, in ? in : client_);
  place(label, name, twips);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

TextBox* Screen::addTextBox(const QString& name, QRect twips, QLabel* label, QWidget* in) {
  auto* box = new TextBox(in ? in : client_);
  place(box, name, twips);
  buddy(label, box);
  return box;
}

CommandButton* Screen::addButton(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* button = new CommandButton(caption, in ? in : client_);
  place(button, name, twips);
  button->setAccessibleName(plainCaption(caption));
  return button;
}

ListBox* Screen::addList(const QString& name, QRect twips, QLabel* label, QWidget* in) {
  auto* list = new ListBox(in ? in : client_);
  place(list, name, twips);
  buddy(label, list);
  return list;
}

QComboBox* Screen::addCombo(const QString& name, QRect twips, bool editable, QLabel* label, QWidget* in) {
  auto* combo = new QComboBox(in ? in : client_);
  combo->setEditable(editable);
  // Text typed into the box and confirmed with Enter is not added to the list as a new entry.
  if (editable) combo->setInsertPolicy(QComboBox::NoInsert);
  place(combo, name, twips);
  buddy(label, combo);
  return combo;
}

QCheckBox* Screen::addCheck(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* check = new QCheckBox(caption, in ? in : client_);
  place(check, name, twips);
  return check;
}

QRadioButton* Screen::addOption(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* option = new QRadioButton(caption, in ? in : client_);
  place(option, name, twips);
  return option;
}

QGroupBox* Screen::addFrame(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* frame = new QGroupBox(caption, in ? in : client_);
  place(frame, name, twips);
  return frame;
}

Image* Screen::addImage(const QString& name, QRect twips, const QPixmap& picture, bool stretch, QWidget* in) {
  auto* image = new Image(in ? in : client_);
  place(image, name, twips);
  // Set before the picture, because an unstretched Image takes the size of its picture instead of
  // the designed one.
  image->setStretch(stretch);
  if (!picture.isNull()) image->setPicture(picture);
  return image;
}

Shape* Screen::addShape(const QString& name, QRect twips, int shapeCode, QWidget* in) {
  auto* shape = new Shape(in ? in : client_);
  place(shape, name, twips);
  shape->setShape(shapeCode);
  return shape;
}

Line* Screen::addLine(const QString& name, QPoint fromTwips, QPoint toTwips, QWidget* in) {
  using deskset::twipsToPixelsF;
  // Skips place(), as a line has two end points and no rectangle. They are passed as QPointF, so
  // fractions of a pixel are not rounded away here.
  auto* line = new Line(QPointF(twipsToPixelsF(fromTwips.x()), twipsToPixelsF(fromTwips.y())),
                        QPointF(twipsToPixelsF(toTwips.x()), twipsToPixelsF(toTwips.y())), in ? in : client_);
  line->setObjectName(name);
  return line;
}

Timer* Screen::addTimer(const QString& name, int intervalMs, bool enabled) {
  // Program stops a screen's timers by searching the screen's children, so a timer has to belong
  // to the screen to be stopped on unload or at the end.
  auto* timer = new Timer(this, intervalMs, enabled);
  timer->setObjectName(name);
  return timer;
}

QMenu* Screen::addMenu(const QString& name, const QString& caption, bool visible) {
  // The screen is the parent either way; an invisible menu is just left out of the bar and can
  // still be opened as a pop-up.
  auto* menu = new QMenu(caption, this);
  menu->setObjectName(name);
  if (visible) {
    menuBar()->addMenu(menu);
    // The line above may have created the bar just now, after setBackColor() ran, so its colour is
    // set again.
    keepMenuBarColour();
  }
  return menu;
}

QMenu* Screen::addSubMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  // The menu's entry in its parent is a separate object, so it gets the name too.
  menu->menuAction()->setObjectName(name);
  return menu;
}

QAction* Screen::addMenuItem(QMenu* menu, const QString& name, const QString& caption, QKeySequence shortcut) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    // The shortcut works wherever the focus is on this screen, menus closed.
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  return action;
}

void Screen::addMenuSeparator(QMenu* menu) { menu->addSeparator(); }

void Screen::ensureLoaded() {
  if (loaded_) return;
  // Set before load() runs, so a load step that shows its own screen does not start a second load.
  loaded_ = true;
  // The load step may destroy this screen; the guard then keeps the signal from being emitted on a
  // dead object.
  const QPointer<Screen> self(this);
  load();
  if (self) emit loaded();
}

void Screen::fitWindow() {
  // A fixed size would work against the maximized and full-screen states, so those keep theirs, as
  // do screens without a designed size.
  if (!fixedClient_ || placement_ == Placement::Maximized || placement_ == Placement::FullScreen) return;
  // Brings the layout up to date first, so that the size hint counts the current client size and
  // menu bar.
  if (layout()) layout()->activate();
  setFixedSize(sizeHint());
}

void Screen::applyPlacement() {
  // Done once only, so a screen that is hidden and shown again stays where the user moved it.
  if (placed_) return;
  placed_ = true;
  const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  if (!s) return;
  const QRect area = s->availableGeometry();
  if (placement_ == Placement::Maximized) {
    // Without a window manager a maximized state alone leaves the window small.
    setGeometry(area);
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (placement_ == Placement::FullScreen) {
    // Over every panel too, as a screen saver covers the whole screen.
    setGeometry(s->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);
  } else if (placement_ == Placement::CenterScreen) {
    // Before the window is first shown the frame may not be known, so the larger of frame and
    // content is used. An 800 by 600 window in a 1920 by 1040 area at the origin has its centre at
    // (959, 519) and goes to (559, 219).
    const QSize frame = frameGeometry().size().expandedTo(size());
    move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
  }
}

void Screen::display() {
  ensureLoaded();
  // Placed before the window first maps, so it maps once at its size.
  fitWindow();
  applyPlacement();
  show();
}

void Screen::showEvent(QShowEvent* event) {
  // Repeated for a screen shown by a plain show() and not through display(). After display(), the
  // load and placement flags make those two steps return at once.
  ensureLoaded();
  fitWindow();
  applyPlacement();
  QMainWindow::showEvent(event);
}

void Screen::closeEvent(QCloseEvent* event) {
  // Refusing the event keeps the window up, so the close rule alone decides what happens to it.
  // Once the program has ended the rule is not called.
  event->ignore();
  program_.closeRequested(*this);
}

}  // namespace deskset::forms
