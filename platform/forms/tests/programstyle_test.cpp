/*
 * Checks a style that puts off making the menu bar's overflow arrow until it is drawn, so that a
 * plain menu bar loads no image plugin. One test looks for plugins in the process's memory map,
 * and skips itself if one is there already; the others compare icons with the platform style's and
 * look for the arrow on a crowded bar.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QStyleFactory>
#include <QToolButton>
#include <memory>

#include "forms/programstyle.h"

namespace {

bool imagePluginsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

QImage imageOf(const QIcon& icon) { return icon.pixmap(QSize(16, 16)).toImage(); }

}  // namespace

TEST(ProgramStyle, MakesAMenuBarWithoutLoadingImagePlugins) {
  if (imagePluginsLoaded()) GTEST_SKIP() << "this process has read an image already";
  // Remembered by name, because setStyle deletes the application's previous style when it takes a
  // new one.
  const QString platform = QApplication::style()->name();
  QApplication::setStyle(new deskset::forms::ProgramStyle);
  {
    QMenuBar bar;
    for (const char* name : {"File", "Edit", "Format", "Loan Details", "Search"}) bar.addMenu(QString::fromLatin1(name));
    bar.resize(bar.sizeHint());
    bar.show();
    QApplication::processEvents();
    EXPECT_FALSE(imagePluginsLoaded());
  }
  QApplication::setStyle(platform);
}

TEST(ProgramStyle, ExtensionArrowIsThePlatformStylesWhenDrawn) {
  deskset::forms::ProgramStyle ours;
  std::unique_ptr<QStyle> platform(QStyleFactory::create(ours.baseStyle()->name()));
  for (const auto icon : {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    const QIcon deferred = ours.standardIcon(icon);
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(imageOf(deferred), imageOf(platform->standardIcon(icon)));
  }
  // Every other icon is the platform style's as it stands.
  EXPECT_EQ(imageOf(ours.standardIcon(QStyle::SP_MessageBoxWarning)),
            imageOf(platform->standardIcon(QStyle::SP_MessageBoxWarning)));
}

TEST(ProgramStyle, OverflowingMenuBarShowsItsArrow) {
  // Unlike the application, a widget does not take ownership of its style, so the test deletes it.
  auto* style = new deskset::forms::ProgramStyle;
  QMenuBar bar;
  bar.setStyle(style);
  for (int i = 0; i < 12; ++i) bar.addMenu(QStringLiteral("A long menu title %1").arg(i));
  // Twelve long titles cannot fit in 200 pixels, which makes Qt bring out its extension button.
  bar.resize(200, bar.sizeHint().height());
  bar.show();
  QApplication::processEvents();
  auto* arrow = bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
  ASSERT_NE(arrow, nullptr);
  EXPECT_TRUE(arrow->isVisible());
  EXPECT_FALSE(arrow->icon().pixmap(QSize(16, 16)).isNull());
  delete style;
}
