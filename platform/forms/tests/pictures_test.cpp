/*
 * Checks that a picture read by compiledPicture comes out with the right pixels and size, and that
 * a PNG needs no Qt image plugin for it. The evidence is the process's own memory map, so the test
 * depends on Linux and on running before any plugin is loaded.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "forms/pictures.h"

namespace {

// Qt's image plugins are shared libraries in a folder named imageformats, so a loaded one shows by
// its path in the map.
bool imagePluginsLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

void write(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

}  // namespace

TEST(CompiledPicture, ReadsAPngWithoutAnyImagePluginAndAnSvgThroughItsOwn) {
  if (imagePluginsLoaded()) GTEST_SKIP() << "this process has read an image already";
  QTemporaryDir dir;
  // Two pixels, red then blue.
  write(dir.filePath("two.png"), QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/"
                                                        "wEHAAH/4iOeWQAAAABJRU5ErkJggg=="));
  const QImage png = deskset::forms::compiledPicture(dir.filePath("two.png")).toImage();
  ASSERT_EQ(png.size(), QSize(2, 1));
  EXPECT_EQ(png.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(png.pixelColor(1, 0), QColor(Qt::blue));
  // This has to come before the SVG, whose reading may load a plugin.
  EXPECT_FALSE(imagePluginsLoaded());

  write(dir.filePath("box.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" width="6" height="4">
<rect width="6" height="4" fill="#00ff00"/></svg>)");
  EXPECT_EQ(deskset::forms::compiledPicture(dir.filePath("box.svg")).size(), QSize(6, 4));
  EXPECT_TRUE(deskset::forms::compiledPicture(dir.filePath("missing.png")).isNull());
}
