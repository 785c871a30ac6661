#pragma once
// The editor window: one rich-text box with File, Edit and Format menus, a
// seven-button toolbar and a status bar.
#include <QUrl>
#include <functional>
#include <memory>

#include "forms/screen.h"

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace deskset::commondialog {
class Backend;
class CommonDialog;
}  // namespace deskset::commondialog
namespace deskset::forms {
class Timer;
}
namespace deskset::richtext {
class RichTextBox;
}

namespace editor {

class CapsLock;

inline constexpr char kProgramTitle[] = "editor";
inline constexpr char kUntitled[] = "Untitled";
inline constexpr char kHelpFileKey[] = "HelpFile";
inline constexpr char kHelpFileDefault[] = "C:\\My Documents\\editor.chm";

// The name after the path's last "\", or its last "/": the file dialogs here
// give Linux paths.
QString bareFileName(const QString& path);

class Form1 : public deskset::forms::Screen {
  Q_OBJECT
 public:
  Form1(deskset::forms::Program& program, deskset::commondialog::Backend& dialogBackend);
  ~Form1() override;

  // The document state.
  qint16 Modified = 0;
  QString caption() const { return windowTitle(); }
  // The content differs from what was last opened, saved or blanked.
  bool changedSinceFile() const { return changed_; }

  // How F1 shows the help file; tests put their own here.
  std::function<bool(const QUrl&)> openHelp;

  QToolBar* Toolbar1 = nullptr;
  deskset::richtext::RichTextBox* RichTextBox1 = nullptr;
  std::unique_ptr<deskset::commondialog::CommonDialog> CommonDialog1;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* panels[4] = {};

  QMenu* File = nullptr;
  QAction* New = nullptr;
  QAction* Open = nullptr;
  QAction* Save = nullptr;
  QAction* Print = nullptr;
  QAction* Exit = nullptr;
  QMenu* Edit = nullptr;
  QAction* Cut = nullptr;
  QAction* Copy = nullptr;
  QAction* Paste = nullptr;
  QAction* Select = nullptr;
  QAction* Delete = nullptr;
  QMenu* Format = nullptr;
  QAction* Font = nullptr;
  QMenu* Color = nullptr;
  QAction* BackColor = nullptr;
  QAction* FontColor = nullptr;

  // The toolbar's button by its 1-based index.
  QAction* button(int index) const;

  // Handlers.
  void RichTextBox1_KeyPress();
  void RichTextBox1_SelChange();
  void New_Click();
  void Open_Click();
  void Save_Click();
  void Print_Click();
  void Exit_Click();
  void Edit_Click();
  void Cut_Click();
  void Copy_Click();
  void Paste_Click();
  void Select_Click();
  void Delete_Click();
  void Font_Click();
  void FontColor_Click();
  void BackColor_Click();
  void Toolbar1_ButtonClick(QAction* button);
  void Help();
  // The window's close box.
  void closeRequested();

  // The date, time and Caps Lock panels, shown afresh.
  void showStatus();

 protected:
  void load() override;
  void changeEvent(QEvent* event) override;

 private:
  void createMenus();
  void createToolbar();
  void createStatusBar();

  // The four shared steps; a step that returns false was cancelled or failed
  // and has reported the failure.
  bool saveStep();
  bool openStep();
  void blankStep();
  void captionStep();
  void cutStep();
  // Asks the save question before the program ends; false keeps it running.
  bool mayEnd(bool partAsks);
  void reportFileFailure(const QString& doing, const QString& path, const QString& reason);

  bool changed_ = false;
  deskset::forms::Timer* clock_ = nullptr;
  CapsLock* capsLock_ = nullptr;
};

}  // namespace editor
