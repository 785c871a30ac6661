#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUiLoader>

#include "controlhost.h"
#include "password.h"

namespace {

QString hostProgram() { return QCoreApplication::applicationDirPath() + "/controlhost"; }

void writeForm(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(R"(<ui version="4.0"><class>Sample</class><widget class="QWidget" name="Sample">
<widget class="QLabel" name="Label1"><property name="text"><string>Hello</string></property></widget>
</widget></ui>)");
}

}  // namespace

TEST(ControlHost, LoadsAFormOrSaysWhyNot) {
  QTemporaryDir dir;
  writeForm(dir.filePath("Sample.ui"));
  QString error;
  auto form = deskset::container::loadForm(dir.filePath("Sample.ui"), &error);
  ASSERT_NE(form, nullptr) << error.toStdString();
  EXPECT_EQ(form->findChild<QLabel*>("Label1")->text(), "Hello");
  EXPECT_EQ(form->windowTitle(), "Sample");
  EXPECT_EQ(deskset::container::settingsNameOf(dir.filePath("Sample.ui")), "Sample");
  EXPECT_EQ(deskset::container::loadForm(dir.filePath("missing.ui"), &error), nullptr);
  EXPECT_TRUE(error.contains("missing.ui"));
}

TEST(ControlHost, LooksInQtsOwnPluginFoldersOnlyForAWidgetOursLack) {
  using deskset::container::pluginFolders;
  using deskset::container::qtPluginFolders;
  const struct { const char* form; bool qtsOwn; } cases[] = {
      {R"(<ui version="4.0"><widget class="QWidget" name="Plain"/></ui>)", false},
      {R"(<ui version="4.0"><widget class="QWidget" name="Odd"><widget class="NoSuchWidget" name="W"/></widget>
<customwidgets><customwidget><class>NoSuchWidget</class><extends>QWidget</extends></customwidget></customwidgets>
</ui>)", true},
      {"not a form", false},
  };
  for (const auto& c : cases) {
    const QStringList folders = deskset::container::loaderFor(c.form)->pluginPaths();
    EXPECT_EQ(folders, c.qtsOwn ? pluginFolders() + qtPluginFolders() : pluginFolders()) << c.form;
  }
}

TEST(ControlHost, SetPasswordStoresOnlyAHashOfTwoMatchingEntries) {
  QTemporaryDir home;
  const struct { QByteArray input; int status; bool stored; } cases[] = {
      {"Open Sesame\nOpen Sesame\n", 0, true},
      {"Open Sesame\nopen sesame\n", 1, false},
      {"\n\n", 1, false},
      {"", 1, false},
  };
  for (const auto& c : cases) {
    QDir(home.path()).removeRecursively();
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", home.path());
    env.remove("QT_QPA_PLATFORM");  // no display is needed
    env.remove("DISPLAY");
    host.setProcessEnvironment(env);
    host.start(hostProgram(), {"--set-password", "/nowhere/Sample.ui"});
    ASSERT_TRUE(host.waitForStarted());
    host.write(c.input);
    host.closeWriteChannel();
    ASSERT_TRUE(host.waitForFinished());
    EXPECT_EQ(host.exitCode(), c.status) << c.input.constData();
    QSettings stored(home.path() + "/deskset/Sample.conf", QSettings::IniFormat);
    const QString hash = stored.value("PasswordHash").toString();
    EXPECT_EQ(!hash.isEmpty(), c.stored) << c.input.constData();
    if (c.stored) {
      EXPECT_TRUE(deskset::passwordMatches(hash, "Open Sesame"));
      QFile file(home.path() + "/deskset/Sample.conf");
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_FALSE(file.readAll().contains("Sesame"));
    }
  }
}
