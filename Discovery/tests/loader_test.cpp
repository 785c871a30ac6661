// The control as a container gets it: from a .ui form through QUiLoader.
#include <QFile>
#include <QLineEdit>
#include <QUiLoader>

#include "controlhost.h"
#include "fixture.h"
#include "temp_odbc.h"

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
  control->setProperty("dataSource", source);
  window->show();
  EXPECT_EQ(control->findChild<QLineEdit*>("Text1")->text(), "Alexander Fleming");
}

TEST(FormLoader, NeedsNoPluginFolderButOurs) {
  QFile form(FINDER_CARD_FORM);
  ASSERT_TRUE(form.open(QIODevice::ReadOnly));
  EXPECT_EQ(deskset::container::loaderFor(form.readAll())->pluginPaths(), deskset::container::pluginFolders());
}
