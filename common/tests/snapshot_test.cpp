// The static snapshot: rows held as first read, and writes that go through only
// while the stored row still holds what was read.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "datacontrol.h"
#include "temp_database.h"
#include "temp_odbc.h"

using namespace deskset;
using deskset::testing::TempDatabase;

namespace {

// Runs every test twice over the same kind of file, once opened directly as SQLite and once
// through an ODBC source. `data` is the control under test, while `db` changes the file behind its
// back and reads what is really stored.
class SnapshotTest : public ::testing::TestWithParam<DatabaseLocation::Kind> {
 protected:
  void SetUp() override {
    const DatabaseLocation where = GetParam() == DatabaseLocation::OdbcSource
                                       ? DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(db.path()))
                                       : DatabaseLocation::sqliteFile(db.path());
    data.setDatabase(where);
    data.setStaticSnapshot(true);
    data.setRecordSource("Discovery");
    // Comes last so that the rows are read with the location, mode and source set above.
    data.refresh();
  }
  RecordSet& rs() { return data.recordset(); }
  // What another program writes while the set is open.
  void otherWriter(const QString& sql, const QVariantList& values = {}) { db.exec(sql, values); }
  QStringList storedNames() {
    QStringList out;
    for (const auto& r : db.rows("select Name from Discovery order by rowid")) out << r[0].toString();
    return out;
  }
  // Declared before `data`, so it is destroyed after it and the database outlives the control that
  // uses it.
  TempDatabase db{"discovery.sql", "discovery.db"};
  DataControl data;
};

}  // namespace

TEST_P(SnapshotTest, ShowsRowsAsFirstReadWhateverAnotherWriterDoes) {
  ASSERT_TRUE(rs().isStaticSnapshot());
  EXPECT_EQ(rs().field(0).toString(), "Alexander Fleming");
  const int count = rs().recordCount();
  otherWriter("update Discovery set Name = 'Changed' where rowid = 1");
  otherWriter("insert into Discovery values ('Late', 'Comer')");
  // Moving away and back gives a set that reads rows again the chance to show the other writer's
  // change.
  rs().moveLast();
  rs().moveFirst();
  EXPECT_EQ(rs().field(0).toString(), "Alexander Fleming");
  EXPECT_EQ(rs().recordCount(), count);
}

TEST_P(SnapshotTest, EditIsWrittenWhileTheRowIsAsRead) {
  rs().moveNext();
  rs().edit();
  rs().setField(1, QString("Radioactivity"));
  rs().update();
  EXPECT_EQ(db.rows("select Discovery from Discovery where rowid = 2")[0][0].toString(), "Radioactivity");
  EXPECT_EQ(rs().field(1).toString(), "Radioactivity");
  // A second edit of the same row goes on from what was written.
  rs().edit();
  rs().setField(0, QString("Maria Sklodowska-Curie"));
  // The comparison must use the values written by the first edit. Against those first read,
  // "Radioactivity" would look like another writer's change and the update would be refused.
  EXPECT_NO_THROW(rs().update());
  EXPECT_EQ(storedNames()[1], "Maria Sklodowska-Curie");
}

TEST_P(SnapshotTest, EditOfARowAnotherWriterChangedIsRefusedThenGoesOnFromTheStoredRow) {
  rs().moveNext();
  ASSERT_EQ(rs().field(1).toString(), "Polonium and radium");
  otherWriter("update Discovery set Discovery = 'Theirs' where rowid = 2");
  // Watches from before the edit until after the refused update; the single signal counted below
  // is the set taking over the stored row.
  QSignalSpy changed(&rs(), &RecordSet::rowValuesChanged);
  rs().edit();
  rs().setField(1, QString("Mine"));
  // Caught by hand rather than with EXPECT_THROW so that rowGone() can be checked on the
  // exception.
  try {
    rs().update();
    FAIL() << "an overtaken edit was written";
  } catch (const RowChangedError& e) {
    EXPECT_FALSE(e.rowGone());
  }
  EXPECT_EQ(db.rows("select Discovery from Discovery where rowid = 2")[0][0].toString(), "Theirs");
  // The set now holds the row as stored; writing again is a choice made knowing that.
  EXPECT_EQ(changed.count(), 1);
  // A refusal ends the edit and drops its values, which is why the second attempt starts again
  // with edit() and setField().
  EXPECT_FALSE(rs().editing());
  EXPECT_EQ(rs().field(1).toString(), "Theirs");
  rs().edit();
  rs().setField(1, QString("Mine"));
  EXPECT_NO_THROW(rs().update());
  EXPECT_EQ(db.rows("select Discovery from Discovery where rowid = 2")[0][0].toString(), "Mine");
}

TEST_P(SnapshotTest, EditOfARowAnotherWriterDeletedIsRefusedAndTheRowLeavesTheSet) {
  const int count = rs().recordCount();
  rs().moveNext();
  otherWriter("delete from Discovery where rowid = 2");
  // SQLite may hand a deleted rowid out again; the content tells them apart.
  otherWriter("insert into Discovery (rowid, Name, Discovery) values (2, 'Someone', 'Else')");
  // Rowid 2 ends up unused, so the update finds no row there and reports it as gone rather than
  // changed.
  otherWriter("delete from Discovery where rowid = 2");
  rs().edit();
  rs().setField(0, QString("Mine"));
  try {
    rs().update();
    FAIL() << "a deleted row was written";
  } catch (const RowChangedError& e) {
    EXPECT_TRUE(e.rowGone());
  }
  EXPECT_EQ(rs().recordCount(), count - 1);
  // No row is current once the refused one has left, yet the set keeps its place: moveNext goes to
  // the row that came after it, not back to the first.
  EXPECT_EQ(rs().currentRow(), -1);
  rs().moveNext();
  EXPECT_EQ(rs().field(0).toString(), "Isaac Newton");
  EXPECT_FALSE(storedNames().contains("Mine"));
}

TEST_P(SnapshotTest, RowidReusedByAnotherRowIsNotOverwritten) {
  rs().moveLast();
  // Taken while the row is still there, because both the delete and the insert that reuses the
  // number need it.
  const qint64 id = rs().currentRowId();
  otherWriter("delete from Discovery where rowid = ?", {id});
  otherWriter("insert into Discovery (rowid, Name, Discovery) values (?, 'New', 'Row')", {id});
  rs().edit();
  rs().setField(0, QString("Mine"));
  // An update that looked for the rowid alone would find the new row and overwrite it.
  EXPECT_THROW(rs().update(), RowChangedError);
  EXPECT_EQ(db.rows("select Name from Discovery where rowid = ?", {id})[0][0].toString(), "New");
}

TEST_P(SnapshotTest, DeleteKeepsARowAnotherWriterChangedAndTakesOneAlreadyGone) {
  const int count = rs().recordCount();
  rs().moveNext();
  otherWriter("update Discovery set Name = 'Changed' where rowid = 2");
  // A delete is guarded like an edit: the row no longer holds what was read, so it stays stored
  // and the set takes over its new values.
  EXPECT_THROW(rs().deleteCurrent(), RowChangedError);
  EXPECT_EQ(db.count("Discovery"), count);
  EXPECT_EQ(rs().field(0).toString(), "Changed");
  // Deleting the row as it is now stored goes through.
  rs().deleteCurrent();
  EXPECT_EQ(db.count("Discovery"), count - 1);

  // The delete left no current row, so this steps onto the row that followed it.
  rs().moveNext();
  otherWriter("delete from Discovery where rowid = ?", {rs().currentRowId()});
  // The row is already gone, which is what the caller wanted, so there is no error and the set
  // just drops it. With the earlier delete that makes two rows fewer.
  EXPECT_NO_THROW(rs().deleteCurrent());
  EXPECT_EQ(rs().recordCount(), count - 2);
}

TEST_P(SnapshotTest, NullsCompareAsTheSameRow) {
  // In SQL null = null is not true, so a plain comparison of the old values would find no match
  // and refuse this edit.
  otherWriter("insert into Discovery values (null, null)");
  // The snapshot does not pick up the new row by itself.
  data.refresh();
  rs().moveLast();
  rs().edit();
  rs().setField(0, QString("Named at last"));
  EXPECT_NO_THROW(rs().update());
  EXPECT_EQ(storedNames().last(), "Named at last");
}

INSTANTIATE_TEST_SUITE_P(SqliteAndOdbc, SnapshotTest,
                         ::testing::Values(DatabaseLocation::SqliteFile, DatabaseLocation::OdbcSource));

// Compares the row ids the set reports over ODBC, one by one, with those a direct query gives, for
// a whole table, a filtered one and an empty result.
TEST(OdbcRowIds, EveryRowInRowidOrderAcrossChunksAndGaps) {
  TempDatabase db("discovery.sql", "discovery.db", false);
  // One transaction around the inserts spares a commit for each of the 2600 rows.
  db.exec("begin");
  // Every third row, starting with the first, gets "b", so the filtered source has ids with
  // regular gaps.
  for (int i = 0; i < 2600; ++i) db.exec("insert into Discovery values (?, ?)", {QString("N%1").arg(i), i % 3 ? "a" : "b"});
  db.exec("commit");
  db.exec("delete from Discovery where rowid between 1000 and 1100");  // a gap across a chunk's end
  DataControl data;
  data.setDatabase(DatabaseLocation::odbc(deskset::testing::pointTestOdbcSource(db.path())));
  // `between` includes both ends, so rowids 1000 to 1100 are 101 rows and 2600 - 101 leaves 2499.
  ASSERT_EQ(db.count("Discovery"), 2499);
  const struct { QString source; QVariant value; } cases[] = {
      {"Discovery", {}},
      {"select * from Discovery where Discovery = ?", QString("b")},
      {"select * from Discovery where Discovery = ?", QString("none")},
  };
  for (const auto& c : cases) {
    data.setRecordSource(c.source, c.value);
    data.refresh();
    RecordSet& rs = data.recordset();
    const auto expected = db.rows(c.value.isValid() ? "select rowid from Discovery where Discovery = ? order by rowid"
                                                    : "select rowid from Discovery order by rowid",
                                  c.value.isValid() ? QVariantList{c.value} : QVariantList{});
    // Must stop the test on a mismatch, since the loop below indexes `expected` by the set's own
    // count.
    ASSERT_EQ(rs.recordCount(), expected.size()) << c.source.toStdString();
    for (int r = 0; r < rs.recordCount(); ++r) ASSERT_EQ(rs.rowIdAt(r), expected[r][0].toLongLong()) << r;
  }
}
