/*
 * Builds a top-level window from a design given in twips and colour codes, and takes it through
 * loading, sizing, placing and showing. Controls with a designed rectangle get their name and
 * pixel geometry from place, under the client area unless another parent is given. display and
 * showEvent run the same three steps in the same order, load, fit, place, and flags keep the load
 * and the placing from happening twice. Two settings, controlBox_ and borderless_, decide who
 * draws the frame; applyFrame works out the window flags, the own title bar and the margins from
 * them, and paintEvent draws the matching frame line.
 */
#include "forms/screen.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include "design.h"
#include "forms/controls.h"
#include "forms/listbox.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "forms/windowpresses.h"

namespace deskset::forms {

namespace {
// The trim keeps blanks at the ends of a designed caption out of the accessible name that a screen
// reader speaks.
QString plainCaption(const QString& caption) { return captionText(caption).trimmed(); }

// A null label is allowed and leaves the box without a buddy or an accessible name. The name comes
// from the label's caption without its access-key mark, so "&Age" names the box "Age".
void buddy(QLabel* label, QWidget* box) {
  if (!label) return;
  label->setBuddy(box);
  box->setAccessibleName(plainCaption(label->text()));
}

// The system's colours of an active title bar and of the window frame.
constexpr quint32 kActiveTitle = 0x80000002u;
constexpr quint32 kWindowFrame = 0x80000006u;

// The caption of a screen that has no frame from the window manager.
// Dragging it moves the window, through the window manager where there is one.
class TitleBar : public QWidget {
 public:
  explicit TitleBar(QWidget* parent) : QWidget(parent), caption_(new QLabel(this)) {
    setObjectName(QStringLiteral("TitleBar"));
    caption_->setObjectName(QStringLiteral("Caption"));
    // A caption with angle brackets shows as typed; by default a QLabel may take such text for
    // markup.
    caption_->setTextFormat(Qt::PlainText);
    QFont f = QApplication::font();
    f.setBold(true);
    caption_->setFont(f);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(caption_);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, deskset::colorFromCode(kActiveTitle));
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    // A child widget lets its parent's background show through unless it fills its own, so without
    // this the title colour in the palette would not be painted.
    setAutoFillBackground(true);
  }
  void setCaption(const QString& text) { caption_->setText(text); }

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    QWindow* handle = window()->windowHandle();
    // When the system takes the move over, dragging_ stays false and mouseMoveEvent leaves the
    // window alone, so the two ways of moving never work against each other.
    if (handle && handle->startSystemMove()) return;
    // No window manager to move it: the title bar does.
    dragFrom_ = event->globalPosition().toPoint() - window()->pos();
    dragging_ = true;
  }
  // Keeps the grabbed point under the pointer. With the window at (100, 50) and a press at (130,
  // 60), dragFrom_ is (30, 10), and moving the pointer to (200, 90) puts the window at (170, 80).
  void mouseMoveEvent(QMouseEvent* event) override {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) window()->move(event->globalPosition().toPoint() - dragFrom_);
  }
  void mouseReleaseEvent(QMouseEvent*) override { dragging_ = false; }

 private:
  QLabel* caption_;
  // Distance of the press from the window's top left corner, in pixels; it has a meaning only
  // while dragging_ is true.
  QPoint dragFrom_;
  bool dragging_ = false;
};
}  // namespace

Screen::Screen(Program& program, const QString& name) : program_(program), client_(new QWidget(this)) {
  keepPressesToTheirWindows();
  setObjectName(name);
  setAttribute(Qt::WA_DeleteOnClose, false);
  client_->setObjectName(name + QStringLiteral("_client"));
  setCentralWidget(client_);
  setWindowTitle(QString());
}

Screen::~Screen() = default;

deskset::Dialogs& Screen::dialogs() const { return program_.dialogs(); }

void Screen::setCaption(const QString& caption) { setWindowTitle(caption); }

void Screen::setClientSize(int widthTwips, int heightTwips) {
  // 4800 by 3600 twips come to 320 by 240 pixels, fifteen twips to a pixel. The flag below lets
  // fitWindow pin the whole window around this size; until it is set, fitWindow does nothing.
  client_->setFixedSize(deskset::twipsToPixels(widthTwips), deskset::twipsToPixels(heightTwips));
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

// Gives the application's window colour back to the menu bar, which would otherwise inherit the
// screen's. It asks for menuWidget() because menuBar() would create an empty bar where there is
// none. A header without menus in it is left as it is.
void Screen::keepMenuBarColour() {
  QWidget* bar = headerMenus_ ? headerMenus_ : menuWidget();
  if (!bar || bar == header_) return;
  QPalette pal = bar->palette();
  pal.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  bar->setPalette(pal);
}

void Screen::setDesignFont(const QString& family, double points, bool bold, bool italic) {
  setDesignFont(deskset::DesignFont{family, points, bold, italic});
}

void Screen::setDesignFont(const deskset::DesignFont& font) { setFont(font.toQFont()); }

void Screen::setControlBox(bool on) {
  controlBox_ = on;
  applyFrame();
}

void Screen::setBorderless(bool on) {
  borderless_ = on;
  applyFrame();
}

// Works from the current settings and not from what changed, so it may run any number of times and
// in any order of setControlBox and setBorderless.
void Screen::applyFrame() {
  // A window manager that draws a title bar may draw all its buttons on it
  // whatever the hints ask (openbox does), so a screen without a control
  // box takes no frame from the window manager at all.
  const bool ownTitle = !controlBox_ && !borderless_;
  Qt::WindowFlags flags = windowFlags() | Qt::Window;
  const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
  if (controlBox_ && !borderless_) {
    // Both hints may still stand from an earlier call that took the frame away, so they are
    // cleared here and not just left unset.
    flags &= ~(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    flags |= Qt::WindowTitleHint | buttons;
  } else {
    flags |= Qt::CustomizeWindowHint | Qt::FramelessWindowHint;
    flags &= ~(buttons | Qt::WindowTitleHint);
  }
  // Changing the flags of a visible window makes Qt hide it, so the frame settings belong before
  // the first display; after it the screen has to be shown again.
  setWindowFlags(flags);
  // The header is built at most once. If the control box comes back, the title alone is hidden and
  // the header stays the menu widget, so the menus in it keep their place.
  if (ownTitle && !titleBar_) {
    header_ = new QWidget(this);
    header_->setObjectName(QStringLiteral("Header"));
    auto* column = new QVBoxLayout(header_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new TitleBar(header_);
    // The caption may have been set before the title bar existed; later changes reach it through
    // changeEvent.
    bar->setCaption(windowTitle());
    titleBar_ = bar;
    column->addWidget(titleBar_);
    // A menu bar made before stays, below the title.
    if (auto* menus = qobject_cast<QMenuBar*>(menuWidget())) {
      headerMenus_ = menus;
      // The menu bar has to leave the main window before setMenuWidget below, which deletes the
      // menu widget it replaces.
      menus->setParent(header_);
      column->addWidget(menus);
    }
    setMenuWidget(header_);
  }
  if (titleBar_) titleBar_->setVisible(ownTitle);
  // The frame line that the window manager no longer draws.
  setContentsMargins(ownTitle ? QMargins(1, 1, 1, 1) : QMargins());
  update();
}

// Once the header is the menu widget, QMainWindow::menuBar() must not be called: it would find no
// QMenuBar there, make a new one and put it in the header's place.
QMenuBar* Screen::screenMenuBar() {
  if (!header_) return menuBar();
  if (!headerMenus_) {
    headerMenus_ = new QMenuBar(header_);
    header_->layout()->addWidget(headerMenus_);
  }
  return headerMenus_;
}

void Screen::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowTitleChange && titleBar_)
    static_cast<TitleBar*>(titleBar_)->setCaption(windowTitle());
  // A window manager may still minimise a window from its own menu or
  // keys; without a control box the screen comes straight back.
  if (event->type() == QEvent::WindowStateChange && !controlBox_ && (windowState() & Qt::WindowMinimized))
    QMetaObject::invokeMethod(
        this,
        [this] {
          // The call is queued, so the window may have been restored in the meantime and the state
          // is looked at again. With the screen as its context, the call is dropped if the screen
          // is destroyed first.
          if (!(windowState() & Qt::WindowMinimized)) return;
          setWindowState(windowState() & ~Qt::WindowMinimized);
          if (isVisible()) activateWindow();
        },
        Qt::QueuedConnection);
}

void Screen::paintEvent(QPaintEvent* event) {
  QMainWindow::paintEvent(event);
  if (controlBox_ || borderless_) return;
  QPainter p(this);
  p.setPen(deskset::colorFromCode(kWindowFrame));
  // A one-pixel outline reaches one pixel past the rectangle's width and height. For a screen of
  // 322 by 242 the rectangle is 321 by 241, and the line falls on the outermost pixels, inside the
  // margin that applyFrame sets.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Screen::setPlacement(Placement placement) { placement_ = placement; }

// The place is relative to the control's parent, so a control in a frame is measured from the
// frame's corner. {1440, 120, 1500, 300} twips become x 96, y 8, width 100 and height 20 in
// pixels.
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
  // By default an editable combo box adds typed text to its items on Enter; this keeps the list as
  // it was filled.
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

Option* Screen::addOption(const QString& name, const QString& caption, QRect twips, QWidget* in) {
  auto* option = new Option(caption, in ? in : client_);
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

// Does not go through place, since a line is two ends and not a rectangle. The ends are handed
// over as fractional pixels.
Line* Screen::addLine(const QString& name, QPoint fromTwips, QPoint toTwips, QWidget* in) {
  using deskset::twipsToPixelsF;
  auto* line = new Line(QPointF(twipsToPixelsF(fromTwips.x()), twipsToPixelsF(fromTwips.y())),
                        QPointF(twipsToPixelsF(toTwips.x()), twipsToPixelsF(toTwips.y())), in ? in : client_);
  line->setObjectName(name);
  return line;
}

Timer* Screen::addTimer(const QString& name, int intervalMs, bool enabled) {
  auto* timer = new Timer(this, intervalMs, enabled);
  timer->setObjectName(name);
  return timer;
}

QMenu* Screen::addMenu(const QString& name, const QString& caption, bool visible) {
  auto* menu = new QMenu(caption, this);
  menu->setObjectName(name);
  if (visible) {
    screenMenuBar()->addMenu(menu);
    // A bar made after setBackColor would take the screen's colour, so it is put right here too,
    // and the two calls may come in either order.
    keepMenuBarColour();
  }
  return menu;
}

QMenu* Screen::addSubMenu(QMenu* parent, const QString& name, const QString& caption) {
  QMenu* menu = parent->addMenu(caption);
  menu->setObjectName(name);
  // The entry in the parent menu is an action of its own, so it gets the name as well and can be
  // found by it.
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
    // An action that belongs to a pop-up menu alone is tied to no window, and its shortcut would
    // not fire; adding it to the screen gives it one.
    addAction(action);
  }
  return action;
}

void Screen::addMenuSeparator(QMenu* menu) { menu->addSeparator(); }

void Screen::ensureLoaded() {
  if (loaded_) return;
  // Set before the step runs, so a load step that displays its own screen comes back here without
  // starting a second load.
  loaded_ = true;
  // Turns null if the step destroys this screen, and then no signal is sent from it.
  const QPointer<Screen> self(this);
  load();
  if (self) emit loaded();
}

// Fixes the window at the size that the client area and the bars around it need. A screen that is
// to fill the display is left out, because a fixed size would stop it from growing.
void Screen::fitWindow() {
  if (!fixedClient_ || placement_ == Placement::Maximized || placement_ == Placement::FullScreen) return;
  // Brings the layout up to date first, so that sizeHint counts a menu bar or title added since
  // the last pass.
  if (layout()) layout()->activate();
  setFixedSize(sizeHint());
}

void Screen::applyPlacement() {
  if (placed_) return;
  // Placing happens once for each screen object, so a window that was moved and then hidden is not
  // put back when it is shown again.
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
    // The frame may not be known before the window is first shown, so the window's own size is the
    // least that is used. In an area of 1000 by 700 at (0, 0), whose centre is (499, 349), a
    // window of 320 by 240 goes to (339, 229).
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

// Covers a show that did not come through display. After display the load and the placing are
// already done, and fitWindow just sets the same size again.
void Screen::showEvent(QShowEvent* event) {
  ensureLoaded();
  fitWindow();
  applyPlacement();
  QMainWindow::showEvent(event);
}

// The event is refused before the program is asked, so close() by itself neither hides nor deletes
// the screen; what happens next is up to closeRequested.
void Screen::closeEvent(QCloseEvent* event) {
  event->ignore();
  program_.closeRequested(*this);
}

}  // namespace deskset::forms
