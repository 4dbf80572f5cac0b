// What SQL over dBASE files must answer: comparisons, NULLs, order, writes
// seen by the file, parameters, and the dialect's names.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

#include <utility>

#include "platform/sql/Engine.h"
#include "platform/sql/Tokenizer.h"
#include "platform/sql/support/SqlFixture.h"

namespace {

using sql::Engine;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path = sqltest::makeTable(dir.path(), "T.DBF",
                              {{"CODE", 'C', 10, 0}, {"WERT", 'N', 8, 2}, {"ALTER", 'N', 3, 0}, {"TEXT", 'M', 10, 0},
                               {"DATUM", 'D', 8, 0}},
                              {{"b", 1.5, 30.0, "Zeile 1\r\nZeile 2", QDate(2024, 5, 1)},
                               {"B", QVariant(), 40.0, "", QVariant()},
                               {"a b", 2.0, 25.0, "x", QDate(2023, 1, 2)},
                               {"\u00C4rger", 3.0, QVariant(), "y", QVariant()},
                               {"a", -1.0, 30.0, "z", QDate(2024, 1, 1)}});
  }
  QStringList column(const QString& sqlText, const sql::Params& p = {}) {
    const sql::ResultSet rs = Engine::instance().select(sqlText, dir.path(), p);
    QStringList out;
    for (const auto& row : rs.rows) out << (row[0].isNull() ? QStringLiteral("<null>") : row[0].toString());
    return out;
  }
  QTemporaryDir dir;
  QString path;
};

TEST_F(EngineTest, AnswersLikeTheOldEngine) {
  struct Case {
    const char* what;
    const char* sql;
    QStringList expected;
  } cases[] = {
      {"order by character code, no case folding", "SELECT CODE FROM \"T.DBF\" ORDER BY CODE",
       {"B", "a", "a b", "b", "\u00C4rger"}},
      {"trailing pad blanks ignored in =", "SELECT CODE FROM \"T.DBF\" T WHERE T.CODE = \"a   \"", {"a"}},
      {"single quotes are literals too", "SELECT CODE FROM T WHERE CODE = 'B'", {"B"}},
      {"empty numeric is NULL", "SELECT CODE FROM T WHERE WERT IS NULL", {"B"}},
      {"NULL not counted in sums", "SELECT SUM(WERT) FROM T", {"5.5"}},
      {"numeric comparison", "SELECT CODE FROM T WHERE WERT > 1.5 ORDER BY WERT", {"a b", "\u00C4rger"}},
      {"field named like a keyword", "SELECT ALTER FROM T WHERE ALTER = 40", {"40"}},
      {"keyword field after alias", "SELECT X.ALTER FROM T X WHERE X.CODE = 'a b'", {"25"}},
      {"double-quoted column after alias", "SELECT X.\"CODE\" FROM T X WHERE X.\"ALTER\" = 25", {"a b"}},
      {"memo text with its line break", "SELECT TEXT FROM T WHERE CODE = 'b'", {"Zeile 1\r\nZeile 2"}},
      {"date compared with ISO text", "SELECT CODE FROM T WHERE DATUM >= '2024-01-01' ORDER BY DATUM", {"a", "b"}},
      {"LIKE, OR and functions", "SELECT UPPER(CODE) FROM T WHERE CODE LIKE 'a%' OR ALTER = 40 ORDER BY 1",
       {"A", "A B", "B"}},
      {"another collation is not cut short by the column hash",
       "SELECT CODE FROM T WHERE CODE = 'B' COLLATE NOCASE ORDER BY CODE", {"B", "b"}},
      {"subquery", "SELECT CODE FROM T WHERE WERT = (SELECT MAX(WERT) FROM T)", {"\u00C4rger"}},
      {"bare name with an alias-free column reference", "SELECT T.CODE FROM T WHERE T.ALTER = 25", {"a b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(column(QString::fromUtf8(c.sql)), c.expected);
  }
}

TEST_F(EngineTest, DateAndMemoColumnsComeBackTyped) {
  const sql::ResultSet rs = Engine::instance().select("SELECT DATUM, TEXT, WERT FROM T WHERE CODE = 'b'", dir.path());
  ASSERT_EQ(rs.rows.size(), 1);
  EXPECT_EQ(rs.rows[0][0], QVariant(QDate(2024, 5, 1)));
  EXPECT_EQ(rs.columns[1].field.type, 'M');
  EXPECT_EQ(rs.rows[0][2], QVariant(1.5));
}

TEST_F(EngineTest, WritesGoToTheFileAndAreSeenByItsObject) {
  auto file = dbf::DbfFile::open(path);
  Engine& e = Engine::instance();
  EXPECT_EQ(e.execute("UPDATE T SET WERT = WERT * 2 WHERE CODE LIKE 'a%'", dir.path()), 2);
  EXPECT_EQ(file->value(2, 1), QVariant(4.0));
  EXPECT_EQ(file->value(4, 1), QVariant(-2.0));
  e.execute("INSERT INTO \"T.DBF\" (CODE, WERT, TEXT) VALUES ('neu', 7, 'Memo')", dir.path());
  ASSERT_EQ(file->recordCount(), 6);
  EXPECT_EQ(file->value(5, 0), QVariant("neu"));
  EXPECT_EQ(file->value(5, 3), QVariant("Memo"));
  EXPECT_EQ(e.execute("DELETE FROM T WHERE CODE = 'B'", dir.path()), 1);
  EXPECT_TRUE(file->isDeleted(1));
  EXPECT_EQ(column("SELECT COUNT(*) FROM T"), QStringList{"5"});
  // A value the field cannot hold is refused with the file's message.
  EXPECT_THROW(e.execute("UPDATE T SET WERT = 'kein' WHERE CODE = 'a'", dir.path()), sql::SqlError);
}

TEST_F(EngineTest, ParametersAreBoundByValue) {
  auto file = dbf::DbfFile::open(path);
  file->append({"O'Neil \"x\"", 9.0});
  const QString tricky = "O'Neil \"x\"";
  EXPECT_EQ(column("SELECT WERT FROM T D WHERE D.CODE = :ID", {{"id", tricky}}), QStringList{"9"});
  // The same value as text in the statement would have ended the literal.
  EXPECT_EQ(column("SELECT COUNT(*) FROM T WHERE CODE = :ID OR CODE = :id", {{"ID", "x' OR '1'='1"}}),
            QStringList{"0"});
  EXPECT_THROW(column("SELECT CODE FROM T WHERE CODE = :FEHLT"), sql::SqlError);
}

TEST_F(EngineTest, NamesThatAreNoTablesAreClearErrors) {
  Engine& e = Engine::instance();
  struct Case {
    const char* sql;
    const char* inMessage;
  } cases[] = {
      {"SELECT * FROM \"FEHLT.DBF\"", "existiert nicht"},
      {"SELECT * FROM \"EIGEN.DB\"", "existiert nicht"},
      {"SELECT * FROM \"LISTE.TXT\"", "Tabellentyp"},
      {"SELECT * FROM T WHERE CODE = 'offen", "Hochkomma"},
      {"SELECT * FROM T WHERE", "SQL-Fehler"},
      {"UPDATE T SET CODE = 1", "keine Ergebnismenge"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    try {
      e.select(c.sql, dir.path());
      ADD_FAILURE() << "no error";
    } catch (const sql::SqlError& err) {
      EXPECT_TRUE(err.message().contains(QLatin1String(c.inMessage))) << err.message().toStdString();
    }
  }
}

TEST_F(EngineTest, RelativePathsAndBackslashes) {
  QDir(dir.path()).mkpath("SUB");
  sqltest::makeTable(dir.path() + "/SUB", "U.DBF", {{"X", 'C', 4, 0}}, {{"u1"}});
  EXPECT_EQ(column("SELECT X FROM \"SUB\\U.DBF\""), QStringList{"u1"});
  EXPECT_EQ(column("SELECT X FROM \"" + dir.path() + "/SUB/u.dbf\""), QStringList{"u1"});
}

TEST_F(EngineTest, LiveSelectionGivesTheMatchingRecordsOnly) {
  Engine& e = Engine::instance();
  auto live = e.selectLive("SELECT * FROM \"T.DBF\" WHERE ALTER = 30", dir.path());
  ASSERT_TRUE(live.has_value());
  EXPECT_EQ(live->records, (QList<qint64>{0, 4}));
  EXPECT_EQ(live->file->identity(), dbf::DbfFile::open(path).get());
  struct Shape {
    const char* sql;
    bool live;
  } shapes[] = {
      {"SELECT * FROM T", true},
      {"SELECT * FROM T X WHERE X.CODE = 'a'", true},
      {"SELECT * FROM T ORDER BY CODE", false},
      {"SELECT CODE FROM T", false},
      {"SELECT * FROM T A, T B", false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.sql);
    EXPECT_EQ(e.selectLive(s.sql, dir.path()).has_value(), s.live);
  }
}

// Every date a table can hold and text in and out of ASCII come back from
// SQL as the file gives them, and dates compare with their ISO text.
TEST_F(EngineTest, DatesOfEveryYearAndTextsComeBackAsTheFileHoldsThem) {
  const QList<QDate> dates{QDate(1, 1, 1),    QDate(9, 2, 3),     QDate(99, 10, 11), QDate(999, 3, 4),
                           QDate(1000, 12, 31), QDate(2024, 2, 29), QDate(9999, 12, 31)};
  const QStringList texts{QStringLiteral("plain"), QStringLiteral("Gr\u00FC\u00DFe"), QStringLiteral("\u20AC 5"),
                          QStringLiteral(""), QStringLiteral("a\tb"), QStringLiteral("\u00FF\u00C0x"),
                          QStringLiteral("  innen  ")};
  QList<QList<QVariant>> rows;
  for (int i = 0; i < dates.size(); ++i) rows.append({QStringLiteral("K%1").arg(i), texts[i], dates[i]});
  rows.append({QStringLiteral("K7"), QStringLiteral("leer"), QVariant()});
  const QString p = sqltest::makeTable(dir.path(), "DT.DBF", {{"KEY", 'C', 4, 0}, {"TXT", 'C', 12, 0}, {"TAG", 'D', 8, 0}},
                                       rows);
  auto file = dbf::DbfFile::open(p);
  const sql::ResultSet rs = Engine::instance().select("SELECT KEY, TXT, TAG FROM DT ORDER BY KEY", dir.path());
  ASSERT_EQ(rs.rows.size(), 8);
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rs.rows[r][1], file->value(r, 1));
    EXPECT_EQ(rs.rows[r][2], file->value(r, 2));
    EXPECT_EQ(rs.rows[r][2].isNull(), r == 7);
  }
  EXPECT_EQ(column("SELECT KEY FROM DT WHERE TAG = '0999-03-04'"), QStringList{"K3"});
  EXPECT_EQ(column("SELECT KEY FROM DT WHERE TAG < '1000-01-01' ORDER BY TAG"), (QStringList{"K0", "K1", "K2", "K3"}));
  EXPECT_EQ(column("SELECT KEY FROM DT WHERE TXT = 'Gr\u00FC\u00DFe'"), QStringList{"K1"});
  EXPECT_EQ(column("SELECT KEY FROM DT WHERE TXT = '  innen'"), QStringList{"K6"});
}

// Numbers and dates as other writers store them (a decimal comma, a field
// of '*' that did not fit, NULs, zeros for an empty date) come from SQL as
// the table file reads them.
TEST_F(EngineTest, StoredFormsOfOtherWritersComeBackAsTheFileReadsThem) {
  const QList<QByteArray> numbers{"  1.50", "  1,50", "******", "      ", QByteArray(6, '\0'), " -0.25", "    12"};
  const QList<QByteArray> dates{"20240229", "00000000", "        ", "00010101", "99991231", QByteArray(8, '\0'),
                                "19991231"};
  QList<QList<QVariant>> rows;
  for (int i = 0; i < numbers.size(); ++i) rows.append({QStringLiteral("K%1").arg(i), 1.0, QDate(2000, 1, 1)});
  const QString p =
      sqltest::makeTable(dir.path(), "ROH.DBF", {{"KEY", 'C', 2, 0}, {"N", 'N', 6, 2}, {"TAG", 'D', 8, 0}}, rows);
  {
    QFile raw(p);
    ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
    const int header = 32 + 3 * 32 + 1, record = 1 + 2 + 6 + 8;
    for (int i = 0; i < numbers.size(); ++i) {
      raw.seek(header + i * record + 1 + 2);
      raw.write(numbers[i]);
      raw.write(dates[i]);
    }
  }
  auto file = dbf::DbfFile::open(p);
  const sql::ResultSet rs = Engine::instance().select("SELECT KEY, N, TAG FROM ROH ORDER BY KEY", dir.path());
  ASSERT_EQ(rs.rows.size(), numbers.size());
  for (int r = 0; r < numbers.size(); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(rs.rows[r][1], file->value(r, 1));
    EXPECT_EQ(rs.rows[r][2], file->value(r, 2));
  }
  EXPECT_EQ(rs.rows[1][1], QVariant(1.5));
  EXPECT_TRUE(rs.rows[2][1].isNull());
  EXPECT_TRUE(rs.rows[1][2].isNull());
}

// What a statement looked up is kept while it runs only: the next one reads
// what another process wrote in between, in the looked-up table and in the
// scanned one.
TEST_F(EngineTest, TheNextStatementSeesWhatAnotherProcessWrote) {
  QList<QList<QVariant>> left, right;
  for (int i = 0; i < 300; ++i) {
    left.append({QStringLiteral("C%1").arg(i), double(i)});
    right.append({QStringLiteral("C%1").arg(299 - i), double(1000 + i)});
  }
  const QString l = sqltest::makeTable(dir.path(), "L.DBF", {{"CODE", 'C', 6, 0}, {"A", 'N', 6, 0}}, left);
  const QString r = sqltest::makeTable(dir.path(), "R.DBF", {{"CODE", 'C', 6, 0}, {"B", 'N', 6, 0}}, right);
  const char* join = "SELECT L.CODE, L.A, R.B FROM L, R WHERE L.CODE = R.CODE ORDER BY L.A";
  auto sum = [&] {
    const sql::ResultSet rs = Engine::instance().select(join, dir.path());
    double a = 0, b = 0;
    for (const auto& row : rs.rows) a += row[1].toDouble(), b += row[2].toDouble();
    return std::pair<int, double>{int(rs.rows.size()), a + b};
  };
  const auto before = sum();
  ASSERT_EQ(before.first, 300);

  const pid_t child = fork();
  if (child == 0) {
    // This process's file objects are not the parent's.
    for (const QString& p : {l, r}) {
      auto f = dbf::DbfFile::open(p);
      for (int rec = 0; rec < 300; ++rec) f->setValue(rec, 1, f->value(rec, 1).toDouble() + 1);
    }
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  const auto after = sum();
  EXPECT_EQ(after.first, 300);
  EXPECT_EQ(after.second, before.second + 600);
}

TEST_F(EngineTest, ChangedStructureIsSeenByTheNextStatement) {
  Engine& e = Engine::instance();
  EXPECT_EQ(column("SELECT COUNT(*) FROM T"), QStringList{"5"});
  e.execute("ALTER TABLE T ADD NEU VARCHAR(5)", dir.path());
  e.execute("UPDATE T SET NEU = 'n' WHERE CODE = 'a'", dir.path());
  EXPECT_EQ(column("SELECT NEU FROM T WHERE CODE = 'a'"), QStringList{"n"});
  e.execute("DROP TABLE T", dir.path());
  EXPECT_THROW(column("SELECT * FROM T"), sql::SqlError);
  sqltest::makeTable(dir.path(), "T.DBF", {{"ANDERS", 'C', 3, 0}}, {{"neu"}});
  EXPECT_EQ(column("SELECT * FROM T"), QStringList{"neu"});
}

}  // namespace
