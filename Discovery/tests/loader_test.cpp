// The control as a container gets it: from a .ui form through QUiLoader.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUiLoader>

#include "controlhost.h"
#include "fixture.h"
#include "qt_print.h"
#include "temp_odbc.h"

namespace {

// Sets a form's password as whoever deploys it does, with controlhost; the
// program shares this test's settings folder.
void setPasswordWithHost(const QString& form, const QString& password) {
  QProcess host;
  host.start(QCoreApplication::applicationDirPath() + "/controlhost", {"--set-password", form});
  ASSERT_TRUE(host.waitForStarted());
  host.write((password + "\n" + password + "\n").toUtf8());
  host.closeWriteChannel();
  ASSERT_TRUE(host.waitForFinished(30000));
  ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
}

// Answers the control's own boxes as a user does: the password typed into
// its prompt, a message closed by its button. The messages are kept.
class UserAtTheBoxes {
 public:
  explicit UserAtTheBoxes(QString password) : password_(std::move(password)) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
    timer_.start(5);
  }
  QStringList messages;

 private:
  void answer() {
    QWidget* box = QApplication::activeModalWidget();
    if (auto* prompt = qobject_cast<QInputDialog*>(box)) {
      prompt->setTextValue(password_);
      prompt->accept();
    } else if (auto* message = qobject_cast<QMessageBox*>(box)) {
      messages << message->text();
      message->defaultButton()->click();
    }
  }
  QString password_;
  QTimer timer_;
};

}  // namespace

// The table keeps its own rows here, which is why the last check can expect a name no test
// inserted.
TEST(FormLoader, BuildsTheControlFromTheFormWithItsProperties) {
  deskset::testing::TempDatabase db("discovery.sql", "discovery.db");
  const QString source = deskset::testing::pointTestOdbcSource(db.path());
  QString error;
  std::unique_ptr<QWidget> window = deskset::container::loadForm(FINDER_CARD_FORM, &error);
  ASSERT_NE(window, nullptr) << error.toStdString();
  EXPECT_EQ(window->windowTitle(), "Finder_Card");
  auto* control = window->findChild<UserControl1*>("UserControl1");
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->property("dataSource").toString(), "discovery");
  EXPECT_EQ(control->property("tableName").toString(), "Discovery");
  // Replaced between loading and showing: the form's own source name has been checked by now, and
  // the control opens nothing until it is shown.
  control->setProperty("dataSource", source);
  window->show();
  EXPECT_EQ(control->findChild<QLineEdit*>("Text1")->text(), "Alexander Fleming");
}

// A second form made from the same design has a password of its own: each
// form's control takes the password set for that form and not the other's.
TEST(FormLoader, EachFormTakesThePasswordSetForItAlone) {
  deskset::testing::TempDatabase db("discovery.sql", "discovery.db");
  const QString source = deskset::testing::pointTestOdbcSource(db.path());
  QTemporaryDir folder;
  const QString first = FINDER_CARD_FORM;
  const QString second = folder.filePath("Second.ui");
  ASSERT_TRUE(QFile::copy(first, second));
  const int rows = db.count("Discovery");
  setPasswordWithHost(first, "First secret");
  setPasswordWithHost(second, "Second secret");
  const struct {
    const char* name;
    QString form;
    QString typed;
    bool taken;
  } cases[] = {
      {"first form, its own password", first, "First secret", true},
      {"first form, the second's", first, "Second secret", false},
      {"second form, its own password", second, "Second secret", true},
      {"second form, the first's", second, "First secret", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QString error;
    std::unique_ptr<QWidget> window = deskset::container::loadForm(c.form, &error);
    ASSERT_NE(window, nullptr) << error.toStdString();
    auto* control = window->findChild<UserControl1*>("UserControl1");
    control->setProperty("dataSource", source);
    window->show();
    EXPECT_EQ(control->passwordForm(), QFileInfo(c.form).completeBaseName());
    auto* name = control->findChild<QLineEdit*>("Text1");
    ASSERT_EQ(name->text(), "Alexander Fleming");
    UserAtTheBoxes user(c.typed);
    QTest::mouseClick(control->findChild<QPushButton*>("Command5"), Qt::LeftButton);  // Add
    EXPECT_EQ(user.messages.contains("Sorry you are not a valid user"), !c.taken) << user.messages.join('|').toStdString();
    EXPECT_EQ(name->text().isEmpty(), c.taken);  // a new, empty row
  }
  EXPECT_EQ(db.count("Discovery"), rows);  // an untouched new row is dropped
}

TEST(FormLoader, NeedsNoPluginFolderButOurs) {
  QFile form(FINDER_CARD_FORM);
  ASSERT_TRUE(form.open(QIODevice::ReadOnly));
  EXPECT_EQ(deskset::container::loaderFor(form.readAll())->pluginPaths(), deskset::container::pluginFolders());
}
