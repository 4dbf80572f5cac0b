// The query dataset: results, live results written through to the file,
// parameters, statements without result set.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sql/support/SqlFixture.h"

namespace {

// Each test gets its own temporary folder and a freshly written table. The member `table` is only
// bound to the file here; a test opens it itself when it wants a second cursor or a read after the
// change.
class QueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests count on this file order: next() from the first record reaches B2, last() reaches
    // A3, and B2 is the one record without a memo.
    path = sqltest::makeTable(dir.path(), "EIGEN.DBF",
                              {{"CODE", 'C', 40, 0}, {"NAME", 'C', 20, 0}, {"WERT", 'N', 10, 4}, {"NOTIZ", 'M', 10, 0}},
                              {{"A1", "Anna", 1.0, "m1"}, {"B2", "Bert", 2.0, QVariant()}, {"A3", "Anton", 3.0, "m3"}});
    table.setDatabaseName(dir.path() + "/");
    table.setTableName("EIGEN.DBF");
  }
  QString quoted() const { return "\"" + path + "\""; }
  QTemporaryDir dir;
  QString path;
  db::Table table;
};

TEST_F(QueryTest, LiveQueryEditsAndAppendsAreSeenByATable) {
  db::Query q;
  q.setRequestLive(true);
  q.setSql({"SELECT *", "FROM " + quoted()});
  q.open();
  ASSERT_TRUE(q.isLive());
  ASSERT_TRUE(q.canModify());
  // Opened before the edits, so the checks below show that an already open cursor sees the query's
  // posts, not merely that a later open reads the file.
  table.open();

  q.first();
  q.next();  // B2
  q.edit();
  q.fieldByName("NAME").setAsString("Berta");
  q.fieldByName("NOTIZ").setAsString("neu\r\nzwei Zeilen");
  q.post();
  q.append();
  q.fieldByName("CODE").setAsString("C4");
  q.fieldByName("WERT").setAsFloat(4.5);
  q.post();
  EXPECT_EQ(q.recordCount(), 4);

  ASSERT_EQ(table.recordCount(), 4);
  table.first();
  table.next();
  EXPECT_EQ(table.fieldByName("NAME").asString(), "Berta");
  EXPECT_EQ(table.fieldByName("NOTIZ").asString(), "neu\r\nzwei Zeilen");
  table.last();
  EXPECT_EQ(table.fieldByName("CODE").asString(), "C4");
  EXPECT_EQ(table.fieldByName("WERT").asFloat(), 4.5);

  // And the other way: the table's post reaches the query.
  table.first();
  table.edit();
  table.fieldByName("NAME").setAsString("Anne");
  table.post();
  q.first();
  EXPECT_EQ(q.fieldByName("NAME").asString(), "Anne");

  // Deleting through the query removes the record from the file.
  q.first();
  // The cursor is on A1, so that record goes: 3 + 1 appended - 1 deleted leaves 3 for both
  // cursors.
  q.deleteRecord();
  EXPECT_EQ(q.recordCount(), 3);
  EXPECT_EQ(table.recordCount(), 3);
}

TEST_F(QueryTest, LiveQueryWithWhereHoldsTheMatchingRecords) {
  db::Query q;
  q.setRequestLive(true);
  q.setSql({"SELECT * FROM " + quoted() + " E", "WHERE E.CODE LIKE 'A%'"});
  q.open();
  ASSERT_TRUE(q.isLive());
  QStringList names;
  for (q.first(); !q.eof(); q.next()) names << q.fieldByName("NAME").asString();
  EXPECT_EQ(names, (QStringList{"Anna", "Anton"}));
  q.last();
  q.edit();
  q.fieldByName("WERT").setAsFloat(30);
  q.post();
  // Indexes count from 0: record 2 is A3, field 2 is WERT. A3 is the second row of the result but
  // the third record of the file, so a write by result position would have changed B2 instead.
  EXPECT_EQ(dbf::DbfFile::open(path)->value(2, 2), QVariant(30.0));
}

TEST_F(QueryTest, UserUpdateWithLikeIsSeenByAnOpenCursor) {
  table.open();
  table.last();  // A3
  db::Query cmd;
  cmd.setSql({"UPDATE " + quoted(), "SET NAME = 'geändert', WERT = WERT + 10", "WHERE CODE LIKE 'A%'"});
  // The result is the number of records changed, here A1 and A3. The table's cursor stays on A3
  // and reads 3 + 10 = 13 without being moved.
  EXPECT_EQ(cmd.execSql(), 2);
  EXPECT_FALSE(cmd.isActive());
  EXPECT_EQ(table.fieldByName("NAME").asString(), "geändert");
  EXPECT_EQ(table.fieldByName("WERT").asFloat(), 13.0);
  table.first();
  EXPECT_EQ(table.fieldByName("WERT").asFloat(), 11.0);
  table.next();
  EXPECT_EQ(table.fieldByName("NAME").asString(), "Bert");
}

TEST_F(QueryTest, ParameterValueMayHoldQuotes) {
  dbf::DbfFile::open(path)->append({"D'5\"x", "Quote"});
  db::Query q;
  q.setSql({"SELECT NAME", "FROM " + quoted() + " D", "WHERE D.CODE = :IDENT"});
  // The name is given in lower case although the statement says :IDENT; parameter names match
  // regardless of case.
  q.setParam("ident", "D'5\"x");
  q.open();
  ASSERT_EQ(q.recordCount(), 1);
  EXPECT_EQ(q.fieldByName("NAME").asString(), "Quote");
  q.close();
  // Pasted into the statement text, this would make the condition true for every record. Bound, it
  // is compared as one whole code and matches none.
  q.setParam("IDENT", "x' OR 'a'='a");
  q.open();
  EXPECT_EQ(q.recordCount(), 0);
}

TEST_F(QueryTest, OtherResultsAreReadOnlyCopies) {
  db::Query q;
  q.setRequestLive(true);
  // Grouped and computed rows have no single record to write back to, so the live request is not
  // met, yet open() succeeds. The first row is A1, hence 1.0 * 2 = 2.0 below.
  q.setSql({"SELECT CODE, WERT * 2 AS DOPPELT, COUNT(*) AS N FROM " + quoted() + " GROUP BY CODE ORDER BY CODE"});
  q.open();
  EXPECT_FALSE(q.isLive());
  EXPECT_FALSE(q.canModify());
  EXPECT_THROW(q.edit(), db::DatabaseError);
  EXPECT_EQ(q.fieldByName("DOPPELT").kind(), db::FieldKind::Number);
  EXPECT_EQ(q.fieldByName("DOPPELT").asFloat(), 2.0);
  EXPECT_EQ(q.fieldByName("CODE").kind(), db::FieldKind::Text);
}

TEST_F(QueryTest, JoinedCodeIsTheFirstTablesAndBlobsCome) {
  // Stored as B2, A1, so that only the ORDER BY can put B2 last. The explicit length 3 is needed
  // because the bytes begin with a zero, which would otherwise end the string.
  const QString d = sqltest::makeTable(dir.path(), "D.DBF", {{"CODE", 'C', 40, 0}, {"SUMMATRIX", 'B', 10, 0}},
                                       {{"B2", QByteArray("\x00\x1A\xFF", 3)}, {"A1", QByteArray("ab")}});
  db::Query q;
  q.setDatabaseName(dir.path());
  q.setSql({"SELECT *", "FROM \"D.DBF\" S, \"EIGEN.DBF\" E", "WHERE  (S.CODE = E.CODE)", "", " ORDER BY S.CODE"});
  q.open();
  // A3 has no partner in D.DBF and drops out of the join.
  ASSERT_EQ(q.recordCount(), 2);
  q.last();
  EXPECT_EQ(q.fieldByName("CODE").asString(), "B2");
  EXPECT_EQ(q.fieldByName("CODE_1").asString(), "B2");
  EXPECT_EQ(q.fieldByName("SUMMATRIX").kind(), db::FieldKind::Blob);
  EXPECT_EQ(q.fieldByName("SUMMATRIX").asBytes(), QByteArray("\x00\x1A\xFF", 3));
}

TEST_F(QueryTest, FailuresAreDatabaseErrorsNamingWhatFailed) {
  db::Query q;
  q.setSql({"SELECT * FROM \"" + dir.path() + "/FEHLT.DBF\""});
  try {
    q.open();
    ADD_FAILURE();
  } catch (const db::DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("FEHLT.DBF")) << e.message().toStdString();
  }
  // A failed open leaves the query inactive, and the same object then takes further statements.
  EXPECT_FALSE(q.isActive());
  q.setSql({"DROP TABLE \"" + dir.path() + "/FEHLT.DBF\""});
  EXPECT_THROW(q.execSql(), db::DatabaseError);
  q.setSql({"ALTER TABLE " + quoted(), "ADD NAME VARCHAR(5)"});
  EXPECT_THROW(q.execSql(), db::DatabaseError);
}

TEST_F(QueryTest, ChangingTheSqlClosesTheQuery) {
  db::Query q;
  q.setSql({"SELECT * FROM " + quoted()});
  q.open();
  ASSERT_TRUE(q.isActive());
  // The added line changes the statement, so the three-row result no longer belongs to it and a
  // new open() is needed.
  q.addSql("WHERE CODE = 'B2'");
  EXPECT_FALSE(q.isActive());
  q.open();
  EXPECT_EQ(q.recordCount(), 1);
}

TEST_F(QueryTest, StoredCommandRunsAsTyped) {
  db::Query q;
  // The semicolon separates two statements run in order. The DELETE removes 2.0 and 3.0, leaving
  // A1; the INSERT then reads the table it writes to, but adds just one row, A1x, as its own new
  // row is not selected again.
  q.setSql({"DELETE FROM " + quoted(), "WHERE WERT > 1;", "INSERT INTO " + quoted() + " (CODE, NAME)",
            "SELECT CODE || 'x', UPPER(NAME) FROM " + quoted()});
  q.execSql();
  table.open();
  QStringList codes;
  for (table.first(); !table.eof(); table.next()) codes << table.fieldByName("CODE").asString() + "/" + table.fieldByName("NAME").asString();
  EXPECT_EQ(codes, (QStringList{"A1/Anna", "A1x/ANNA"}));
}

}  // namespace
