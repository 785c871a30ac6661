/*
 * Tests form loading, the choice of plugin folders and the password option. Loading and folder
 * choice are called directly in the test process. The password tests run the real program as a
 * child, feed its prompts through stdin, and judge it by exit code, stderr and the settings left
 * under a temporary folder.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUiLoader>

#include "controlhost.h"
#include "file_edges.h"
#include "formname.h"
#include "password.h"
#include "qt_print.h"

namespace {

// The program is expected in the same folder as the test binary.
QString hostProgram() { return QCoreApplication::applicationDirPath() + "/controlhost"; }

// ASSERT_TRUE needs a void function and leaves only this one, so a caller carries on after a
// failed open.
void writeForm(const QString& path) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The form sets no window title, so loadForm has to fall back on the file's name.
  f.write(R"(<ui version="4.0"><class>Sample</class><widget class="QWidget" name="Sample">
<widget class="QLabel" name="Label1"><property name="text"><string>Hello</string></property></widget>
</widget></ui>)");
}

struct HostRun {
  // The exit code, or -1 when the program did not start or did not finish, which no expected
  // status equals.
  int status;
  QString said;  // what it wrote to stderr
};

// controlhost --set-password FORM, with its settings under configHome and
// `input` typed at its prompts.
HostRun setPasswordOf(const QString& form, const QString& configHome, const QByteArray& input) {
  QProcess host;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("XDG_CONFIG_HOME", configHome);
  env.remove("QT_QPA_PLATFORM");  // no display is needed
  env.remove("DISPLAY");
  host.setProcessEnvironment(env);
  host.start(hostProgram(), {"--set-password", form});
  if (!host.waitForStarted()) return {-1, host.errorString()};
  host.write(input);
  // Closing the channel gives the program end of input, so a prompt with nothing left to read gets
  // an empty line and does not wait.
  host.closeWriteChannel();
  if (!host.waitForFinished()) return {-1, "did not finish"};
  return {host.exitCode(), QString::fromUtf8(host.readAllStandardError())};
}

}  // namespace

TEST(ControlHost, LoadsAFormNamedByItsFileOrSaysWhyNot) {
  QTemporaryDir dir;
  writeForm(dir.filePath("Sample.ui"));
  QString error;
  auto form = deskset::container::loadForm(dir.filePath("Sample.ui"), &error);
  ASSERT_NE(form, nullptr) << error.toStdString();
  auto* label = form->findChild<QLabel*>("Label1");
  EXPECT_EQ(label->text(), "Hello");
  EXPECT_EQ(form->windowTitle(), "Sample");
  // What the form holds learns the form's name, the one its settings go under.
  EXPECT_EQ(deskset::container::settingsNameOf(dir.filePath("Sample.ui")), "Sample");
  // The label carries no name itself; it is found on its parent, the form.
  EXPECT_EQ(deskset::container::formNameOf(label), "Sample");
  EXPECT_EQ(deskset::container::formNameOf(nullptr), "");
  EXPECT_EQ(deskset::container::loadForm(dir.filePath("missing.ui"), &error), nullptr);
  EXPECT_TRUE(error.contains("missing.ui"));
  // A named pipe or a folder in the form's place is refused at once.
  const deskset::testing::NamedPipe pipe(dir.filePath("Pipe.ui"));
  ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.ui"));
  for (const char* name : {"Pipe.ui", "Folder.ui"}) {
    EXPECT_EQ(deskset::container::loadForm(dir.filePath(name), &error), nullptr) << name;
    EXPECT_TRUE(error.contains(name) && error.contains("not a file")) << error.toStdString();
  }
  // Opening a pipe for reading normally blocks until a writer opens it, so the refusal has to come
  // without such an open.
  EXPECT_FALSE(pipe.released()) << "the load waited on the pipe";
}

TEST(ControlHost, LooksInQtsOwnPluginFoldersOnlyForAWidgetOursLack) {
  using deskset::container::pluginFolders;
  using deskset::container::qtPluginFolders;
  // The second form declares a class that our plugins lack, which widens the search. The first
  // declares none, and the third is not XML, so neither yields a class to look for.
  const struct { const char* form; bool qtsOwn; } cases[] = {
      {R"(<ui version="4.0"><widget class="QWidget" name="Plain"/></ui>)", false},
      {R"(<ui version="4.0"><widget class="QWidget" name="Odd"><widget class="NoSuchWidget" name="W"/></widget>
<customwidgets><customwidget><class>NoSuchWidget</class><extends>QWidget</extends></customwidget></customwidgets>
</ui>)", true},
      {"not a form", false},
  };
  for (const auto& c : cases) {
    const QStringList folders = deskset::container::loaderFor(c.form)->pluginPaths();
    // The order counts too: ours first, then Qt's. A loader that had started on the library paths
    // would list other folders ahead of ours.
    EXPECT_EQ(folders, c.qtsOwn ? pluginFolders() + qtPluginFolders() : pluginFolders()) << c.form;
  }
}

TEST(ControlHost, SetPasswordStoresOnlyAHashOfTwoMatchingEntries) {
  QTemporaryDir home, forms;
  writeForm(forms.filePath("Sample.ui"));
  // In turn: a match; entries that differ only in case; two empty lines, which are equal yet
  // refused; and no input at all, where both prompts meet end of input.
  const struct { QByteArray input; int status; bool stored; } cases[] = {
      {"Open Sesame\nOpen Sesame\n", 0, true},
      {"Open Sesame\nopen sesame\n", 1, false},
      {"\n\n", 1, false},
      {"", 1, false},
  };
  for (const auto& c : cases) {
    // Without this the hash stored by the first case would still be there for the later ones,
    // which expect none.
    QDir(home.path()).removeRecursively();
    const HostRun run = setPasswordOf(forms.filePath("Sample.ui"), home.path(), c.input);
    EXPECT_EQ(run.status, c.status) << c.input.constData() << run.said.toStdString();
    // The file is named after the form; where none was written, the value reads as empty.
    QSettings stored(home.path() + "/deskset/Sample.conf", QSettings::IniFormat);
    const QString hash = stored.value("PasswordHash").toString();
    EXPECT_EQ(!hash.isEmpty(), c.stored) << c.input.constData();
    if (c.stored) {
      EXPECT_TRUE(deskset::passwordMatches(hash, "Open Sesame"));
      QFile file(home.path() + "/deskset/Sample.conf");
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      // Looks at the raw bytes, so a plain copy under any key would be found, not just one under
      // PasswordHash.
      EXPECT_FALSE(file.readAll().contains("Sesame"));
    }
  }
}

// A password for a form that is not there would protect nothing: it is
// refused before any is asked for, and nothing is stored.
TEST(ControlHost, SetPasswordRefusesAFormFileThatIsNotThere) {
  QTemporaryDir home, forms;
  ASSERT_TRUE(QDir(forms.path()).mkdir("Folder.ui"));
  // In turn: a folder that does not exist, a missing file in a real folder, a folder with a form's
  // name, and a bare name without path or suffix.
  for (const QString& form : {QStringLiteral("/nowhere/Sample.ui"), forms.filePath("Sample.ui"),
                              forms.filePath("Folder.ui"), QStringLiteral("Sample")}) {
    // The input would be accepted for a real form, so the failure can come only from the check of
    // the form file.
    const HostRun run = setPasswordOf(form, home.path(), "Open Sesame\nOpen Sesame\n");
    EXPECT_EQ(run.status, 1) << form.toStdString();
    EXPECT_TRUE(run.said.contains("There is no form file " + form)) << run.said.toStdString();
    // The colon matters: the refusal itself says "password for", while the prompt says "New
    // password: ".
    EXPECT_FALSE(run.said.contains("password:")) << run.said.toStdString();
    // The home folder is shared by all the cases, and not even the settings folder may appear in
    // it.
    EXPECT_FALSE(QDir(home.path() + "/deskset").exists()) << form.toStdString();
  }
}
