#pragma once
// A browser-hosted page: its elements, what its handlers changed since the
// last look, and the dialogs it shows. A page class derives from Document, adds
// its elements in its constructor and connects their signals to its handlers,
// like a widget form. A document (.vbd) has its controls laid out from twips;
// an HTML page (.htm) brings its own markup and names the elements in it.
#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QLine>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "design.h"
#include "dialogs.h"

namespace deskset {
class DataControl;
}

namespace deskset::pages {

using Font = deskset::DesignFont;

class Document;

class Element : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Label, TextBox, Button, DataControl, Line, ComboBox, Table };

  Kind kind() const { return kind_; }
  QString name() const { return objectName(); }

  // A text box's or combo box's value, or the caption of a label, button or
  // data control. Never a null string, so that an untouched box stores the
  // empty text rather than Null.
  QString text() const { return text_.isNull() ? QStringLiteral("") : text_; }
  void setText(const QString& text);
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled);
  void setFocus();

  // As the user clicks: nothing happens on a disabled element.
  void click();
  // A data control's own arrows: move its record set only.
  enum class Move { First, Previous, Next, Last };
  void moveData(Move move);

  void setBackColor(quint32 colour) { backColor_ = colour; }
  void setForeColor(quint32 colour) { foreColor_ = colour; }
  void setCentred(bool centred) { centred_ = centred; }
  void setVisible(bool visible) { visible_ = visible; }
  // A text box that shows this character for each one typed (the browser
  // masks it with its own).
  void setPasswordChar(QChar c) { passwordChar_ = c; }
  bool isPassword() const { return !passwordChar_.isNull(); }
  // A combo box's list, in the order given.
  QStringList items() const { return items_; }

  QString markup() const;

 signals:
  void clicked();
  void changed();

 private:
  friend class Document;
  Element(Document* page, Kind kind, const QString& name);

  Document* page_;
  Kind kind_;
  QString text_;
  bool enabled_ = true;
  bool visible_ = true;
  bool centred_ = false;
  QRect twips_;
  QLine line_;
  int lineWidth_ = 1;
  int tabIndex_ = -1;
  Font font_;
  QChar passwordChar_;
  QStringList items_;
  std::optional<quint32> backColor_, foreColor_;
  deskset::DataControl* data_ = nullptr;
};

// The page's window: the target of navigation, and what delivers onload and
// onunload.
class Window : public QObject {
  Q_OBJECT
 public:
  explicit Window(Document* page) : QObject(), page_(page) {}
  // Goes to another page by a URL relative to this one.
  void navigate(const QString& relativeUrl);

 signals:
  void onload();
  void onunload();

 private:
  Document* page_;
};

class Document : public QObject {
  Q_OBJECT
 public:
  // A document laid out from twips: width and height in twips.
  Document(Dialogs& dialogs, const QString& name, int width, int height);
  // An HTML page with its own markup (the body's content). Its elements are
  // added with addElement, by the ids the markup gives them.
  Document(Dialogs& dialogs, const QString& name, const QString& markup);
  ~Document() override;

  // Initialize / onload, when the page opens; unload when it closes. By
  // default they are the window's onload and onunload.
  virtual void load() { emit window_.onload(); }
  virtual void unload() { emit window_.onunload(); }
  Window* baseWindow() { return &window_; }

  Dialogs& dialogs() { return dialogs_; }
  QString name() const { return objectName(); }
  void setBackColor(quint32 colour) { backColor_ = colour; }
  void setForeColor(quint32 colour) { foreColor_ = colour; }

  Element* addLabel(const QString& name, const QString& caption, QRect twips, const Font& font);
  Element* addTextBox(const QString& name, QRect twips, int tabIndex, const Font& font = {});
  Element* addButton(const QString& name, const QString& caption, QRect twips, int tabIndex,
                     const Font& font = {});
  Element* addDataControl(const QString& name, const QString& caption, QRect twips,
                          deskset::DataControl* data);
  Element* addLine(const QString& name, QLine twips, int width);
  // A combo box with an edit field: an item can be picked or any text typed.
  Element* addComboBox(const QString& name, const QStringList& items, const QString& text, QRect twips,
                       int tabIndex, const Font& font = {});
  // An element of an HTML page's own markup, found there by its id; its text
  // and enabled state start as the markup has them. A kind the markup does
  // not match, or an id it lacks, is a fault of the page class and throws.
  Element* addElement(const QString& name, Element::Kind kind);

  Element* element(const QString& name) const;
  const QVector<Element*>& elements() const { return elements_; }

  // Goes to another page by a URL relative to this one.
  void navigate(const QString& relativeUrl);

  // The page's own markup: the body of its HTML document.
  QString markup() const;
  // The page's background, for the area around it.
  QString backgroundCss() const;

  // --- for the runtime ---
  // Texts the user typed, by element name. False when a name is unknown or a
  // value is not text.
  bool takeValues(const QJsonObject& values);
  // Runs one browser event on an element; false when there is no such
  // element or event.
  bool dispatch(const QString& element, const QString& event, const QString& argument);
  // What changed since the last call, in a form the page script applies: a
  // JSON array, as sent, and the same parsed.
  QByteArray takeChangesJson();
  QJsonArray takeChanges();
  bool hasChanges() const { return !changes_.isEmpty() || !focus_.isEmpty() || !navigate_.isEmpty(); }

 private:
  friend class Element;
  Element* add(Element::Kind kind, const QString& name);
  struct Change;
  Change& changeOf(Element* e);

  Dialogs& dialogs_;
  Window window_{this};
  int width_ = 0, height_ = 0;
  QString ownMarkup_;  // an HTML page's; empty for a document laid out from twips
  bool hasOwnMarkup_ = false;
  std::optional<quint32> backColor_ = 0x8000000Fu, foreColor_;
  QVector<Element*> elements_;
  QHash<QString, Element*> byName_;
  // What changed of one element: its text ("value" of a box) and whether it
  // is enabled, each when set since the last look.
  struct Change {
    Element* element;
    std::optional<QString> text;
    std::optional<bool> enabled;
  };
  QVector<Change> changes_;  // per element, in first-change order
  QString focus_;
  QString navigate_;
};

// A colour as &H00BBGGRR& or a system colour &H800000nn&, as CSS.
QString cssColour(quint32 colour);
// Our fonts for the names the pages ask for.
QString cssFontFamily(const QString& family);

}  // namespace deskset::pages
