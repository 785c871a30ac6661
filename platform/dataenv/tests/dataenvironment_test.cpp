// Connections and static record sets over an ODBC data source.
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "dataenvironment.h"
#include "temp_odbc.h"
#include "temp_database.h"

using deskset::DataError;
using deskset::dataenv::Connection;
using deskset::dataenv::Recordset;
using deskset::testing::TempDatabase;

namespace {

// Points the test data source at a file; gives the connection string that names it.
QString connectionTo(const QString& file) {
  // The helper's answer fills the Data Source attribute, which is the part that dataSource() later
  // picks out; the file path itself goes only to the helper.
  return QStringLiteral("Provider=MSDASQL.1;Persist Security Info=False;Data Source=%1;")
      .arg(deskset::testing::pointTestOdbcSource(file));
}

// The insert names no columns, so it needs a table of exactly ten, in this order. Only the first
// and the last vary: tests tell rows apart by the first, FirstName, and pass QVariant() to store a
// null Email in the last.
void addRow(const TempDatabase& db, const QString& first, const QVariant& email = QStringLiteral("a@b.c")) {
  db.exec(QStringLiteral("insert into course values (?, 'L', 25, 'Addr', '1', 'BSC', 'none', 'p', 'q', ?)"),
          {first, email});
}

QString first(Recordset& rs) { return rs.field(0).toString(); }

}  // namespace

TEST(DataEnvironmentConnection, DataSourceComesFromTheString) {
  // The second case shows that the key matches in either letter case and that blanks around key
  // and value are dropped, while the one inside "My Courses" stays. An absent and an empty name
  // fail alike, and so does a name with a closing brace.
  const struct {
    const char* text;
    const char* source;  // nullptr: an error
  } cases[] = {
      {"Provider=MSDASQL.1;Persist Security Info=False;Data Source=Course;", "Course"},
      {"data source = My Courses ;Provider=MSDASQL.1", "My Courses"},
      {"Provider=MSDASQL.1;Persist Security Info=False;", nullptr},
      {"", nullptr},
      {"Data Source=;", nullptr},
      {"Data Source=Course}", nullptr},
  };
  for (const auto& c : cases) {
    Connection connection(QString::fromLatin1(c.text));
    if (c.source)
      EXPECT_EQ(connection.dataSource(), QString::fromLatin1(c.source)) << c.text;
    else
      EXPECT_THROW(connection.dataSource(), DataError) << c.text;
  }
}

TEST(DataEnvironmentConnection, MissingSourceOrFileIsAnErrorThatNamesIt) {
  const QString missing = QStringLiteral("/tmp/deskset-no-such-folder/course.mdb");
  // This source is set up but its file lies in a folder that does not exist, whereas the one below
  // names a source that was never set up. The two fail at different points.
  const QString toMissing = connectionTo(missing);
  Connection nowhere(QStringLiteral("Data Source=deskset_no_such_source;"));
  try {
    nowhere.open();
    // Ends the test if open() returns, since the check of the message in the handler would
    // otherwise be passed over in silence.
    FAIL();
  } catch (const DataError& e) {
    EXPECT_TRUE(e.message().contains(QStringLiteral("deskset_no_such_source"))) << e.message().toStdString();
  }
  // The connection is not opened here, so the record set's own open() has to do it and pass the
  // failure on.
  Connection connection(toMissing);
  Recordset rs(connection, QStringLiteral("Course"));
  EXPECT_THROW(rs.open(), DataError);
  EXPECT_FALSE(rs.isOpen());
  EXPECT_FALSE(QFileInfo::exists(missing));  // never created
}

TEST(DataEnvironmentRecordset, StaticSnapshotWithPositionsFromOne) {
  TempDatabase db(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false);
  addRow(db, QStringLiteral("A"));
  addRow(db, QStringLiteral("B"), QVariant());
  addRow(db, QStringLiteral("C"));
  Connection connection(connectionTo(db.path()));
  Recordset rs(connection, QStringLiteral("Course"));
  rs.open();
  ASSERT_EQ(rs.recordCount(), 3);
  ASSERT_EQ(rs.fieldCount(), 10);
  EXPECT_EQ(rs.fieldName(9), QStringLiteral("Email"));
  EXPECT_EQ(rs.absolutePosition(), 1);
  EXPECT_EQ(first(rs), QStringLiteral("A"));
  EXPECT_EQ(rs.field(2).toDouble(), 25.0);
  rs.moveNext();
  EXPECT_EQ(rs.absolutePosition(), 2);
  // Row B was stored with a null Email, which must come back as null and not as empty text.
  EXPECT_TRUE(rs.field(9).isNull());
  rs.moveLast();
  EXPECT_EQ(first(rs), QStringLiteral("C"));
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_EQ(rs.absolutePosition(), Recordset::kAfterLast);
  EXPECT_THROW(rs.field(0), DataError);
  // One step past the last row is allowed and makes eof() true; a further step from there throws.
  EXPECT_THROW(rs.moveNext(), DataError);
  rs.moveFirst();
  rs.movePrevious();
  EXPECT_TRUE(rs.bof());
  EXPECT_EQ(rs.absolutePosition(), Recordset::kBeforeFirst);
  EXPECT_THROW(rs.field(10), DataError);

  // Rows added, changed or removed meanwhile are not seen until a re-query.
  rs.moveFirst();
  // The table now holds Changed, B, C and D while the set still shows A, B and C: hence a count of
  // 3 before the re-query and 4 after it.
  addRow(db, QStringLiteral("D"));
  db.exec(QStringLiteral("update course set FirstName = 'Changed' where FirstName = 'A'"));
  EXPECT_EQ(rs.recordCount(), 3);
  EXPECT_EQ(first(rs), QStringLiteral("A"));
  rs.requery();
  EXPECT_EQ(rs.recordCount(), 4);
  EXPECT_EQ(rs.absolutePosition(), 1);
  EXPECT_EQ(first(rs), QStringLiteral("Changed"));
  rs.moveLast();
  EXPECT_EQ(first(rs), QStringLiteral("D"));
  rs.requery();  // nothing changed: the same rows, on the first
  EXPECT_EQ(rs.recordCount(), 4);
  EXPECT_EQ(first(rs), QStringLiteral("Changed"));

  rs.close();
  EXPECT_FALSE(rs.isOpen());
  EXPECT_THROW(rs.recordCount(), DataError);
  // A re-query does not reopen a closed set; only open() does, and the same object can be opened
  // again.
  EXPECT_THROW(rs.requery(), DataError);
  rs.open();
  EXPECT_EQ(rs.recordCount(), 4);
}

TEST(DataEnvironmentRecordset, EmptyTableHasNoCurrentRow) {
  TempDatabase db(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false);
  Connection connection(connectionTo(db.path()));
  Recordset rs(connection, QStringLiteral("Course"));
  rs.open();
  EXPECT_EQ(rs.recordCount(), 0);
  // With no rows, both ends are true at once, and even moveFirst() throws, as there is no row to
  // stand on.
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(rs.bof());
  EXPECT_THROW(rs.moveFirst(), DataError);
  EXPECT_THROW(rs.field(0), DataError);
}

TEST(DataEnvironmentRecordset, LongTextsAndEveryKindOfValueReadBackWhole) {
  TempDatabase db(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false);
  db.exec(QStringLiteral("create table kinds (t text, d double, i integer)"));
  const QString piece = QStringLiteral("\u20ac-abc-");  // three bytes and four, so pieces split characters
  // 4095 and 4096 characters lie on either side of a power of two, where a length that is off by
  // one would show. The last text is 1500 pieces of six characters, 9000 in all.
  const QStringList texts = {QStringLiteral(""), QStringLiteral("plain"), QString(4095, u'x'), QString(4096, u'y'),
                             piece.repeated(1500)};
  // Each row carries its own index, so text 4 must come back beside 4.5 and 4; a value slipped
  // into a neighbouring row or column is noticed.
  for (int i = 0; i < texts.size(); ++i) db.exec(QStringLiteral("insert into kinds values (?, ?, ?)"), {texts[i], i + 0.5, i});
  db.exec(QStringLiteral("insert into kinds values (null, null, null)"));
  Connection connection(connectionTo(db.path()));
  Recordset rs(connection, QStringLiteral("kinds"));
  rs.open();
  ASSERT_EQ(rs.recordCount(), texts.size() + 1);
  for (int i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(rs.field(0).toString(), texts[i]) << i;
    // A QVariant without a value also gives an empty toString(), so only the type tells the stored
    // empty text from a null.
    EXPECT_EQ(rs.field(0).typeId(), QMetaType::QString) << i;
    EXPECT_DOUBLE_EQ(rs.field(1).toDouble(), i + 0.5);
    EXPECT_EQ(rs.field(2).toLongLong(), i);
    rs.moveNext();
  }
  // Five moves have led from the first row to the sixth, the one with nulls in all three columns.
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(rs.field(c).isNull()) << c;

  // Short texts only: read a block at a time, every byte kept.
  db.exec(QStringLiteral("create table short (t text)"));
  // The first two take more bytes than characters (the first has 4 characters in 6 bytes), so a
  // length counted in the wrong unit would cut them short.
  const QStringList shorts = {QStringLiteral("\u20acuro"), QStringLiteral("na\u00efve"), QStringLiteral(""),
                              QString(1023, u'z')};
  for (const QString& t : shorts) db.exec(QStringLiteral("insert into short values (?)"), {t});
  Recordset few(connection, QStringLiteral("short"));
  few.open();
  ASSERT_EQ(few.recordCount(), shorts.size());
  for (const QString& t : shorts) {
    EXPECT_EQ(few.field(0).toString(), t);
    few.moveNext();
  }
}

// A large table shows its first rows at once; the rest, read later in blocks,
// are still the rows of the moment it opened, whatever another program
// writes meanwhile; a long text far down switches to reading cell by cell
// without losing or repeating a row.
TEST(DataEnvironmentRecordset, ALargeTableShowsItsFirstRowsAndTheRestIsOfTheSameMoment) {
  // Static, so that the lambdas below can use it without capturing it, even where a check takes it
  // by reference.
  static constexpr int kRows = 3000;
  const struct {
    const char* name;
    std::function<void(Recordset&)> reach;
  } ways[] = {
      {"the count", [](Recordset& rs) { EXPECT_EQ(rs.recordCount(), kRows); }},
      {"MoveLast", [](Recordset& rs) {
         // The set is only partly read at this point, so this has to fetch all the remaining rows
         // before it can stand on number 3000.
         rs.moveLast();
         EXPECT_EQ(first(rs), QStringLiteral("R%1").arg(kRows));
         EXPECT_EQ(rs.absolutePosition(), kRows);
       }},
      {"MoveNext to the end", [](Recordset& rs) {
         int seen = 0;
         // eof() must stay false when merely the rows read so far run out; moveNext() then has to
         // bring in more.
         for (; !rs.eof(); rs.moveNext()) {
           ++seen;
           if (seen == 2500) {
             EXPECT_EQ(rs.field(9).toString(), QString(2000, u'w'));
           }
           // A failed assertion leaves only this lambda; the test goes on after the call to reach.
           ASSERT_EQ(first(rs), QStringLiteral("R%1").arg(seen));
         }
         EXPECT_EQ(seen, kRows);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    // Each way needs a fresh table and record set, because the one before has read its set to the
    // end.
    TempDatabase db(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false);
    // Without the course table's limits, so that one text outgrows the quick way.
    db.exec(QStringLiteral("create table many as select * from course where 0"));
    // The recursion counts i from 1 to 3000 and names the rows R1 to R3000. Row 2500 alone gets an
    // Email of 2000 letters w, which the walk by moveNext() looks for.
    db.exec(QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                           "insert into many select 'R' || i, 'L', 25, 'Addr', '1', 'BSC', 'none', 'p', 'q', "
                           "case when i = 2500 then printf('%.2000c', 'w') else 'e' end from n"),
            {kRows});
    Connection connection(connectionTo(db.path()));
    Recordset rs(connection, QStringLiteral("many"));
    rs.open();
    // This has to come before any call that reads to the end, such as recordCount() or moveLast().
    EXPECT_FALSE(rs.allRead());
    EXPECT_TRUE(rs.holdsMoreThan(1));
    EXPECT_EQ(first(rs), QStringLiteral("R1"));
    // One row out and one in leave the table at 3000 rows, so the names matter: the walk must
    // still meet R2999, and the last row must still be R3000.
    db.exec(QStringLiteral("delete from many where FirstName = 'R2999'"));
    db.exec(QStringLiteral("insert into many select * from many limit 1"));
    way.reach(rs);
    EXPECT_TRUE(rs.allRead());
  }
}

// A file in the older rollback journal is switched to the write-ahead one
// once its table is seen; while another program reads it, it cannot be, and
// then the table is read in one go: a snapshot held across events in the
// older journal would shut writers out.
TEST(DataEnvironmentRecordset, AFileInTheRollbackJournalIsSwitchedOrElseReadInOneGo) {
  // Looks at the file's own header rather than asking through a connection. The file must already
  // hold its header, as at(18) needs at least 19 bytes.
  const auto journal = [](const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return int(f.read(20).at(18));  // 1 for the rollback journal, 2 for write-ahead
  };
  for (const bool otherReads : {false, true}) {
    SCOPED_TRACE(otherReads ? "another program reads" : "nobody else");
    TempDatabase db(QStringLiteral("course.sql"), QStringLiteral("course.mdb"), false);
    db.exec(QStringLiteral("pragma journal_mode = delete"));
    for (int i = 0; i < 300; ++i) addRow(db, QStringLiteral("R%1").arg(i));
    if (otherReads) {
      db.exec(QStringLiteral("begin"));
      // A plain begin takes no lock in SQLite until something is read; this query takes the shared
      // lock, which lasts until the commit and keeps the journal from being switched.
      db.rows(QStringLiteral("select count(*) from course"));
    }
    Connection connection(connectionTo(db.path()));
    Recordset rs(connection, QStringLiteral("Course"));
    rs.open();
    EXPECT_EQ(journal(db.path()), otherReads ? 1 : 2);
    // The two cases are opposites: switched, the set leaves rows for later; not switched, open()
    // has already read all 300.
    EXPECT_EQ(rs.allRead(), otherReads);
    EXPECT_EQ(rs.recordCount(), 300);
    if (otherReads) db.exec(QStringLiteral("commit"));
    // The record set is still open here, yet the write must go through in both cases.
    EXPECT_NO_THROW(addRow(db, QStringLiteral("Later")));
  }
}

TEST(DataEnvironmentRecordset, AFileWithoutTheTableKeepsItsJournal) {
  // This schema has no Course table, so open() throws after the file has been reached.
  TempDatabase db(QStringLiteral("loan.sql"), QStringLiteral("course.mdb"), false);
  db.exec(QStringLiteral("pragma journal_mode = delete"));
  Connection connection(connectionTo(db.path()));
  Recordset rs(connection, QStringLiteral("Course"));
  EXPECT_THROW(rs.open(), DataError);
  QFile f(db.path());
  f.open(QIODevice::ReadOnly);
  // Still 1: had the switch come before the look for the table, the failed open would have left a
  // changed file behind.
  EXPECT_EQ(int(f.read(20).at(18)), 1);
}
