/*
 * Draws a form or an HTML page as markup, then reports what the program changes on it afterwards
 * as a short JSON list. Elements come from the add functions, which fill in the first state
 * directly, and markup() writes that state out. Later, takeValues() stores the text typed in the
 * browser and dispatch() turns a browser event into a signal or a record move. Handlers answer
 * through setText(), setEnabled(), setFocus() and navigate(), whose results wait in the Document
 * until takeChangesJson() empties them. An event carries no typed text, so takeValues() has to run
 * before dispatch() for a handler to see it.
 */
#include "document.h"

#include "design.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

#include "datacontrol.h"

namespace deskset::pages {

namespace {

// Keeps fractions of a pixel instead of rounding. QString::number ignores the session's locale, so
// the decimal mark is the point that CSS needs even where a comma is usual.
QString px(int twips) { return QString::number(twipsToPixelsF(twips), 'g', 8) + QStringLiteral("px"); }

QString box(QRect t) {
  return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
      .arg(px(t.left()), px(t.top()), px(t.width()), px(t.height()));
}

// Each declaration ends in its own semicolon, so that colours() can be appended directly after it.
QString fontCss(const Font& f) {
  return QStringLiteral("font-family:%1;font-size:%2pt;font-weight:%3;%4")
      .arg(cssFontFamily(f.family), QString::number(f.points),
           f.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
           f.italic ? QStringLiteral("font-style:italic;") : QString());
}

// An unset colour adds no declaration, which leaves the choice to inheritance and style sheets.
QString colours(const std::optional<quint32>& back, const std::optional<quint32>& fore) {
  QString s;
  if (back) s += QStringLiteral("background-color:") + cssColour(*back) + u';';
  if (fore) s += QStringLiteral("color:") + cssColour(*fore) + u';';
  return s;
}

// Enough of HTML's character references for the texts of our own markup.
QString unescaped(QString text) {
  text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
  text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
  text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
  text.replace(QStringLiteral("&#39;"), QStringLiteral("'"));
  text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
  // Must come last: "&amp;lt;" stands for the text "&lt;", and replacing "&amp;" first would turn
  // it into "<".
  text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
  return text;
}

// A caption's "&" marks its access key, drawn underlined; "&&" is a plain "&".
struct Caption {
  QString html;
  // Null while no access key has been found; kept in lower case.
  QChar key;
};

// Only the first marked letter becomes the key; the mark of a later one is dropped and the letter
// shown plain. "&Save && E&xit" gives key "s" and the text "Save & Exit" with the S underlined. An
// "&" at the very end has nothing to mark and is shown as it is.
Caption caption(const QString& text) {
  Caption c;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&' && c.key.isNull()) {
        c.key = text[i].toLower();
        c.html += QStringLiteral("<u>") + QString(text[i]).toHtmlEscaped() + QStringLiteral("</u>");
        continue;
      }
    }
    c.html += QString(text[i]).toHtmlEscaped();
  }
  return c;
}

}  // namespace

QString cssColour(quint32 colour) { return colorFromCode(colour).name(); }

// The generic fallback follows the family that linuxFontFamily() returns, not the one asked for.
// The name stands in single quotes because the result goes into a style attribute that is itself
// in double quotes.
QString cssFontFamily(const QString& family) {
  const QString installed = linuxFontFamily(family);
  const QString generic = installed == QStringLiteral("Liberation Serif")  ? QStringLiteral("serif")
                          : installed == QStringLiteral("Liberation Mono") ? QStringLiteral("monospace")
                                                                           : QStringLiteral("sans-serif");
  return u'\'' + installed + QStringLiteral("',") + generic;
}

// ---- Element ----

Element::Element(Document* page, Kind kind, const QString& name) : QObject(page), page_(page), kind_(kind) {
  setObjectName(name);
}

// The comparison is with the text last set or last taken from the browser. If "5" was drawn, the
// user typed "7" and takeValues() stored it, setting "5" again is a real change and is sent;
// setting "7" sends nothing.
void Element::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  page_->changeOf(this).text = text;
}

void Element::setEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  page_->changeOf(this).enabled = enabled;
}

// Only the name is kept until the next takeChangesJson(), so the last of several calls wins.
void Element::setFocus() { page_->focus_ = name(); }

// The check covers a click from the program as well as one from dispatch(): a disabled element
// emits nothing.
void Element::click() {
  if (enabled_) emit clicked();
}

void Element::moveData(Move move) {
  if (!data_ || !enabled_) return;
  RecordSet& rs = data_->recordset();
  // The arrows stop at either end, like the control's own buttons.
  try {
    if (!rs.isOpen() || rs.recordCount() == 0) return;
    switch (move) {
      case Move::First: rs.moveFirst(); break;
      case Move::Last: rs.moveLast(); break;
      case Move::Next:
        // Rows count from 0: of 3 records, row 2 is the last, and Next does nothing there.
        if (rs.currentRow() < rs.recordCount() - 1) rs.moveNext();
        break;
      case Move::Previous:
        if (rs.currentRow() != 0) rs.movePrevious();
        // A position before the first record is a negative row; it is brought back to the first
        // record.
        if (rs.currentRow() < 0) rs.moveFirst();
        break;
    }
  } catch (const DataError&) {
    // A set that cannot move stays where it was.
  }
}

// An invisible element yields no markup at all. Names and texts are HTML-escaped, and each
// template is filled by a single arg() call with all its values: a caption that happens to contain
// "%1" is then left alone, where chained calls would replace it.
QString Element::markup() const {
  if (!visible_) return {};
  const QString id = name().toHtmlEscaped();
  // HTML puts tabindex 0 after all positive ones, so the indexes, which start at 0, are moved up
  // by one: 0 becomes 1. A negative index writes no attribute.
  const QString tab = tabIndex_ >= 0 ? QStringLiteral(" tabindex=\"%1\"").arg(tabIndex_ + 1) : QString();
  const QString disabled = enabled_ ? QString() : QStringLiteral(" disabled");
  const QString look = fontCss(font_) + colours(backColor_, foreColor_);
  switch (kind_) {
    case Kind::Label:
      return QStringLiteral("<div id=\"%1\" class=\"ds-label\" style=\"%2%3%4\">%5</div>\n")
          .arg(id, box(twips_), look, centred_ ? QStringLiteral("text-align:center;") : QString(),
               text_.toHtmlEscaped());
    case Kind::TextBox:
      // Browsers tend to ignore "off" for passwords; "new-password" asks them not to fill in a
      // saved one.
      return QStringLiteral("<input id=\"%1\" class=\"ds-text\" type=\"%2\" autocomplete=\"%3\"%4%5 style=\"%6%7\" value=\"%8\">\n")
          .arg(id, isPassword() ? QStringLiteral("password") : QStringLiteral("text"),
               isPassword() ? QStringLiteral("new-password") : QStringLiteral("off"), tab, disabled, box(twips_),
               look, text_.toHtmlEscaped());
    case Kind::ComboBox: {
      QString options;
      for (const QString& item : items_)
        options += QStringLiteral("<li role=\"option\">%1</li>").arg(item.toHtmlEscaped());
      // A text field with a list beside it, so that text outside the list can be typed too. The
      // field itself carries the element's name as its id, like a text box; the list's id is
      // derived from it and must match aria-controls.
      return QStringLiteral(
                 "<div class=\"ds-combo\" style=\"%1%5\">"
                 "<input id=\"%2\" class=\"ds-text\" type=\"text\" autocomplete=\"off\" role=\"combobox\" "
                 "aria-expanded=\"false\" aria-controls=\"%2-list\"%3%4 value=\"%6\">"
                 "<button type=\"button\" class=\"ds-combo-open\" tabindex=\"-1\" aria-label=\"Open the list\"%4>"
                 "&#x25BC;</button>"
                 "<ul id=\"%2-list\" class=\"ds-combo-list\" role=\"listbox\" hidden>%7</ul></div>\n")
          .arg(box(twips_), id, tab, disabled, look, text_.toHtmlEscaped(), options);
    }
    case Kind::Table:
      return {};  // only in an HTML page's own markup
    case Kind::Button: {
      const Caption c = caption(text_);
      const QString key = c.key.isNull() ? QString() : QStringLiteral(" accesskey=\"%1\"").arg(QString(c.key).toHtmlEscaped());
      return QStringLiteral("<button id=\"%1\" class=\"ds-button\" type=\"button\"%2%3%4 style=\"%5%6\">%7</button>\n")
          .arg(id, tab, key, disabled, box(twips_), look, c.html);
    }
    case Kind::DataControl:
      // The data-move words are the arguments that dispatch() looks up for a "move" event; change
      // them in both places.
      return QStringLiteral(
                 "<div id=\"%1\" class=\"ds-data\" style=\"%2%3\">"
                 "<button type=\"button\" data-move=\"first\" aria-label=\"First record\">|&#x25C0;</button>"
                 "<button type=\"button\" data-move=\"previous\" aria-label=\"Previous record\">&#x25C0;</button>"
                 "<span class=\"ds-data-caption\">%4</span>"
                 "<button type=\"button\" data-move=\"next\" aria-label=\"Next record\">&#x25B6;</button>"
                 "<button type=\"button\" data-move=\"last\" aria-label=\"Last record\">&#x25B6;|</button>"
                 "</div>\n")
          .arg(id, box(twips_), look, text_.toHtmlEscaped());
    case Kind::Line: {
      // Normalized so that a line given right to left or bottom to top still gets a positive width
      // or height.
      const QRect r = QRect(line_.p1(), line_.p2()).normalized();
      const bool horizontal = line_.dy() == 0;
      // A line is drawn in the window text colour unless it has its own.
      const QString colour = cssColour(foreColor_.value_or(0x80000008u));
      // The line is one border of a box without height or without width, so the border's thickness
      // in pixels is the line width.
      const QString style =
          horizontal ? QStringLiteral("left:%1;top:%2;width:%3;height:0;border-top:%4px solid %5;")
                           .arg(px(r.left()), px(r.top()), px(r.width()), QString::number(lineWidth_), colour)
                     : QStringLiteral("left:%1;top:%2;width:0;height:%3;border-left:%4px solid %5;")
                           .arg(px(r.left()), px(r.top()), px(r.height()), QString::number(lineWidth_), colour);
      return QStringLiteral("<div id=\"%1\" class=\"ds-line\" style=\"%2\"></div>\n").arg(id, style);
    }
  }
  return {};
}

// ---- Window ----

void Window::navigate(const QString& relativeUrl) { page_->navigate(relativeUrl); }

// ---- Document ----

Document::Document(Dialogs& dialogs, const QString& name, int width, int height)
    : dialogs_(dialogs), width_(width), height_(height) {
  setObjectName(name);
}

Document::Document(Dialogs& dialogs, const QString& name, const QString& markup)
    : dialogs_(dialogs), ownMarkup_(markup), hasOwnMarkup_(true) {
  setObjectName(name);
}

Document::~Document() = default;

Element* Document::add(Element::Kind kind, const QString& name) {
  // The page is the Qt parent and deletes the element; the list and the name table only point to
  // it.
  auto* e = new Element(this, kind, name);
  elements_.append(e);
  // Names must be unique in a page: a second element of the same name would take over the lookup
  // while both stay in the list that is drawn.
  byName_.insert(name, e);
  return e;
}

Element* Document::addLabel(const QString& name, const QString& caption, QRect twips, const Font& font) {
  Element* e = add(Element::Kind::Label, name);
  // Set directly rather than through setText(), here and in the other add functions: the first
  // state goes out with markup() and is no change to report.
  e->text_ = caption;
  e->twips_ = twips;
  e->font_ = font;
  return e;
}

Element* Document::addTextBox(const QString& name, QRect twips, int tabIndex, const Font& font) {
  Element* e = add(Element::Kind::TextBox, name);
  e->twips_ = twips;
  e->tabIndex_ = tabIndex;
  e->font_ = font;
  return e;
}

Element* Document::addButton(const QString& name, const QString& caption, QRect twips, int tabIndex,
                             const Font& font) {
  Element* e = add(Element::Kind::Button, name);
  e->text_ = caption;
  e->twips_ = twips;
  e->tabIndex_ = tabIndex;
  e->font_ = font;
  return e;
}

Element* Document::addDataControl(const QString& name, const QString& caption, QRect twips,
                                  DataControl* data) {
  Element* e = add(Element::Kind::DataControl, name);
  e->text_ = caption;
  e->twips_ = twips;
  // May be null; moveData() then does nothing.
  e->data_ = data;
  return e;
}

Element* Document::addLine(const QString& name, QLine twips, int width) {
  Element* e = add(Element::Kind::Line, name);
  e->line_ = twips;
  // In pixels, unlike the end points, which are in twips.
  e->lineWidth_ = width;
  return e;
}

Element* Document::addComboBox(const QString& name, const QStringList& items, const QString& text, QRect twips,
                               int tabIndex, const Font& font) {
  Element* e = add(Element::Kind::ComboBox, name);
  e->items_ = items;
  // Need not be one of the items.
  e->text_ = text;
  e->twips_ = twips;
  e->tabIndex_ = tabIndex;
  e->font_ = font;
  return e;
}

// Ties an element to a tag that the page's own markup already holds, and reads its first text and
// enabled state from there, so that both sides start out equal. A missing tag or one of the wrong
// kind throws std::logic_error.
Element* Document::addElement(const QString& name, Element::Kind kind) {
  const auto fault = [&](const char* why) {
    return std::logic_error(QStringLiteral("%1: element %2 %3").arg(objectName(), name, QLatin1String(why)).toStdString());
  };
  // Captures the tag name and all its attributes. The space required before "id" keeps "data-id"
  // from matching, and the name is escaped so that a "." in it is only a dot. The id must be in
  // double quotes, and no attribute of the tag may contain ">".
  const QRegularExpression tag(QStringLiteral(R"re(<(\w+)([^>]*\sid="%1"[^>]*)>)re")
                                   .arg(QRegularExpression::escape(name)));
  const QRegularExpressionMatch m = tag.match(ownMarkup_);
  if (!hasOwnMarkup_ || !m.hasMatch()) throw fault("is not in the page's markup");
  const QString tagName = m.captured(1).toLower();
  const QString attributes = m.captured(2);
  // Tells a missing attribute (nullopt) from an empty one (an empty string).
  const auto attribute = [&](const QString& a) {
    const QRegularExpression re(QStringLiteral(R"re(\s%1="([^"]*)")re").arg(a));
    const auto am = re.match(attributes);
    return am.hasMatch() ? std::optional<QString>(unescaped(am.captured(1))) : std::nullopt;
  };
  // An input without a type is a text field in HTML.
  const QString type = attribute(QStringLiteral("type")).value_or(QStringLiteral("text"));
  // A label may be any tag except an input or a button. Kinds not named here, such as ComboBox and
  // Line, never fit.
  const bool fits = kind == Element::Kind::TextBox
                        ? tagName == QStringLiteral("input") && (type == QStringLiteral("text") || type == QStringLiteral("password"))
                    : kind == Element::Kind::Button ? tagName == QStringLiteral("button")
                    : kind == Element::Kind::Table  ? tagName == QStringLiteral("table")
                    : kind == Element::Kind::Label  ? tagName != QStringLiteral("input") && tagName != QStringLiteral("button")
                                                    : false;
  // Checked before add(), so a refused element is not left registered in the page.
  if (!fits) throw fault("is not of that kind in the page's markup");
  Element* e = add(kind, name);
  if (kind == Element::Kind::TextBox) {
    e->text_ = attribute(QStringLiteral("value")).value_or(QString());
    if (type == QStringLiteral("password")) e->passwordChar_ = u'*';
  } else if (kind != Element::Kind::Table) {
    // The text ends at the next tag of any sort, so only what stands before a nested tag is taken.
    // Trimming comes before unescaping, which keeps a space written as "&nbsp;" at either end.
    const qsizetype start = m.capturedEnd(0);
    const qsizetype end = ownMarkup_.indexOf(u'<', start);
    e->text_ = unescaped(ownMarkup_.mid(start, end < 0 ? -1 : end - start).trimmed());
  }
  // Matches the whole attribute name only, so "aria-disabled" does not count. As in HTML, its
  // presence is enough, whatever its value.
  static const QRegularExpression disabled(QStringLiteral(R"(\sdisabled(\s|=|/|$))"));
  e->enabled_ = !disabled.match(attributes).hasMatch();
  return e;
}

Element* Document::element(const QString& name) const { return byName_.value(name); }

void Document::navigate(const QString& relativeUrl) {
  // isRelative() only says that there is no scheme; "//host/page" has none either and still names
  // a host, hence the separate test. A refused address leaves an earlier one in place.
  const QUrl url(relativeUrl);
  // Only a page of this same server: no scheme, no host.
  if (!url.isValid() || !url.isRelative() || relativeUrl.startsWith(QStringLiteral("//"))) return;
  navigate_ = relativeUrl;
}

QString Document::markup() const {
  // The page's own markup goes out as written, without a size and without drawing the elements,
  // which are already in it.
  if (hasOwnMarkup_)
    return QStringLiteral("<div id=\"%1\" class=\"ds-page ds-html\" style=\"%2\">\n%3</div>\n")
        .arg(name().toHtmlEscaped(), colours(backColor_, foreColor_), ownMarkup_);
  QString html = QStringLiteral("<div id=\"%1\" class=\"ds-page\" style=\"width:%2;height:%3;%4\">\n")
                     .arg(name().toHtmlEscaped(), px(width_), px(height_), colours(backColor_, foreColor_));
  for (const Element* e : elements_) html += e->markup();
  html += QStringLiteral("</div>\n");
  return html;
}

QString Document::backgroundCss() const { return backColor_ ? cssColour(*backColor_) : QStringLiteral("#ffffff"); }

// Stores what the browser already shows, so no change is recorded and no signal emitted. Stops
// with false at an unknown name, an element that takes no typing or a value that is not a string;
// values before that one stay stored.
bool Document::takeValues(const QJsonObject& values) {
  for (auto it = values.begin(); it != values.end(); ++it) {
    Element* e = element(it.key());
    if (!e || (e->kind_ != Element::Kind::TextBox && e->kind_ != Element::Kind::ComboBox) || !it.value().isString())
      return false;
    e->text_ = it.value().toString();
  }
  return true;
}

// False means that the name is unknown or the event does not suit the element. True only means
// that it was passed on: a disabled element still ignores a click or a move.
bool Document::dispatch(const QString& name, const QString& event, const QString& argument) {
  Element* e = element(name);
  if (!e) return false;
  if (event == QStringLiteral("click") && e->kind_ != Element::Kind::Line && e->kind_ != Element::Kind::Table) {
    e->click();
    return true;
  }
  if (event == QStringLiteral("change") && (e->kind_ == Element::Kind::TextBox || e->kind_ == Element::Kind::ComboBox)) {
    emit e->changed();
    return true;
  }
  if (event == QStringLiteral("move") && e->kind_ == Element::Kind::DataControl) {
    // The index found here is cast to Element::Move, so the order must be that of the enum.
    static const QStringList moves = {QStringLiteral("first"), QStringLiteral("previous"),
                                      QStringLiteral("next"), QStringLiteral("last")};
    const int m = moves.indexOf(argument);
    if (m < 0) return false;
    e->moveData(static_cast<Element::Move>(m));
    return true;
  }
  return false;
}

// Each element has one entry, placed by its first change, so two setText() calls send only the
// last text. Use the reference at once: a later append may move the entries.
Document::Change& Document::changeOf(Element* e) {
  for (Change& c : changes_)
    if (c.element == e) return c;
  changes_.append({e, {}, {}});
  return changes_.last();
}

namespace {

// A JSON string of text: what JSON must escape is escaped, and so is an
// unpaired surrogate (which UTF-8 cannot carry); the rest goes as UTF-8.
void appendJsonString(QByteArray& out, QStringView text) {
  static const char hex[] = "0123456789abcdef";
  const auto escaped = [&](char16_t c) {
    const char escape[] = {'\\', 'u', hex[c >> 12], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF], hex[c & 0xF]};
    out.append(escape, sizeof escape);
  };
  out += '"';
  for (qsizetype i = 0; i < text.size();) {
    const char16_t c = text[i].unicode();
    if (c >= 0x80) {
      // A run of whole characters beyond ASCII, as UTF-8 in one go.
      qsizetype end = i;
      while (end < text.size() && text[end].unicode() >= 0x80) {
        const QChar d = text[end];
        if (d.isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate()) {
          // A surrogate pair is stepped over as one, so a run never ends in its middle.
          end += 2;
        } else if (d.isSurrogate()) {
          break;
        } else {
          ++end;
        }
      }
      if (end > i) {
        out += text.mid(i, end - i).toUtf8();
        i = end;
      } else {
        // The run is empty only when it starts at an unpaired surrogate. A run that meets one
        // later stops before it, and the next pass of the loop ends up here.
        escaped(c);
        ++i;
      }
      continue;
    }
    switch (c) {
      case u'"': out += "\\\""; break;
      case u'\\': out += "\\\\"; break;
      case u'\n': out += "\\n"; break;
      case u'\r': out += "\\r"; break;
      case u'\t': out += "\\t"; break;
      case u'\b': out += "\\b"; break;
      case u'\f': out += "\\f"; break;
      default:
        if (c < 0x20)
          escaped(c);
        else
          out += char(c);
    }
    ++i;
  }
  out += '"';
}

}  // namespace

// Hands over the pending changes and forgets them: a second call in a row gives "[]". Element
// changes come first, then the focus, then the navigation. A member that is left out means
// unchanged, as in [{"id":"Name","value":"Asha"},{"focus":"Age"}].
QByteArray Document::takeChangesJson() {
  QByteArray out = "[";
  const auto next = [&] {
    // More than the opening bracket means that an entry is already there and needs a comma after
    // it.
    if (out.size() > 1) out += ',';
  };
  for (const Change& c : changes_) {
    next();
    out += "{\"id\":";
    appendJsonString(out, c.element->name());
    if (c.text) {
      // Typed text lives in a field's value; other kinds show theirs as content, so the two get
      // different member names.
      const bool isValue = c.element->kind_ == Element::Kind::TextBox || c.element->kind_ == Element::Kind::ComboBox;
      out += isValue ? ",\"value\":" : ",\"text\":";
      appendJsonString(out, *c.text);
    }
    if (c.enabled) out += *c.enabled ? ",\"enabled\":true" : ",\"enabled\":false";
    out += '}';
  }
  changes_.clear();
  if (!focus_.isEmpty()) {
    next();
    out += "{\"focus\":";
    appendJsonString(out, focus_);
    out += '}';
  }
  if (!navigate_.isEmpty()) {
    next();
    out += "{\"navigate\":";
    appendJsonString(out, navigate_);
    out += '}';
  }
  focus_.clear();
  navigate_.clear();
  return out + ']';
}

// Empties the pending changes as well, so call either this or takeChangesJson() for an answer, not
// both.
QJsonArray Document::takeChanges() { return QJsonDocument::fromJson(takeChangesJson()).array(); }

}  // namespace deskset::pages
