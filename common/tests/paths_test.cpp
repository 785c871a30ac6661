/*
 * Checks where settings that name files end up on disk: relative ones under the working directory,
 * drive letters under the data folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include "paths.h"

using namespace deskset;

TEST(Paths, DataFolderFollowsXdgDataHome) {
  const QString expected = QString::fromUtf8(qgetenv("XDG_DATA_HOME")) + "/deskset";
  EXPECT_EQ(dataFolder(), expected);
}

TEST(Paths, ResolvesTheFixedSettings) {
  const QString cwd = QDir::currentPath();
  const QString data = dataFolder();
  // Backslashes turn into slashes and a drive letter of either case into a lower-case folder, so
  // C:\WINDOWS becomes drive_c/WINDOWS with the rest of its spelling kept.
  const struct { const char* setting; QString expected; } cases[] = {
      {"loan.mdb", cwd + "/loan.mdb"},
      {"project\\correct.bmp", cwd + "/project/correct.bmp"},
      {"c:\\bill.dat", data + "/drive_c/bill.dat"},
      {"C:\\WINDOWS\\Desktop\\Railway\\PNR.mdb", data + "/drive_c/WINDOWS/Desktop/Railway/PNR.mdb"},
      {"D:\\x", data + "/drive_d/x"},
      {"/tmp/some.db", "/tmp/some.db"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolvePath(c.setting), c.expected) << c.setting;
}

TEST(Paths, RelativeSettingsFollowTheWorkingDirectory) {
  // The working directory is shared by the whole process, so it is put back at the end.
  const QString before = QDir::currentPath();
  QDir::setCurrent(QDir::tempPath());
  EXPECT_EQ(resolvePath("writer_det.mdb"), QDir::tempPath() + "/writer_det.mdb");
  QDir::setCurrent(before);
}
