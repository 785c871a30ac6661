// What stands where a database should be is opened only when it is one with
// its table and columns, and is never written otherwise.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>

#include "database_edges.h"
#include "datacontrol.h"
#include "temp_database.h"
#include "temp_odbc.h"

using namespace deskset;
using deskset::testing::DatabaseEdge;

TEST(DatabaseEdges, EachIsToldByNameAndLeftAsItWas) {
  const QStringList loanColumns{"Name", "Address", "Contact_No", "Age", "Emp/Bus_details", "Net_sal",
                                "Property_Cost", "Loan_req", "Property_add", "Bank_det", "Ref_details",
                                "Guarantor_inc", "Guarantor_det", "Max_elig", "Repay_term", "EMI_factor",
                                "Loan_sanc", "Monthly_EMI", "Loan_no"};
  const struct {
    const char* name;
    std::function<void(DataControl&, const QString&)> open;
    bool named;  // the message names the file itself
  } ways[] = {
      {"a refresh of the file",
       [](DataControl& data, const QString& path) {
         data.setDatabase(DatabaseLocation::sqliteFile(path));
         data.refresh();
       },
       true},
      {"a write step on the file",
       [](DataControl& data, const QString& path) {
         data.setDatabase(DatabaseLocation::sqliteFile(path));
         data.writeStep([&] {
           data.refresh();
           RecordSet& rs = data.recordset();
           rs.addNew();
           rs.setField(0, QString("Never"));
           rs.update();
           return true;
         });
       },
       true},
      {"a refresh through an ODBC data source",
       [](DataControl& data, const QString& path) {
         data.setDatabase(DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(path)));
         data.refresh();
       },
       false},
  };
  for (const auto& way : ways) {
    for (const DatabaseEdge& edge : deskset::testing::databaseEdges("loan", "Loan_no")) {
      SCOPED_TRACE(std::string(way.name) + ", " + edge.name);
      const deskset::testing::EdgeFile file(edge, "loan.mdb", "loan.sql", "loan", "Loan_no");
      const QString path = file.path();
      DataControl data;
      data.setRecordSource("select * from loan");
      data.setColumns(loanColumns);
      QElapsedTimer clock;
      clock.start();
      try {
        way.open(data, path);
        ADD_FAILURE() << "opened";
      } catch (const DataError& e) {
        EXPECT_TRUE(e.message().contains(edge.says)) << e.message().toStdString();
        if (way.named) {
          EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        EXPECT_NE(e.kind(), DataError::Missing) << e.message().toStdString();
      }
      EXPECT_LT(clock.elapsed(), 2000);  // nothing waited on a pipe
      EXPECT_EQ(file.now(), file.before());
      EXPECT_FALSE(data.recordset().isOpen());
    }
  }
}

TEST(DatabaseEdges, AMissingFileIsToldUnderTheDataSourceThatNamesIt) {
  QTemporaryDir dir;
  const QString path = dir.path() + "/discovery.db";
  DataControl data;
  data.setDatabase(DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(path)));
  data.setRecordSource("Discovery");
  try {
    data.refresh();
    ADD_FAILURE() << "opened";
  } catch (const DataError& e) {
    EXPECT_EQ(e.kind(), DataError::Missing);
    EXPECT_TRUE(e.message().contains("names the database file")) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains("which is missing")) << e.message().toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(DatabaseEdges, OnlyAFileThatHoldsTheTableIsSwitchedToTheWriteAheadJournal) {
  deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  db.exec("pragma journal_mode = delete");
  DataControl data;
  data.setDatabase(DatabaseLocation::sqliteFile(db.path()));
  data.setRecordSource("select * from Nothing");
  EXPECT_THROW(data.refresh(), DataError);
  // The header's read and write versions: 1 for the rollback journal, 2 for write-ahead.
  const auto journal = [&] {
    QFile f(db.path());
    f.open(QIODevice::ReadOnly);
    return int(f.read(20).at(18));
  };
  EXPECT_EQ(journal(), 1);
  data.setRecordSource("select * from loan");
  data.refresh();
  EXPECT_EQ(journal(), 2);
}

// A file once found sound is not read again while it stays as it was. One
// changed since in any way, even written over in place with its size and
// time of writing put back, is looked at again: told in words, left as it is.
TEST(DatabaseEdges, AFileChangedSinceItsCheckIsCheckedAgain) {
  const auto textOfSize = [](qint64 size) {
    QByteArray text = "Name,Age,Loan_no\n";
    while (text.size() < size) text += "Asha,30,1\n";
    return text.left(size);
  };
  const auto putBackTimes = [](const QString& path, const struct stat& was) {
    const timespec times[2] = {was.st_atim, was.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
  };
  const struct {
    const char* name;
    std::function<void(const QString&, const struct stat&)> change;
  } cases[] = {
      {"another file put in its place",
       [&](const QString& path, const struct stat& was) {
         deskset::testing::writeTestFile(path + ".new", textOfSize(was.st_size));
         putBackTimes(path + ".new", was);
         ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
       }},
      {"written over in place, its time put back",
       [&](const QString& path, const struct stat& was) {
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::ReadWrite));
         ASSERT_EQ(f.write(textOfSize(was.st_size)), was.st_size);
         f.close();
         putBackTimes(path, was);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath("loan.mdb");
    {
      deskset::testing::TempDatabase source("loan.sql", "loan.mdb");
      source.exec("vacuum into ?", {path});
    }
    const auto open = [&] {
      DataControl data;
      data.setDatabase(DatabaseLocation::sqliteFile(path));
      data.setRecordSource("select * from loan");
      data.refresh();
    };
    // Opened once to settle its journal, then found sound while it stands
    // still, as a file a program has used for a while does.
    ASSERT_NO_THROW(open());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_NO_THROW(open());
    struct stat was {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &was), 0);
    c.change(path, was);
    const QByteArray before = deskset::testing::fileState(path);
    try {
      open();
      ADD_FAILURE() << "opened";
    } catch (const DataError& e) {
      EXPECT_EQ(e.kind(), DataError::NotDatabase);
      EXPECT_TRUE(e.message().contains("is not a database")) << e.message().toStdString();
    }
    EXPECT_EQ(deskset::testing::fileState(path), before);
  }
}

// Opening the file again, as a second screen does, must not loosen this
// program's hold on it: another program that writes and closes it then
// finds it still in use and leaves its write-ahead journal in place, and the
// first screen reads on.
TEST(DatabaseEdges, ASecondLookAtAnOpenFileKeepsTheProgramsHoldOnIt) {
  deskset::testing::TempDatabase db("loan.sql", "loan.mdb");
  DataControl first, second;
  for (DataControl* data : {&first, &second}) {
    data->setDatabase(DatabaseLocation::sqliteFile(db.path()));
    data->setRecordSource("select * from loan");
    data->refresh();
  }
  QProcess other;
  other.start("sqlite3", {db.path(), "insert into loan (Name) values ('Other')"});
  ASSERT_TRUE(other.waitForFinished(10000));
  ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
  EXPECT_TRUE(QFileInfo::exists(db.path() + "-wal"));
  ASSERT_NO_THROW(first.refresh());
  EXPECT_EQ(first.recordset().recordCount(), 4);
  EXPECT_TRUE(first.writeStep([&] { return deskset::testing::appendRow(first, "loan", "Mine"); }));
}
