// The selection statements as the selection dialog writes them, line by line,
// run over a data-set table and two own data tables.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/sql/Engine.h"
#include "platform/sql/Tokenizer.h"
#include "platform/sql/support/SqlFixture.h"

namespace {

using sqltest::SelectionTables;

int col(const sql::ResultSet& rs, const char* name) {
  for (int k = 0; k < rs.columns.size(); ++k)
    if (rs.columns[k].name == QLatin1String(name)) return k;
  return -1;
}

QStringList codes(const sql::ResultSet& rs) {
  QStringList out;
  const int c = col(rs, "CODE");
  for (const auto& row : rs.rows) out << row[c].toString();
  return out;
}

QString q(const QString& path) { return u'"' + path + u'"'; }

TEST(Selection, VariantsGiveTheRowsInOrder) {
  SelectionTables t;
  const QString d = q(t.d), e1 = q(t.e1), e2 = q(t.e2);
  struct Case {
    const char* what;
    QStringList lines;
    QStringList expected;
  } cases[] = {
      {"all, no own tables", {"SELECT *", "FROM " + d + " S", "", "", " ORDER BY S.CODE"},
       {"A1", "B2", "C3", "D4", "a0"}},
      {"one code, no own tables", {"SELECT *", "FROM " + d + " S", "WHERE ", " (S.CODE = \"C3\")", " ORDER BY S.CODE"},
       {"C3"}},
      {"one code with own table 1",
       {"SELECT *", "FROM " + d + " S, " + e1 + " E", "WHERE  (S.CODE = E.CODE)", " AND  (S.CODE = \"A1\")",
        " ORDER BY S.CODE"},
       {"A1"}},
      {"all with both own tables (inner joins)",
       {"SELECT *", "FROM " + d + " S, " + e1 + " E, " + e2 + " E2", "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)",
        "", " ORDER BY S.CODE"},
       {"A1", "B2", "a0"}},
      {"all with own table 2 only",
       {"SELECT *", "FROM " + d + " S, " + e2 + " E2", "WHERE  (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"},
       {"A1", "B2", "D4", "a0"}},
      {"one group, text variable of table 2",
       {"SELECT *", "FROM " + d + " S, " + e1 + " E, " + e2 + " E2", "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)",
        " AND  (E2.KLASSE = \"y\")", " ORDER BY S.CODE"},
       {"B2", "a0"}},
      {"one group, numeric variable unquoted",
       {"SELECT *", "FROM " + d + " S, " + e1 + " E", "WHERE  (S.CODE = E.CODE)", " AND  (E.GRUPPE = 1)",
        " ORDER BY S.CODE"},
       {"A1", "C3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const sql::ResultSet rs = sql::Engine::instance().select(c.lines.join(u'\n'), QString());
    EXPECT_EQ(codes(rs), c.expected);
  }
}

TEST(Selection, GroupsComeOrderedByTheGroupingVariable) {
  SelectionTables t;
  const QStringList lines{"SELECT *", "FROM " + q(t.d) + " S, " + q(t.e1) + " E", "WHERE  (S.CODE = E.CODE)",
                          "ORDER BY E.GRUPPE"};
  const sql::ResultSet rs = sql::Engine::instance().select(lines.join(u'\n'), QString());
  const int g = col(rs, "GRUPPE");
  ASSERT_GE(g, 0);
  QList<double> groups;
  QStringList byGroup[3];
  for (const auto& row : rs.rows) {
    groups << row[g].toDouble();
    byGroup[row[g].toInt()] << row[col(rs, "CODE")].toString();
  }
  EXPECT_EQ(groups, (QList<double>{1, 1, 2, 2}));
  std::sort(byGroup[1].begin(), byGroup[1].end());
  std::sort(byGroup[2].begin(), byGroup[2].end());
  EXPECT_EQ(byGroup[1], (QStringList{"A1", "C3"}));
  EXPECT_EQ(byGroup[2], (QStringList{"B2", "a0"}));
}

TEST(Selection, NumericVariableComparedWithQuotedCategoryFails) {
  // The selection retries such a comparison unquoted; it must not quietly
  // select nothing.
  SelectionTables t;
  const QStringList lines{"SELECT *", "FROM " + q(t.d) + " S, " + q(t.e1) + " E", "WHERE  (S.CODE = E.CODE)",
                          " AND  (E.GRUPPE = \"1\")", " ORDER BY S.CODE"};
  EXPECT_THROW(sql::Engine::instance().select(lines.join(u'\n'), QString()), sql::SqlError);
}

TEST(Selection, StarGivesEveryColumnAndNumbersRepeatedNames) {
  SelectionTables t;
  const QStringList lines{"SELECT *", "FROM " + q(t.d) + " S, " + q(t.e1) + " E, " + q(t.e2) + " E2",
                          "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"};
  const sql::ResultSet rs = sql::Engine::instance().select(lines.join(u'\n'), QString());
  QStringList names;
  for (const auto& c : rs.columns) names << c.name;
  EXPECT_EQ(names, (QStringList{"CODE", "PERSNREXP", "BEMERKUNG", "SUMMATRIX", "CODE_1", "GRUPPE", "NOTIZ", "KENN",
                                "KLASSE", "CODE_2"}));
  ASSERT_EQ(rs.rows.size(), 3);
  const auto& first = rs.rows[0];  // A1
  EXPECT_EQ(first[0].toString(), "A1");
  EXPECT_EQ(first[3].toByteArray(), SelectionTables::matrixOf(1));
  EXPECT_EQ(first[4].toString(), "A1");
  EXPECT_EQ(first[9].toString(), "k-a1");
  EXPECT_EQ(rs.columns[3].field.type, 'B');
  EXPECT_EQ(rs.columns[1].field.type, 'N');
  EXPECT_EQ(rs.columns[0].field.length, 40);
}

}  // namespace
