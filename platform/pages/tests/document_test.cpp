// Markup and change tracking of a page.
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "comma_locale.h"
#include "document.h"
#include "scripted_dialogs.h"

using namespace deskset::pages;

namespace {

// A page 1500 twips wide and 750 high, which at 15 twips to the pixel is 100 by 50 px. The line's
// pointer is not kept, as a test names it by its id alone.
class Sample : public Document {
 public:
  explicit Sample(deskset::Dialogs& d) : Document(d, QStringLiteral("Sample"), 1500, 750) {
    // Angle brackets, an ampersand and quotes are in the text so that the markup can show each one
    // escaped.
    label = addLabel(QStringLiteral("Label1"), QStringLiteral("A <b> & \"c\""), {150, 300, 1500, 300},
                     {QStringLiteral("Times New Roman"), 13.5, true});
    // The last number is the tab order, counted from 0. The markup's tabindex is one more, so 0
    // gives 1 here and the button's 3 gives 4: HTML visits a tabindex of 0 after all the positive
    // ones, which would put the first box last.
    text = addTextBox(QStringLiteral("Text1"), {15, 30, 1500, 495}, 0);
    button = addButton(QStringLiteral("Command1"), QStringLiteral("Go"), {0, 0, 1215, 495}, 3);
    addLine(QStringLiteral("Line1"), {0, 300, 1500, 300}, 2);
  }
  Element *label, *text, *button;
};

}  // namespace

TEST(DocumentMarkup, ElementsSitAtTheirTwipsWithEscapedTexts) {
  // Declared before the page, so that it outlives the page it is passed to by reference.
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  const QString html = page.markup();
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Sample\" class=\"ds-page\" style=\"width:100px;height:50px;")));
  // The label's 150, 300, 1500 and 300 twips, each divided by 15, give 10, 20, 100 and 20 px.
  EXPECT_TRUE(html.contains(QStringLiteral("left:10px;top:20px;width:100px;height:20px;")));
  // Times New Roman goes out under another serif family's name with a generic fallback, and the
  // font's true is its bold flag.
  EXPECT_TRUE(html.contains(QStringLiteral("'Liberation Serif',serif;font-size:13.5pt;font-weight:bold")));
  EXPECT_TRUE(html.contains(QStringLiteral("A &lt;b&gt; &amp; &quot;c&quot;")));
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Text1\" class=\"ds-text\" type=\"text\" autocomplete=\"off\" tabindex=\"1\"")));
  // The box's 15, 30, 1500 and 495 twips give 1, 2, 100 and 33 px. All divide evenly, so nothing
  // here pins down how a remainder is rounded.
  EXPECT_TRUE(html.contains(QStringLiteral("left:1px;top:2px;width:100px;height:33px;")));
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Command1\" class=\"ds-button\" type=\"button\" tabindex=\"4\"")));
  // The 2 handed to addLine is a width in pixels already and is not divided by 15.
  EXPECT_TRUE(html.contains(QStringLiteral("border-top:2px solid #000000")));
}

// Locale-aware formatting would write 13.5 as 13,5 here, which CSS does not accept, so a browser
// would ignore the font size.
TEST(DocumentMarkup, SizesKeepThePointUnderACommaDecimalLocale) {
  DESKSET_UNDER_COMMA_LOCALE(german);
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  const QString html = page.markup();
  EXPECT_TRUE(html.contains(QStringLiteral("font-size:13.5pt")));
  EXPECT_TRUE(html.contains(QStringLiteral("height:33px;")));
}

// The font's fourth field is the italic flag. The second label takes a default font, so a count of
// 1 shows both that the flag is honoured and that it does not carry over to the next label.
TEST(DocumentMarkup, AnItalicFontIsMarkedItalic) {
  deskset::testing::ScriptedDialogs dialogs;
  Document page(dialogs, QStringLiteral("Italic"), 1500, 750);
  page.addLabel(QStringLiteral("Label1"), QStringLiteral("a"), {0, 0, 1500, 300},
                {QStringLiteral("Arial"), 10, false, true});
  page.addLabel(QStringLiteral("Label2"), QStringLiteral("b"), {0, 300, 1500, 300}, {});
  const QString html = page.markup();
  EXPECT_EQ(html.count(QStringLiteral("font-style:italic")), 1);
}

// With the top bit set, the low byte picks a system colour. Otherwise the bytes run blue, green,
// red from the high end: 0x00FF8000 is blue FF, green 80 and red 00, which CSS writes the other
// way round as #0080ff.
TEST(DocumentColours, SystemAndRgbColours) {
  EXPECT_EQ(cssColour(0x8000000Eu), QStringLiteral("#ffffff"));
  EXPECT_EQ(cssColour(0x8000000Fu), QStringLiteral("#f0f0f0"));
  EXPECT_EQ(cssColour(0x00FF8000u), QStringLiteral("#0080ff"));
}

// Five calls come down to three entries: the text box with its last text, the button, and then the
// focus.
TEST(DocumentChanges, CollectsFinalStatesOncePerElement) {
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  page.text->setText(QStringLiteral("one"));
  page.button->setEnabled(false);
  page.text->setText(QStringLiteral("two"));
  page.button->setEnabled(true);  // back where it was, still reported
  page.text->setFocus();
  const QJsonArray changes = page.takeChanges();
  // ASSERT leaves the test on a wrong count, so the indexing below cannot run past the array.
  ASSERT_EQ(changes.size(), 3);
  EXPECT_EQ(changes[0].toObject().value("id").toString(), QStringLiteral("Text1"));
  EXPECT_EQ(changes[0].toObject().value("value").toString(), QStringLiteral("two"));
  EXPECT_TRUE(changes[1].toObject().value("enabled").toBool());
  EXPECT_EQ(changes[2].toObject().value("focus").toString(), QStringLiteral("Text1"));
  // Taking the changes also clears them, so a second take finds none.
  EXPECT_TRUE(page.takeChanges().isEmpty());
}

// What a handler sets is sent as JSON text of our own writing: whatever the
// text holds arrives as it was, and nothing in it can end the string early.
TEST(DocumentChanges, AnyTextArrivesAsItWasSet) {
  // The control character case passes its length, 4, because it starts with a NUL, where fromUtf16
  // would otherwise stop at once. In the first case the quote, brace and bracket, if left
  // unescaped, would close the string, its object and the array.
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"quotes and backslashes", QStringLiteral(R"(say "hi" \ "}]),{"id":"x)")},
      {"line breaks and tabs", QStringLiteral("a\nb\r\nc\td\be\ff")},
      {"other control characters", QString::fromUtf16(u"\u0000\u0001\u001f\u007f", 4)},
      {"non-ASCII", QString::fromUtf16(u"Ünïcödé ₹ 漢字 \u2028\u2029 😀")},
      {"markup", QStringLiteral("</script><b>&amp;</b>")},
      {"unpaired surrogates", QString::fromUtf16(u"a\xD800z\xDC00\xD83D")},
      {"nothing", QStringLiteral("")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    deskset::testing::ScriptedDialogs dialogs;
    Sample page(dialogs);
    page.label->setText(QStringLiteral("x"));  // not the empty text it starts with
    page.text->setText(QStringLiteral("x"));
    // Discards the two x changes, so that the next take holds this case's changes alone.
    page.takeChanges();
    page.label->setText(c.text);
    page.text->setText(c.text);
    page.text->setFocus();
    const QByteArray sent = page.takeChangesJson();
    QJsonParseError error{};
    // Qt's own parser reads the bytes back. It gives an empty array for broken JSON, so the error
    // is checked before the count to tell the two failures apart.
    const QJsonArray changes = QJsonDocument::fromJson(sent, &error).array();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << sent.toStdString();
    ASSERT_EQ(changes.size(), 3) << sent.toStdString();
    // A label's text goes out under "text", a text box's under "value".
    EXPECT_EQ(changes[0].toObject().value("text").toString(), c.text);
    EXPECT_EQ(changes[1].toObject().value("value").toString(), c.text);
    EXPECT_EQ(changes[1].toObject().size(), 2);  // its id and its value, nothing more
    EXPECT_EQ(changes[2].toObject().value("focus").toString(), QStringLiteral("Text1"));
  }
}

// The result of dispatch says whether the element and its event are known, not whether anything
// ran: a click on the disabled button is still true but leaves the count at 1. An unknown id, an
// unknown event and a click on a line are each false.
TEST(DocumentEvents, DispatchesOnlyKnownElementsAndEvents) {
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  int clicks = 0;
  QObject::connect(page.button, &Element::clicked, [&] { ++clicks; });
  EXPECT_TRUE(page.dispatch(QStringLiteral("Command1"), QStringLiteral("click"), {}));
  page.button->setEnabled(false);
  EXPECT_TRUE(page.dispatch(QStringLiteral("Command1"), QStringLiteral("click"), {}));
  EXPECT_EQ(clicks, 1);  // a disabled button does nothing
  EXPECT_FALSE(page.dispatch(QStringLiteral("Nothing"), QStringLiteral("click"), {}));
  EXPECT_FALSE(page.dispatch(QStringLiteral("Command1"), QStringLiteral("explode"), {}));
  EXPECT_FALSE(page.dispatch(QStringLiteral("Line1"), QStringLiteral("click"), {}));

  EXPECT_FALSE(page.text->text().isNull());  // untouched: the empty text, not Null
  // The braces make a null QString, which has to be stored as an empty one. Only isNull tells them
  // apart, as the two compare equal.
  page.text->setText({});
  EXPECT_FALSE(page.text->text().isNull());
  EXPECT_TRUE(page.takeValues({{QStringLiteral("Text1"), QStringLiteral("typed")}}));
  EXPECT_EQ(page.text->text(), QStringLiteral("typed"));
  // Values are refused for an element the user cannot type in, such as a button, and when they are
  // not strings, such as the number 5.
  EXPECT_FALSE(page.takeValues({{QStringLiteral("Command1"), QStringLiteral("x")}}));
  EXPECT_FALSE(page.takeValues({{QStringLiteral("Text1"), 5}}));
}

// Two leading slashes count as absolute too, since a browser reads what follows them as another
// host. A refused URL raises nothing; it just leaves no entry among the changes.
TEST(DocumentNavigation, OnlyRelativeUrls) {
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  for (const char* url : {"http://example.org/x", "//example.org/x", "javascript:alert(1)"}) {
    page.navigate(QString::fromLatin1(url));
    EXPECT_TRUE(page.takeChanges().isEmpty()) << url;
  }
  page.navigate(QStringLiteral("Thanks.vbd"));
  EXPECT_EQ(page.takeChanges()[0].toObject().value("navigate").toString(), QStringLiteral("Thanks.vbd"));
}

namespace {

// Holds the controls that Sample lacks: a password box, a button with an access key and a combo
// box with an edit field.
class Form : public Document {
 public:
  explicit Form(deskset::Dialogs& d) : Document(d, QStringLiteral("Form"), 3000, 3000) {
    secret = addTextBox(QStringLiteral("Text8"), {0, 0, 1215, 495}, 7);
    secret->setPasswordChar(u'*');
    // A single ampersand marks the next letter as the access key and a double one stands for a
    // printed ampersand, so S is underlined, accesskey is "s" and the caption reads Submit & Go.
    submit = addButton(QStringLiteral("Command1"), QStringLiteral("&Submit && Go"), {0, 0, 1215, 495}, 6);
    // The initial text is none of the three items, so it must be kept as given, and the middle
    // item needs escaping.
    combo = addComboBox(QStringLiteral("Combo1"), {QStringLiteral("HS"), QStringLiteral("B<S>C"), QStringLiteral("MSC")},
                        QStringLiteral("===="), {1920, 4440, 2415, 315}, 11);
  }
  Element *secret, *combo, *submit;
};

// Covers what reading elements from markup must cope with: entities in content and in an
// attribute, an id that comes after other attributes, and a disabled button beside an enabled one.
const QString kHtml = QStringLiteral(
    "<table id=\"Table1\"><tr><td>Welcome</td></tr></table>\n"
    "<p id=\"Label1\" class=\"x\">Rock &amp; roll</p>\n"
    "<input id=\"TextField1\" class=\"ds-text\" type=\"text\" value=\"a &quot;b&quot;\">\n"
    "<input type=\"password\" class=\"ds-text\" id=\"PasswordField1\">\n"
    "<button id=\"Button1\" type=\"button\" disabled>First</button>\n"
    "<button id=\"Button2\" type=\"button\">Last</button>\n");

// Brings its markup ready-made instead of a size in twips. Its elements have no objects until a
// test binds them with addElement.
class Html : public Document {
 public:
  explicit Html(deskset::Dialogs& d) : Document(d, QStringLiteral("Html"), kHtml) {}
};

}  // namespace

TEST(DocumentControls, PasswordBoxAndEditableComboBox) {
  deskset::testing::ScriptedDialogs dialogs;
  Form page(dialogs);
  const QString html = page.markup();
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Text8\" class=\"ds-text\" type=\"password\" autocomplete=\"new-password\" tabindex=\"8\"")));
  EXPECT_TRUE(page.secret->isPassword());
  EXPECT_TRUE(html.contains(QStringLiteral("tabindex=\"7\" accesskey=\"s\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("><u>S</u>ubmit &amp; Go</button>")));
  // Items in the order given, escaped; the initial text in the edit field.
  EXPECT_TRUE(html.contains(QStringLiteral(
      "<li role=\"option\">HS</li><li role=\"option\">B&lt;S&gt;C</li><li role=\"option\">MSC</li>")));
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Combo1\" class=\"ds-text\" type=\"text\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("tabindex=\"12\" value=\"====\"")));
  EXPECT_EQ(page.combo->text(), QStringLiteral("===="));
  EXPECT_EQ(page.combo->items().size(), 3);

  // Any typed text is the combo box's text; a handler's change goes out as its value.
  EXPECT_TRUE(page.takeValues({{QStringLiteral("Combo1"), QStringLiteral("DIPLOMA")},
                               {QStringLiteral("Text8"), QStringLiteral("pw")}}));
  EXPECT_EQ(page.combo->text(), QStringLiteral("DIPLOMA"));
  EXPECT_EQ(page.secret->text(), QStringLiteral("pw"));
  EXPECT_TRUE(page.takeChanges().isEmpty());  // what the user typed is not echoed back
  page.combo->setText(QStringLiteral("HS"));
  EXPECT_EQ(page.takeChanges()[0].toObject().value("value").toString(), QStringLiteral("HS"));
  EXPECT_TRUE(page.dispatch(QStringLiteral("Combo1"), QStringLiteral("change"), {}));
  // A combo box takes "change" but knows no "move", so the event is refused even with an argument.
  EXPECT_FALSE(page.dispatch(QStringLiteral("Combo1"), QStringLiteral("move"), QStringLiteral("next")));
}

// Binding reads each element's start state out of the markup: text from the content or the value
// attribute with entities decoded, password from the type, and enabled from the lack of a disabled
// attribute.
TEST(DocumentHtml, ElementsStartAsTheirOwnMarkupHasThem) {
  deskset::testing::ScriptedDialogs dialogs;
  Html page(dialogs);
  Element* table = page.addElement(QStringLiteral("Table1"), Element::Kind::Table);
  Element* label = page.addElement(QStringLiteral("Label1"), Element::Kind::Label);
  Element* text = page.addElement(QStringLiteral("TextField1"), Element::Kind::TextBox);
  Element* password = page.addElement(QStringLiteral("PasswordField1"), Element::Kind::TextBox);
  Element* first = page.addElement(QStringLiteral("Button1"), Element::Kind::Button);
  Element* last = page.addElement(QStringLiteral("Button2"), Element::Kind::Button);
  EXPECT_EQ(label->text(), QStringLiteral("Rock & roll"));
  EXPECT_EQ(text->text(), QStringLiteral("a \"b\""));
  EXPECT_FALSE(text->isPassword());
  EXPECT_TRUE(password->isPassword());
  EXPECT_EQ(first->text(), QStringLiteral("First"));
  EXPECT_FALSE(first->isEnabled());
  EXPECT_TRUE(last->isEnabled());
  // Start states are not changes, as the browser already has them in the markup it was sent.
  EXPECT_TRUE(page.takeChanges().isEmpty());

  // The markup goes out as it stands, inside the page's own block.
  EXPECT_TRUE(page.markup().startsWith(QStringLiteral("<div id=\"Html\" class=\"ds-page ds-html\"")));
  EXPECT_TRUE(page.markup().contains(kHtml));
  // The table is bound, as the next line shows, yet takes no click.
  EXPECT_FALSE(page.dispatch(QStringLiteral("Table1"), QStringLiteral("click"), {}));
  EXPECT_EQ(page.element(QStringLiteral("Table1")), table);

  int clicks = 0;
  QObject::connect(last, &Element::clicked, [&] { ++clicks; });
  EXPECT_TRUE(page.dispatch(QStringLiteral("Button2"), QStringLiteral("click"), {}));
  EXPECT_TRUE(page.dispatch(QStringLiteral("Button1"), QStringLiteral("click"), {}));  // disabled: nothing
  EXPECT_EQ(clicks, 1);
  first->setEnabled(true);
  text->setText(QStringLiteral("shown"));
  const QJsonArray changes = page.takeChanges();
  ASSERT_EQ(changes.size(), 2);
  EXPECT_TRUE(changes[0].toObject().value("enabled").toBool());
  EXPECT_EQ(changes[1].toObject().value("value").toString(), QStringLiteral("shown"));
}

// Button9 is not in the markup, and Button is only the start of two ids there, so ids must match
// whole. Button1 and TextField1 exist, but their tags do not fit the kind asked for.
TEST(DocumentHtml, AnElementTheMarkupLacksIsAFaultOfThePageClass) {
  deskset::testing::ScriptedDialogs dialogs;
  Html page(dialogs);
  EXPECT_THROW(page.addElement(QStringLiteral("Button9"), Element::Kind::Button), std::logic_error);
  EXPECT_THROW(page.addElement(QStringLiteral("Button"), Element::Kind::Button), std::logic_error);
  EXPECT_THROW(page.addElement(QStringLiteral("Button1"), Element::Kind::TextBox), std::logic_error);
  EXPECT_THROW(page.addElement(QStringLiteral("TextField1"), Element::Kind::Button), std::logic_error);
  // A page laid out in twips has no markup of its own to bind to, so even the id of a box it does
  // hold is refused.
  Form twips(dialogs);
  EXPECT_THROW(twips.addElement(QStringLiteral("Text8"), Element::Kind::TextBox), std::logic_error);
}

// Page code hears of loading and unloading through its base window's signals, and the window's
// navigate keeps the page's own rule on relative URLs.
TEST(DocumentWindow, DeliversLoadAndUnloadAndNavigates) {
  deskset::testing::ScriptedDialogs dialogs;
  Html page(dialogs);
  QStringList seen;
  QObject::connect(page.baseWindow(), &Window::onload, [&] { seen << QStringLiteral("load"); });
  QObject::connect(page.baseWindow(), &Window::onunload, [&] { seen << QStringLiteral("unload"); });
  page.load();
  page.baseWindow()->navigate(QStringLiteral("App_det.htm"));
  EXPECT_EQ(page.takeChanges()[0].toObject().value("navigate").toString(), QStringLiteral("App_det.htm"));
  page.baseWindow()->navigate(QStringLiteral("http://example.org/"));
  // The take above emptied the list, so finding it empty again shows that the absolute URL added
  // nothing.
  EXPECT_TRUE(page.takeChanges().isEmpty());
  page.unload();
  // Comparing the whole list checks the order and that each signal came just once.
  EXPECT_EQ(seen, (QStringList{QStringLiteral("load"), QStringLiteral("unload")}));
}
