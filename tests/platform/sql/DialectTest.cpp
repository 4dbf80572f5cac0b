// Where a double-quoted token is a table, a column or a text, and how the
// statement reaches SQLite.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/sql/Dialect.h"
#include "platform/sql/Names.h"
#include "platform/sql/support/SqlFixture.h"

namespace {

class DialectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    a = sqltest::makeTable(dir.path(), "A.DBF", {{"CODE", 'C', 10, 0}, {"ALTER", 'N', 3, 0}}, {});
    b = sqltest::makeTable(dir.path(), "B.DBF", {{"CODE", 'C', 10, 0}}, {});
  }
  sql::Translation tr(const QString& text) {
    return sql::translate(sql::tokenize(text), dir.path(), [this](const QString& path) {
      sql::TableInfo info;
      info.sqlName = path == a ? "TA" : path == b ? "TB" : "T?";
      info.fields = dbf::DbfFile::open(path)->fields();
      return info;
    });
  }
  QTemporaryDir dir;
  QString a, b;
};

TEST_F(DialectTest, DoubleQuotedTokensByPlace) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"SELECT * FROM \"A.DBF\" S WHERE S.CODE = \"x\"", "SELECT * FROM TA \"S\" WHERE S . \"CODE\" = 'x'"},
      {"SELECT * FROM \"A.DBF\" S, \"B.DBF\" E WHERE (S.CODE = E.CODE)",
       "SELECT * FROM TA \"S\" , TB \"E\" WHERE ( S . \"CODE\" = E . \"CODE\" )"},
      {"SELECT S.\"CODE\" FROM A AS S", "SELECT S . \"CODE\" FROM TA AS \"S\""},
      {"SELECT CODE FROM A", "SELECT CODE FROM TA AS \"A\""},
      {"INSERT INTO \"B.DBF\" (CODE) VALUES (\"it's\")", "INSERT INTO TB ( CODE ) VALUES ( 'it''s' )"},
      {"UPDATE \"A.DBF\" SET ALTER = 1 WHERE CODE LIKE \"a%\"", "UPDATE TA SET \"ALTER\" = 1 WHERE CODE LIKE 'a%'"},
      {"DELETE FROM A WHERE CODE IN (SELECT CODE FROM \"B.DBF\")",
       "DELETE FROM TA AS \"A\" WHERE CODE IN ( SELECT CODE FROM TB )"},
      {"SELECT * FROM A JOIN B ON A.CODE = B.CODE", "SELECT * FROM TA AS \"A\" JOIN TB AS \"B\" ON A . \"CODE\" = B . \"CODE\""},
      {"SELECT * FROM A WHERE CODE = :ID -- Kommentar", "SELECT * FROM TA AS \"A\" WHERE CODE = :ID"},
      {"SELECT * FROM A ORDER BY ALTER", "SELECT * FROM TA AS \"A\" ORDER BY \"ALTER\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(tr(QString::fromUtf8(c.in)).sql.toStdString(), c.out);
  }
}

TEST_F(DialectTest, TablesAliasesAndParameters) {
  const sql::Translation t = tr("SELECT * FROM \"A.DBF\" S, B WHERE S.CODE = :Code AND B.CODE <> :code OR S.ALTER = :N");
  ASSERT_EQ(t.tables.size(), 2);
  EXPECT_EQ(t.tables[0].path, a);
  EXPECT_EQ(t.tables[0].alias, "S");
  EXPECT_EQ(t.tables[1].path, b);
  EXPECT_EQ(t.params, (QStringList{"Code", "N"}));
}

TEST_F(DialectTest, NumericFieldAgainstTextIsATypeConflict) {
  const char* conflicts[] = {"SELECT * FROM A S WHERE S.ALTER = \"3\"", "SELECT * FROM A S WHERE '3' <= S.ALTER",
                             "SELECT * FROM A WHERE ALTER <> 'x'"};
  for (const char* text : conflicts) {
    SCOPED_TRACE(text);
    EXPECT_THROW(tr(text), sql::SqlError);
  }
  EXPECT_NO_THROW(tr("SELECT * FROM A S WHERE S.ALTER = 3 AND S.CODE = \"3\""));
}

TEST(Names, FieldNamesAndTableNamesForSql) {
  for (const char* ok : {"CODE", "a", "SP1000", "X_1", "ABCDEFGHIJ", "Bär", "Größe", "Öl"}) EXPECT_TRUE(sql::isValidFieldName(ok)) << ok;
  for (const char* bad : {"", "1A", "_A", "A B", "ABCDEFGHIJK", "A\"B", "A×B", "€"}) EXPECT_FALSE(sql::isValidFieldName(bad)) << bad;
  EXPECT_EQ(sql::quoteTableName("/p/ERG.DBF"), "\"/p/ERG.DBF\"");
  EXPECT_THROW(sql::quoteTableName("/p/a\".DBF"), sql::SqlError);
  EXPECT_THROW(sql::quoteTableName("/p/a\nb.DBF"), sql::SqlError);
}

}  // namespace
