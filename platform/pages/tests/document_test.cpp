// Markup and change tracking of a page.
#include <QJsonArray>
#include <gtest/gtest.h>

#include "document.h"
#include "scripted_dialogs.h"

using namespace deskset::pages;

namespace {

class Sample : public Document {
 public:
  explicit Sample(deskset::Dialogs& d) : Document(d, QStringLiteral("Sample"), 1500, 750) {
    label = addLabel(QStringLiteral("Label1"), QStringLiteral("A <b> & \"c\""), {150, 300, 1500, 300},
                     {QStringLiteral("Times New Roman"), 13.5, true});
    text = addTextBox(QStringLiteral("Text1"), {15, 30, 1500, 495}, 0);
    button = addButton(QStringLiteral("Command1"), QStringLiteral("Go"), {0, 0, 1215, 495}, 3);
    addLine(QStringLiteral("Line1"), {0, 300, 1500, 300}, 2);
  }
  Element *label, *text, *button;
};

}  // namespace

TEST(DocumentMarkup, ElementsSitAtTheirTwipsWithEscapedTexts) {
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  const QString html = page.markup();
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Sample\" class=\"ds-page\" style=\"width:100px;height:50px;")));
  EXPECT_TRUE(html.contains(QStringLiteral("left:10px;top:20px;width:100px;height:20px;")));
  EXPECT_TRUE(html.contains(QStringLiteral("'Liberation Serif',serif;font-size:13.5pt;font-weight:bold")));
  EXPECT_TRUE(html.contains(QStringLiteral("A &lt;b&gt; &amp; &quot;c&quot;")));
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Text1\" class=\"ds-text\" type=\"text\" autocomplete=\"off\" tabindex=\"1\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("left:1px;top:2px;width:100px;height:33px;")));
  EXPECT_TRUE(html.contains(QStringLiteral("id=\"Command1\" class=\"ds-button\" type=\"button\" tabindex=\"4\"")));
  EXPECT_TRUE(html.contains(QStringLiteral("border-top:2px solid #000000")));
}

TEST(DocumentColours, SystemAndRgbColours) {
  EXPECT_EQ(cssColour(0x8000000Eu), QStringLiteral("#ffffff"));
  EXPECT_EQ(cssColour(0x8000000Fu), QStringLiteral("#f0f0f0"));
  EXPECT_EQ(cssColour(0x00FF8000u), QStringLiteral("#0080ff"));
}

TEST(DocumentChanges, CollectsFinalStatesOncePerElement) {
  deskset::testing::ScriptedDialogs dialogs;
  Sample page(dialogs);
  page.text->setText(QStringLiteral("one"));
  page.button->setEnabled(false);
  page.text->setText(QStringLiteral("two"));
  page.button->setEnabled(true);  // back where it was, still reported
  page.text->setFocus();
  const QJsonArray changes = page.takeChanges();
  ASSERT_EQ(changes.size(), 3);
  EXPECT_EQ(changes[0].toObject().value("id").toString(), QStringLiteral("Text1"));
  EXPECT_EQ(changes[0].toObject().value("value").toString(), QStringLiteral("two"));
  EXPECT_TRUE(changes[1].toObject().value("enabled").toBool());
  EXPECT_EQ(changes[2].toObject().value("focus").toString(), QStringLiteral("Text1"));
  EXPECT_TRUE(page.takeChanges().isEmpty());
}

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

  EXPECT_TRUE(page.takeValues({{QStringLiteral("Text1"), QStringLiteral("typed")}}));
  EXPECT_EQ(page.text->text(), QStringLiteral("typed"));
  EXPECT_FALSE(page.takeValues({{QStringLiteral("Command1"), QStringLiteral("x")}}));
  EXPECT_FALSE(page.takeValues({{QStringLiteral("Text1"), 5}}));
}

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
