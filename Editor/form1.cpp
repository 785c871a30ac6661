/*
 * Runs the editor window: the constructor builds the box, menus, toolbar and status bar, then
 * wires their signals to the handlers. Menu items and toolbar buttons end in the same handlers,
 * which combine a few shared steps for saving, opening, blanking and captioning. Two flags decide
 * when a save question is asked: Modified is set by a key press in the box, changed_ by any change
 * of its content. The caption is state too, since New and Exit compare it with kUntitled.
 * CommonDialog1 carries the chosen file name, font and colour from its dialogs to the steps, so
 * each value must be used before the next dialog replaces it.
 */
#include "form1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QWindowStateChangeEvent>
#include <QPrinter>
#include <QShortcut>
#include <QStatusBar>
#include <QTextDocument>
#include <QTime>
#include <QToolBar>

#include "capslock.h"
#include "commondialog/commondialog.h"
#include "commondialog/printpages.h"
#include "design.h"
#include "dialogs.h"
#include "forms/pictures.h"
#include "forms/program.h"
#include "forms/timer.h"
#include "paths.h"
#include "richtext/richtextbox.h"
#include "settings.h"

namespace editor {

using deskset::AnswerNo;
using deskset::AnswerYes;
using deskset::StyleYesNoCancelQuestion;
using deskset::twipsToPixels;
namespace cd = deskset::commondialog;

namespace {
// 1-based positions for button(), tied to the key order in createToolbar: Cut is the fourth key
// and Copy the fifth. A button inserted before them shifts both numbers.
constexpr int kButtonCut = 4;
constexpr int kButtonCopy = 5;
}  // namespace

// Without a separator both searches give -1, so the cut falls at 0 and the whole string comes
// back. For "/tmp/a.txt" the last "/" is at 4 and mid(5) gives "a.txt"; a path ending in a
// separator gives an empty name.
QString bareFileName(const QString& path) {
  const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
  return path.mid(cut + 1);
}

Form1::Form1(deskset::forms::Program& program, cd::Backend& dialogBackend)
    : Screen(program, QStringLiteral("Form1")),
      openHelp([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {
  setCaption(QString::fromLatin1(kUntitled));
  setWindowIcon(QIcon(deskset::forms::compiledPicture(QStringLiteral(":/editor/editor.png"))));
  setPlacement(Placement::Maximized);
  setDesignFont(QStringLiteral("MS Sans Serif"), 8);

  RichTextBox1 = new deskset::richtext::RichTextBox(client());
  // The toolbar sits above the client area, so the box's designed top of
  // 480 twips, just below the toolbar, is the client area's top.
  place(RichTextBox1, QStringLiteral("RichTextBox1"), QRect(0, 0, 11895, 7455));
  const QFont boxFont = deskset::designFont(QStringLiteral("Times New Roman"), 9.75);
  RichTextBox1->setFont(boxFont);
  RichTextBox1->document()->setDefaultFont(boxFont);
  // Focus given to the window lands in the box, so typing works without a click first.
  setFocusProxy(RichTextBox1);

  CommonDialog1 = std::make_unique<cd::CommonDialog>(dialogBackend, this);
  CommonDialog1->Filter = QStringLiteral("text(*.txt;*.doc)|*.txt;*.doc");

  createMenus();
  createToolbar();
  createStatusBar();

  // Only this signal sets Modified; pasting from the menu or formatting reaches changed_ alone,
  // through the textChanged connection below.
  connect(RichTextBox1, &deskset::richtext::RichTextBox::KeyPress, this, &Form1::RichTextBox1_KeyPress);
  connect(RichTextBox1, &deskset::richtext::RichTextBox::SelChange, this, &Form1::RichTextBox1_SelChange);
  // Qt raises textChanged for formatting and for text set by the program as well as for typing, so
  // the open and blank steps have to clear changed_ after they fill the box.
  connect(RichTextBox1, &QTextEdit::textChanged, this, [this] { changed_ = true; });

  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, &Form1::Help);
  // The rule captures this window, so it must not be called once the window is gone.
  program.setCloseRule([this](Screen&) { closeRequested(); });
}

// Defined here, where CommonDialog is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
Form1::~Form1() = default;

void Form1::createMenus() {
  File = addMenu(QStringLiteral("File"), QStringLiteral("&File"));
  New = addMenuItem(File, QStringLiteral("New"), QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N));
  Open = addMenuItem(File, QStringLiteral("Open"), QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O));
  Save = addMenuItem(File, QStringLiteral("Save"), QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S));
  Print = addMenuItem(File, QStringLiteral("Print"), QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P));
  addMenuSeparator(File);
  Exit = addMenuItem(File, QStringLiteral("Exit"), QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q));

  Edit = addMenu(QStringLiteral("Edit"), QStringLiteral("&Edit"));
  Cut = addMenuItem(Edit, QStringLiteral("Cut"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X));
  Copy = addMenuItem(Edit, QStringLiteral("Copy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste = addMenuItem(Edit, QStringLiteral("Paste"), QStringLiteral("&Paste"), QKeySequence(Qt::CTRL | Qt::Key_V));
  Select = addMenuItem(Edit, QStringLiteral("Select"), QStringLiteral("Select &All"),
                       QKeySequence(Qt::CTRL | Qt::Key_A));
  Delete = addMenuItem(Edit, QStringLiteral("Delete"), QStringLiteral("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D));

  Format = addMenu(QStringLiteral("Format"), QStringLiteral("F&ormat"));
  Font = addMenuItem(Format, QStringLiteral("Font"), QStringLiteral("&Font"), QKeySequence(Qt::CTRL | Qt::Key_F));
  Color = addSubMenu(Format, QStringLiteral("Color"), QStringLiteral("Co&lor"));
  BackColor = addMenuItem(Color, QStringLiteral("BackColor"), QStringLiteral("Bac&kColor"),
                          QKeySequence(Qt::CTRL | Qt::Key_K));
  FontColor = addMenuItem(Color, QStringLiteral("FontColor"), QStringLiteral("FontColo&r"),
                          QKeySequence(Qt::CTRL | Qt::Key_R));

  connect(New, &QAction::triggered, this, &Form1::New_Click);
  connect(Open, &QAction::triggered, this, &Form1::Open_Click);
  connect(Save, &QAction::triggered, this, &Form1::Save_Click);
  connect(Print, &QAction::triggered, this, &Form1::Print_Click);
  connect(Exit, &QAction::triggered, this, &Form1::Exit_Click);
  // aboutToShow comes before the menu is drawn, so Edit_Click can set Cut and Copy to match the
  // selection in time.
  connect(Edit, &QMenu::aboutToShow, this, &Form1::Edit_Click);
  connect(Cut, &QAction::triggered, this, &Form1::Cut_Click);
  connect(Copy, &QAction::triggered, this, &Form1::Copy_Click);
  connect(Paste, &QAction::triggered, this, &Form1::Paste_Click);
  connect(Select, &QAction::triggered, this, &Form1::Select_Click);
  connect(Delete, &QAction::triggered, this, &Form1::Delete_Click);
  connect(Font, &QAction::triggered, this, &Form1::Font_Click);
  connect(FontColor, &QAction::triggered, this, &Form1::FontColor_Click);
  connect(BackColor, &QAction::triggered, this, &Form1::BackColor_Click);
}

void Form1::createToolbar() {
  Toolbar1 = new QToolBar(QStringLiteral("Toolbar1"), this);
  Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
  Toolbar1->setMovable(false);
  Toolbar1->setFloatable(false);
  Toolbar1->setIconSize(QSize(16, 16));
  Toolbar1->setFixedHeight(twipsToPixels(480));
  Toolbar1->setContextMenuPolicy(Qt::PreventContextMenu);
  addToolBar(Qt::TopToolBarArea, Toolbar1);
  // The image list: the buttons' pictures, in button order.
  static const char* const keys[] = {"New", "Open", "Save", "Cut", "Copy", "Paste", "Font"};
  // Runs parallel to keys: index 3 pairs "Cut" with "cut" and becomes button(4). A new button
  // needs an entry in both arrays, a higher loop bound and a branch in Toolbar1_ButtonClick.
  static const char* const pictures[] = {"new", "open", "save", "cut", "copy", "paste", "font"};
  for (int i = 0; i < 7; ++i) {
    const QString key = QString::fromLatin1(keys[i]);
    QAction* b = Toolbar1->addAction(
        QIcon(deskset::forms::compiledPicture(QStringLiteral(":/editor/%1.png").arg(QLatin1String(pictures[i])))), key);
    b->setObjectName(QStringLiteral("Toolbar1_") + key);
    // Toolbar1_ButtonClick picks the handler by this data, not by the visible text, so the key
    // must match one of its branches exactly.
    b->setData(key);
    b->setToolTip(key);
  }
  // The toolbar's buttons keep the focus in the box.
  for (QWidget* w : Toolbar1->findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
  connect(Toolbar1, &QToolBar::actionTriggered, this, &Form1::Toolbar1_ButtonClick);
}

// The order matters: capsLock_ must exist before showStatus reads it, and showStatus must have
// filled the date and time before the last loop measures the panels.
void Form1::createStatusBar() {
  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setFixedHeight(twipsToPixels(375));
  StatusBar1->setSizeGripEnabled(false);
  // Widths in twips, 1440 to the inch, in panel order: date, CAPS, help hint, time. They are
  // minimums, since the last loop may widen a panel.
  static const int widths[] = {1440, 800, 2000, 1000};
  for (int i = 0; i < 4; ++i) {
    panels[i] = new QLabel(StatusBar1);
    panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
    panels[i]->setFixedWidth(twipsToPixels(widths[i]));
    panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panels[i]->setContentsMargins(3, 0, 3, 0);
    StatusBar1->addWidget(panels[i]);
  }
  panels[1]->setText(QStringLiteral("CAPS"));
  panels[1]->setAlignment(Qt::AlignCenter);
  panels[2]->setText(QStringLiteral("Press F1 to view the Help"));
  capsLock_ = new CapsLock(this);
  // showStatus takes no argument, so Qt drops the signal's bool and the panel reads isOn()
  // instead.
  connect(capsLock_, &CapsLock::changed, this, &Form1::showStatus);
  clock_ = addTimer(QStringLiteral("Clock"), 1000);
  connect(clock_, &deskset::forms::Timer::tick, this, [this] {
    // Catches a Caps Lock change made while another program had the keyboard, which sends no key
    // event here. Where the indicator can't be read, refresh does nothing. showStatus still runs
    // on every tick because the clock moves on without any change of Caps Lock.
    capsLock_->refresh();
    showStatus();
  });
  showStatus();
  // Where this machine's font is wider than the designed one, a panel grows
  // to show its whole text rather than cut it.
  for (QLabel* panel : panels) panel->setFixedWidth(qMax(panel->width(), panel->sizeHint().width()));
}

void Form1::showStatus() {
  const QLocale locale;
  panels[0]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
  panels[3]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
  // "CAPS" stays in its place, dimmed while Caps Lock is off.
  panels[1]->setEnabled(capsLock_->isOn());
}

void Form1::changeEvent(QEvent* event) {
  Screen::changeEvent(event);
  if (event->type() != QEvent::WindowStateChange) return;
  // By now windowState() holds the new state, so the earlier one has to come from the event. Going
  // from maximized to minimized is left out below, because the window has not been restored then.
  const auto* change = static_cast<QWindowStateChangeEvent*>(event);
  // Restored from maximized, the window takes its designed size: the client
  // area of 6420 x 4380 twips with the toolbar and status bar.
  if ((change->oldState() & Qt::WindowMaximized) && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
    resize(twipsToPixels(6420),
           menuBar()->sizeHint().height() + twipsToPixels(480) + twipsToPixels(4380) + twipsToPixels(375));
}

// value() gives null for an index outside the list rather than failing, so callers that use the
// result directly must stay within 1 to 7.
QAction* Form1::button(int index) const { return Toolbar1->actions().value(index - 1); }

// Needs the toolbar and the box from the constructor. Cut and Copy start disabled and follow the
// selection from the first SelChange on.
void Form1::load() {
  setCaption(QString::fromLatin1(kUntitled));
  button(kButtonCut)->setEnabled(false);
  button(kButtonCopy)->setEnabled(false);
  RichTextBox1->setFocus();
}

// The document state.

void Form1::RichTextBox1_KeyPress() { Modified = 1; }

// Asks for a file name on every save, even for a document that already has one. changed_ is
// cleared only after the file is written, so a cancelled or failed save still counts as unsaved.
// Modified and the caption are left to the caller.
bool Form1::saveStep() {
  if (!CommonDialog1->ShowSave()) return false;
  QString reason;
  if (!RichTextBox1->SaveFile(CommonDialog1->FileName, &reason)) {
    reportFileFailure(QStringLiteral("saved"), CommonDialog1->FileName, reason);
    return false;
  }
  changed_ = false;
  return true;
}

// A failed load leaves changed_ as it stands, but CommonDialog1->FileName may already hold the
// name that was picked, so callers must not caption from it after false.
bool Form1::openStep() {
  if (!CommonDialog1->ShowOpen()) return false;
  QString reason;
  if (!RichTextBox1->LoadFile(CommonDialog1->FileName, &reason)) {
    reportFileFailure(QStringLiteral("opened"), CommonDialog1->FileName, reason);
    return false;
  }
  changed_ = false;
  return true;
}

// The blank document is a single space, not an empty text. changed_ is cleared last because
// setText raises textChanged, which sets it.
void Form1::blankStep() {
  RichTextBox1->setText(QStringLiteral(" "));
  RichTextBox1->setFocus();
  changed_ = false;
}

// Right only straight after a save or open that succeeded, while FileName still names the document
// in the box.
void Form1::captionStep() { setCaption(bareFileName(CommonDialog1->FileName)); }

// doing is the word that completes the sentence, "saved" or "opened". The three values go in with
// one arg() call, so a path containing "%2" is shown as it is and not filled in again.
void Form1::reportFileFailure(const QString& doing, const QString& path, const QString& reason) {
  dialogs().messageBox(QStringLiteral("The file %1 could not be %2.\n%3").arg(path, doing, reason),
                       deskset::StyleOkExclamation, QString::fromLatin1(kProgramTitle));
}

void Form1::New_Click() {
  // An untitled document asks when typed in; a named one whenever its
  // content differs from its file, so no unsaved change goes unasked.
  const bool untitled = caption() == QLatin1String(kUntitled);
  if (untitled ? Modified == 1 : changed_) {
    const int answer = dialogs().messageBox(QStringLiteral("Do you want to save"), StyleYesNoCancelQuestion,
                                            QStringLiteral("Save"));
    if (answer == AnswerYes) {
      // A cancelled or failed save stops here, before blankStep could discard the text.
      if (!saveStep()) return;
      Modified = 0;
    } else if (answer != AnswerNo) {
      // Cancel, or any answer besides Yes and No, leaves the document as it was.
      return;
    }
  }
  blankStep();
  setCaption(QString::fromLatin1(kUntitled));
}

void Form1::Open_Click() {
  // Pasted or formatted content, never typed in, is asked about too.
  if (Modified == 0 && !changed_) {
    if (openStep()) captionStep();
    return;
  }
  const int answer =
      dialogs().messageBox(QStringLiteral("Do you want to save?"), StyleYesNoCancelQuestion, QStringLiteral("Open"));
  if (answer == AnswerYes) {
    if (!saveStep()) return;
    // Kept because openStep reuses FileName. If a.txt is saved and b.txt is then picked but cannot
    // be read, FileName may say b.txt while the box still holds a.txt.
    const QString saved = CommonDialog1->FileName;
    if (openStep()) {
      captionStep();
    } else {
      // Nothing opened: the document now is the file just saved.
      setCaption(bareFileName(saved));
    }
  } else if (answer == AnswerNo) {
    // The blank step waits for a chosen file, and the file replaces it whole.
    if (!openStep()) return;
    RichTextBox1->setFocus();
    captionStep();
  }
}

void Form1::Save_Click() {
  if (saveStep()) captionStep();
}

void Form1::Print_Click() {
  // Set before the dialog on each print, so an orientation chosen last time does not carry over as
  // the starting value.
  CommonDialog1->Orientation = cd::Landscape;
  if (!CommonDialog1->ShowPrinter()) return;
  QPrinter& printer = CommonDialog1->printer();
  QString reason;
  // The callback itself reports success each time; a failure comes back as printPages returning
  // false, with its reason filled in.
  const bool printed = cd::printPages(
      printer,
      [this](QPagedPaintDevice& pages) {
        RichTextBox1->document()->print(&pages);
        return true;
      },
      &reason);
  if (!printed) {
    // outputFileName is empty unless the job goes to a file, so the message names either that file
    // or the printer.
    const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
    dialogs().messageBox(QStringLiteral("The document could not be printed on %1.\n%2").arg(where, reason),
                         deskset::StyleOkExclamation, QString::fromLatin1(kProgramTitle));
  }
}

// partAsks forces the question even when changed_ is false. Yes lets the program end only if the
// save succeeds, so cancelling the file dialog keeps it running; No ends without saving, and
// Cancel returns false.
bool Form1::mayEnd(bool partAsks) {
  if (!partAsks && !changed_) return true;
  const int answer =
      dialogs().messageBox(QStringLiteral("Do you want to save"), StyleYesNoCancelQuestion, QStringLiteral("Save"));
  if (answer == AnswerYes) return saveStep();
  return answer == AnswerNo;
}

void Form1::Exit_Click() {
  const bool untitled = caption() == QLatin1String(kUntitled);
  // Exit also asks for an untitled document with Modified set, whereas the close box goes by
  // changed_ alone.
  if (mayEnd(untitled && Modified == 1)) program().end();
}

void Form1::closeRequested() {
  if (mayEnd(false)) program().end();
}

// Edit and format commands.

void Form1::Edit_Click() {
  const bool selected = RichTextBox1->SelLength() != 0;
  Cut->setEnabled(selected);
  Copy->setEnabled(selected);
}

void Form1::RichTextBox1_SelChange() {
  // Toolbar1 is null until createToolbar has run, and button() dereferences it.
  if (!Toolbar1) return;
  const bool selected = RichTextBox1->SelLength() != 0;
  button(kButtonCut)->setEnabled(selected);
  button(kButtonCopy)->setEnabled(selected);
}

// Copies plain text only, and puts a space where the selection was: cutting "b" from "abc" leaves
// "a c". Delete shares this step, so it replaces the clipboard's content too.
void Form1::cutStep() {
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->clear();
  clipboard->setText(RichTextBox1->SelText());
  RichTextBox1->setSelText(QStringLiteral(" "));
}

void Form1::Cut_Click() { cutStep(); }

void Form1::Delete_Click() { cutStep(); }

void Form1::Copy_Click() { QApplication::clipboard()->setText(RichTextBox1->SelText()); }

// Takes the clipboard's plain text, so formatting from the source is not carried over.
void Form1::Paste_Click() { RichTextBox1->setSelText(QApplication::clipboard()->text()); }

void Form1::Select_Click() { RichTextBox1->setSelection(0, RichTextBox1->Text().length()); }

void Form1::Font_Click() {
  // FontEffects adds strikeout, underline and colour to the dialog, which are applied below with
  // the rest. The colour arrives in CommonDialog1->Color, the property the two colour commands
  // read as well.
  CommonDialog1->Flags = cd::FontPrinterFonts | cd::FontEffects;
  if (!CommonDialog1->ShowFont()) return;
  RichTextBox1->setSelFontName(CommonDialog1->FontName);
  RichTextBox1->setSelFontSize(CommonDialog1->FontSize);
  RichTextBox1->setSelBold(CommonDialog1->FontBold);
  RichTextBox1->setSelItalic(CommonDialog1->FontItalic);
  RichTextBox1->setSelUnderline(CommonDialog1->FontUnderline);
  RichTextBox1->setSelStrikeThru(CommonDialog1->FontStrikethru);
  RichTextBox1->setSelColor(CommonDialog1->Color);
}

void Form1::FontColor_Click() {
  if (!CommonDialog1->ShowColor()) return;
  RichTextBox1->setSelColor(CommonDialog1->Color);
}

void Form1::BackColor_Click() {
  if (!CommonDialog1->ShowColor()) return;
  // Colours the whole box, whereas FontColor_Click changes only the selection.
  RichTextBox1->setBackColor(CommonDialog1->Color);
}

// Calls the menu's own handlers, so a button asks the same save questions as its menu item. A key
// that matches no branch does nothing.
void Form1::Toolbar1_ButtonClick(QAction* clicked) {
  const QString key = clicked->data().toString();
  if (key == QLatin1String("New")) New_Click();
  else if (key == QLatin1String("Open")) Open_Click();
  else if (key == QLatin1String("Save")) Save_Click();
  else if (key == QLatin1String("Cut")) Cut_Click();
  else if (key == QLatin1String("Copy")) Copy_Click();
  else if (key == QLatin1String("Paste")) Paste_Click();
  else if (key == QLatin1String("Font")) Font_Click();
}

void Form1::Help() {
  const QString setting =
      deskset::setting(QString::fromLatin1(kProgramTitle), QString::fromLatin1(kHelpFileKey),
                       QString::fromLatin1(kHelpFileDefault))
          .toString();
  const QString path = deskset::resolvePath(setting);
  // Checked before opening, so a missing file gets its own message instead of the one about having
  // no program to show it.
  if (!QFileInfo::exists(path)) {
    dialogs().messageBox(QStringLiteral("The help file %1 cannot be found.").arg(path), deskset::StyleOkExclamation,
                         QString::fromLatin1(kProgramTitle));
    return;
  }
  // The path becomes a file URL because openHelp takes a QUrl. By default that goes to the
  // desktop's handler, and false means it could not be opened.
  if (!openHelp(QUrl::fromLocalFile(path)))
    dialogs().messageBox(QStringLiteral("No program on this computer can show the help file %1.").arg(path),
                         deskset::StyleOkExclamation, QString::fromLatin1(kProgramTitle));
}

}  // namespace editor
