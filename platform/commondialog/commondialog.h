#pragma once
// One dialog object behind the Open, Save, printer, colour and font dialogs.
// Its properties keep their values from one dialog to the next; each Show…
// returns false when the user cancels, and a cancel changes no property.
#include <QColor>
#include <QString>
#include <memory>

class QPrinter;
class QWidget;

namespace deskset::commondialog {

// Flags the font dialog reads.
enum FontFlags : int {
  FontScreenFonts = 1,
  FontPrinterFonts = 2,
  FontEffects = 256,  // underline, strike-through and a colour are offered
};

// Orientation values.
enum Orientation : int { Portrait = 1, Landscape = 2 };

// What a font dialog offers and returns.
struct FontChoice {
  QString name;
  float size = 0;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethru = false;
  QColor color = Qt::black;
};

class CommonDialog;

// Shows the real dialogs; a test double answers in their place. Each call
// returns true on OK, having written the user's choice into the dialog
// object, and false on Cancel, having written nothing.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual bool showOpen(CommonDialog& dialog, QWidget* parent) = 0;
  virtual bool showSave(CommonDialog& dialog, QWidget* parent) = 0;
  // The printer is set up from the dialog's Orientation; OK may change both.
  virtual bool showPrinter(CommonDialog& dialog, QPrinter& printer, QWidget* parent) = 0;
  virtual bool showColor(CommonDialog& dialog, QWidget* parent) = 0;
  virtual bool showFont(CommonDialog& dialog, QWidget* parent) = 0;
};

// The desktop dialogs: QFileDialog, QPrintDialog, QColorDialog and a font
// dialog with the effects row.
class QtBackend : public Backend {
 public:
  bool showOpen(CommonDialog& dialog, QWidget* parent) override;
  bool showSave(CommonDialog& dialog, QWidget* parent) override;
  bool showPrinter(CommonDialog& dialog, QPrinter& printer, QWidget* parent) override;
  bool showColor(CommonDialog& dialog, QWidget* parent) override;
  bool showFont(CommonDialog& dialog, QWidget* parent) override;
};

class CommonDialog {
 public:
  explicit CommonDialog(Backend& backend, QWidget* parent = nullptr);
  ~CommonDialog();
  CommonDialog(const CommonDialog&) = delete;
  CommonDialog& operator=(const CommonDialog&) = delete;

  // The path chosen last; the next Open or Save dialog starts with it.
  QString FileName;
  // "description|patterns|description|patterns…", patterns split by ";".
  QString Filter;
  int Flags = 0;
  // The colour chosen last, in the colour or the font dialog.
  QColor Color = Qt::black;
  QString FontName;
  float FontSize = 0;
  bool FontBold = false;
  bool FontItalic = false;
  bool FontUnderline = false;
  bool FontStrikethru = false;
  int Orientation = Portrait;

  bool ShowOpen();
  bool ShowSave();
  // After OK, printer() is set up to print to what the user chose.
  bool ShowPrinter();
  bool ShowColor();
  bool ShowFont();

  QPrinter& printer();

  // The font properties as one value, and back.
  FontChoice font() const;
  void setFont(const FontChoice& font);

  // The filter in Qt's form: "text (*.txt *.doc)", entries on their own lines.
  QString qtFilter() const;

 private:
  Backend& backend_;
  QWidget* parent_;
  std::unique_ptr<QPrinter> printer_;
};

}  // namespace deskset::commondialog
