// The renderer: sizes, formats, transparency and failures; and pictures that
// the build compiled into a static library through deskset_render_pictures.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "file_edges.h"
#include "render.h"

using deskset::picturetool::parseSize;
using deskset::picturetool::renderSvg;

namespace {

// The tests rely on this layout: red on the left, blue at the top right, nothing at the bottom
// right.
const QString fixture = QStringLiteral(PICTURETOOL_FIXTURES "/halves.svg");

TEST(PictureTool, ParsesSizes) {
  // An empty size stands for rejection: zero, negative, one or three parts, no digits, or above
  // the limit.
  const struct { const char* text; QSize size; } cases[] = {
      {"28x26", {28, 26}}, {"1x1", {1, 1}},   {"0x5", {}},   {"5", {}},
      {"-3x4", {}},        {"axb", {}},       {"3x4x5", {}}, {"99999x2", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSize(QString::fromLatin1(c.text)), c.size) << c.text;
}

TEST(PictureTool, RendersAtTheGivenSizeInEachFormat) {
  QTemporaryDir dir;
  // The second name also checks that the missing folder "sub" gets created.
  const struct { const char* name; bool alpha; } cases[] = {{"out.png", true}, {"sub/out.bmp", false}};
  for (const auto& c : cases) {
    const QString out = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_EQ(renderSvg(fixture, QSize(40, 20), out), QString()) << c.name;
    const QImage image(out);
    ASSERT_FALSE(image.isNull()) << c.name;
    EXPECT_EQ(image.size(), QSize(40, 20));
    // The sampled points lie well inside their areas, away from edges that antialiasing would
    // blend.
    EXPECT_EQ(image.pixelColor(5, 10), QColor(255, 0, 0)) << c.name;
    EXPECT_EQ(image.pixelColor(35, 2), QColor(0, 0, 255)) << c.name;
    // The bottom right corner is left undrawn by the picture.
    const QColor empty = image.pixelColor(35, 17);
    if (c.alpha) EXPECT_EQ(empty.alpha(), 0) << c.name;
    else EXPECT_EQ(empty, QColor(Qt::white)) << c.name;
  }
}

TEST(PictureTool, ReportsFailuresAndWritesNothing) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.png");
  EXPECT_FALSE(renderSvg(dir.filePath("missing.svg"), QSize(4, 4), out).isEmpty());
  // A default QSize is -1 by -1, so the call returns before it loads the SVG.
  EXPECT_FALSE(renderSvg(fixture, QSize(), out).isEmpty());
  EXPECT_FALSE(QFile::exists(out));
  // Here the drawing succeeds and the image writer refuses the suffix.
  EXPECT_FALSE(renderSvg(fixture, QSize(4, 4), dir.filePath("out.nosuchformat")).isEmpty());
}

// A disk that fills up part-way leaves the picture before it, not a cut-off
// one that a later build would take as up to date.
TEST(PictureTool, AWriteCutOffPartWayKeepsTheOldPicture) {
  QTemporaryDir dir;
  const QString out = dir.filePath("out.bmp");
  ASSERT_EQ(renderSvg(fixture, QSize(4, 4), out), QString());
  QFile before(out);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray old = before.readAll();
  before.close();
  {
    const deskset::testing::FileSizeLimit limit(200);
    EXPECT_FALSE(renderSvg(fixture, QSize(40, 40), out).isEmpty());
  }
  QFile after(out);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), old);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.bmp"});
}

TEST(PictureTool, BuildCompilesPicturesIntoAStaticLibrary) {
  // The picture is read from the resources linked into the program, so a null image means that
  // they were not built in or registered.
  const QImage image(QStringLiteral(":/picturetool_test/halves.png"));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(8, 4));
  EXPECT_EQ(image.pixelColor(1, 2), QColor(255, 0, 0));
}

}  // namespace
