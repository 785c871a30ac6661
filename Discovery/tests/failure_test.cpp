// A data source or table that cannot be reached, names that are not plain, and
// refused writes.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "database_edges.h"
#include "fixture.h"
#include "temp_odbc.h"

using finder_card::testing::ControlTest;

// Each case builds its own control, sets a bad name and expects one message. The checks at the end
// of the loop cover all eight child widgets, because openRecords disables the boxes along with the
// buttons.
TEST_F(ControlTest, UnreachableSourcesAndBadNamesAreToldAndDisableTheControl) {
  // An empty dataSource stands for the fixture's working source, so those cases fail on the table
  // name alone. The last case is the reverse: its table name is plain, but the "=" and ";" in its
  // source name are refused before any connection is tried.
  const struct { QString dataSource; QString table; QString says; } cases[] = {
      {"nosuchsource", "Discovery", "Data source name not found"},
      {"", "NoSuchTable", "has no table NoSuchTable"},
      {"", "Discovery; drop table Discovery", "not a plain name"},
      {"", "select * from Discovery", "not a plain name"},
      {"", "Disc overy", "not a plain name"},
      {"", "1Discovery", "not a plain name"},
      {"", "", "not a plain name"},
      {"DRIVER=SQLite3;Database=/tmp/x.db", "Discovery", "not a plain name"},
  };
  for (const auto& c : cases) {
    dialogs.clear();
    const QString dsn = c.dataSource.isEmpty() ? source : c.dataSource;
    auto placed = std::make_unique<UserControl1>(dialogs);
    // Both properties are set before show(), while the setters only remember the names. The table
    // is therefore opened once, by the first show, and exactly one message can be expected.
    placed->setDataSource(dsn);
    placed->setTableName(c.table);
    placed->show();
    ASSERT_EQ(dialogs.shown().size(), 1u) << c.table.toStdString();
    const QString text = dialogs.last()->text;
    // The message quotes both names exactly as they were set, even when a name was refused.
    EXPECT_TRUE(text.contains(QString("table \"%1\" of the ODBC data source \"%2\"").arg(c.table, dsn)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
    for (const char* name : {"Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Text1", "Text2"})
      EXPECT_FALSE(placed->findChild<QWidget*>(name)->isEnabled()) << name;
  }
  // The four default rows are still there, so the table name that carries a drop statement was
  // never run as SQL.
  EXPECT_EQ(storedNames().size(), 4);
}

TEST_F(ControlTest, WhatIsNotTheDiscoveryDatabaseIsNamedAndLeftAsItWas) {
  for (const auto& edge : deskset::testing::databaseEdges("Discovery", "Name")) {
    SCOPED_TRACE(edge.name);
    const deskset::testing::EdgeFile file(edge, "discovery.db", "discovery.sql", "Discovery", "Name");
    const QString path = file.path();
    // The data source must point at the edge's file before startControl, which opens the table as
    // it shows the control.
    deskset::testing::pointTestOdbcSource(path);
    dialogs.clear();
    auto placed = startControl(dialogs);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    // The control needs the columns Name and Discovery, and says so itself.
    const QString says = edge.kind == deskset::testing::DatabaseEdge::MissingColumn
                             ? QStringLiteral("needs the columns Name and Discovery")
                             : QString::fromUtf8(edge.says);
    EXPECT_TRUE(dialogs.last()->text.contains(says)) << dialogs.last()->text.toStdString();
    // Failing to open must leave the file as it was, so its state afterwards is compared with the
    // one kept from before.
    EXPECT_EQ(file.now(), file.before());
  }
  // A file that is not there, which the data source still names, is not made.
  QTemporaryDir dir;
  // The folder is new and nothing is put in it, so this path names no file.
  const QString path = dir.path() + "/discovery.db";
  deskset::testing::pointTestOdbcSource(path);
  dialogs.clear();
  auto placed = startControl(dialogs);
  ASSERT_EQ(dialogs.shown().size(), 1u);
  // The test's data source names a link to the file.
  EXPECT_TRUE(dialogs.last()->text.contains(QStringLiteral("names the database file")))
      << dialogs.last()->text.toStdString();
  EXPECT_TRUE(dialogs.last()->text.contains(QStringLiteral("which is missing")))
      << dialogs.last()->text.toStdString();
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(ControlTest, ATableNameSetLaterOpensThatTable) {
  db.exec("create table Finds (Name varchar(50), Discovery varchar(255))");
  db.exec("insert into Finds values ('Elsewhere', 'Other table')");
  // The fixture's control is already showing Discovery, so this call reopens at once instead of
  // waiting for a show.
  control->setTableName("Finds");
  EXPECT_EQ(shown(), "Elsewhere");
  // First and Previous are off, Next and Last on. openRecords sets this start state without
  // looking at the row count, so a table of one row has it too.
  EXPECT_EQ(navigation(), "-N-L");
  EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ControlTest, AStoreTheDatabaseRefusesIsToldAndTheTextStays) {
  const QString tooLong(51, u'x');
  click("Next");
  type(1, tooLong);
  // The store fails before the move is made, so B stays current and its box keeps all 51
  // characters.
  click("Next");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.contains("could not be stored")) << dialogs.last()->text.toStdString();
  EXPECT_TRUE(dialogs.last()->text.contains("Name is longer than the table allows.")) << dialogs.last()->text.toStdString();
  EXPECT_EQ(shown(), tooLong);
  EXPECT_EQ(storedNames()[1], "B");
  // Mended, it goes through.
  type(1, "Bee");
  // The retry can succeed because the failed edit was cancelled, while the box kept its text to be
  // compared with the row again.
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(storedNames()[1], "Bee");

  // The same holds for a new row: it stays new until it can be stored.
  clickAdd(finder_card::testing::kPassword);
  type(1, tooLong);
  // A refused new row is not cancelled, so the set is still adding and the next click tries the
  // same row again.
  click("First");
  EXPECT_EQ(shown(), tooLong);
  type(1, "Short");
  click("First");
  EXPECT_EQ(shown(), "A");
  EXPECT_EQ(storedNames().last(), "Short");
}

TEST_F(ControlTest, ADataSourceGoneMidwayIsToldAndNothingCrashes) {
  // Rows are read as they are reached; the file goes away underneath.
  db.exec("drop table Discovery");
  // Typing makes the box differ from the row, so Next has to write to the dropped table before it
  // can move.
  type(1, "Typed");
  click("Next");
  ASSERT_FALSE(dialogs.shown().empty());
  EXPECT_TRUE(dialogs.last()->text.contains("of the ODBC data source")) << dialogs.last()->text.toStdString();
  EXPECT_EQ(shown(), "Typed");
}

TEST_F(ControlTest, AStoreWhileAnotherProgramHoldsTheLockIsToldAndTheTextStays) {
  click("Next");
  type(1, "Waited");
  // In SQLite this takes the write lock at once, so the control's write from its own connection is
  // refused until the rollback.
  db.exec("begin immediate");
  click("Next");
  db.exec("rollback");
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.contains("locked")) << dialogs.last()->text.toStdString();
  EXPECT_EQ(shown(), "Waited");
  // Nothing is typed again: the text left in the box is what this second click stores before it
  // moves on to C.
  click("Next");
  EXPECT_EQ(shown(), "C");
  EXPECT_EQ(storedNames()[1], "Waited");
}

TEST_F(ControlTest, TheSetUpDataSourceNeverCreatesAMissingDatabase) {
  // The data source as ./deskset setup-data registers it, over a folder
  // whose database has gone.
  QTemporaryDir folder;
  QFile source(DISCOVERY_ODBC_TEMPLATE);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  QByteArray entry = source.readAll();
  // The entry gets a section name of its own, so it stands beside the sources already in the file.
  entry.replace("@DATA@", folder.path().toUtf8()).replace("[discovery]", "[desksetsetup]");
  QFile sources(qEnvironmentVariable("ODBCSYSINI") + "/odbc.ini");
  ASSERT_TRUE(sources.open(QIODevice::Append));
  sources.write("\n" + entry);
  // Closing flushes the entry to disk, where it must be before the control looks the source up.
  sources.close();

  auto placed = std::make_unique<UserControl1>(dialogs);
  placed->setDataSource("desksetsetup");
  placed->show();
  EXPECT_FALSE(QFile::exists(folder.filePath("discovery.db")));
  ASSERT_EQ(dialogs.shown().size(), 1u);
  EXPECT_TRUE(dialogs.last()->text.contains("ODBC data source \"desksetsetup\"")) << dialogs.last()->text.toStdString();
  EXPECT_FALSE(placed->findChild<QWidget*>("Command5")->isEnabled());
}
