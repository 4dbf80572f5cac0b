// The statements the program's dialogs and the evaluation run send, written
// line by line as they build them, run through db::Query over small dBASE
// tables: the rows, columns and order they rely on, and editing where they
// edit the result.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/sql/Names.h"
#include "platform/sql/support/SqlFixture.h"

namespace {

QString quoted(const QString& path) { return u'"' + path + u'"'; }

QStringList column(db::Query& q, const char* name) {
  QStringList out;
  for (q.first(); !q.eof(); q.next()) out << q.fieldByName(name).asString();
  return out;
}

// The project's data-set table with every field it has in a project, and two
// own data tables: E1 keyed by CODE, E2 keyed by KENN. E1 lies in a folder
// whose name has a blank and an umlaut.
class ProgramStatements : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(dir.path()).mkpath("Eigene Daten ä"));
    d = sqltest::makeTable(dir.path(), "VERSD.DBF",
                           {{"CODE", 'C', 40, 0},
                            {"FILEEXP", 'C', 12, 0},
                            {"PERSNREXP", 'N', 10, 0},
                            {"NAMEEXP", 'C', 40, 0},
                            {"BEMERKUNG", 'C', 100, 0},
                            {"DATUMEXP", 'C', 20, 0},
                            {"DATUMFLEXP", 'D', 8, 0},
                            {"IDENTEXP", 'C', 40, 0},
                            {"DATUMEINL", 'D', 8, 0},
                            {"SUMMATRIX", 'B', 10, 0}},
                           {row("C3", "P3.VRD|3"), row("17", "P17.VRD|17"), row("a0", "O'Neil\"s.VRD|0"),
                            row("A1", "P1.VRD|1"), row("D4", "P4.VRD|4"), row("B2", "P2.VRD|2")});
    e1 = sqltest::makeTable(dir.filePath("Eigene Daten ä"), "EIGEN1.DBF",
                            {{"CODE", 'C', 40, 0}, {"GRUPPE", 'C', 10, 0}, {"ALPHA", 'N', 10, 4}, {"ALTER", 'N', 10, 4}},
                            {{"B2", "y", 5.0, 30.0},
                             {"A1", "x", 1.0, 20.0},
                             {"a0", "y", 10.0, 20.0},
                             {"C3", "x", 5.0, 40.0},
                             {"17", "z", 0.1, QVariant()}});
    e2 = sqltest::makeTable(dir.path(), "EIGEN2.DBF", {{"KENN", 'C', 40, 0}, {"KLASSE", 'C', 10, 0}, {"ORDER", 'N', 5, 0}},
                            {{"A1", "k1", 3.0}, {"D4", "k2", 1.0}, {"B2", "k1", 3.0}, {"a0", "k2", 1.0}});
  }
  static QList<QVariant> row(const char* code, const char* ident) {
    return {code, "F.VRD", 1.0, "Name", QString("Bem ") + code, "1.1.95", QDate(1995, 1, 1), ident, QDate(1996, 2, 3),
            QByteArray(code) + QByteArray("\x00\x1a\xff", 3)};
  }
  QTemporaryDir dir;
  QString d, e1, e2;
};

// The selection of data sets: the kinds "Alle", "Akt", "Gruppe" and "Gruppen"
// with none, one or both own data tables, exactly as the lines come out.
TEST_F(ProgramStatements, SelectionLinesGiveTheRowsInTheirOrder) {
  // The own data table's file name as the user's dialog stored it: another
  // letter case than on the disk.
  const QString e1Stored = QFileInfo(e1).path() + "/eigen1.dbf";
  const QString from = "FROM " + quoted(d) + " S";
  const QString f1 = ", " + quoted(e1Stored) + " E";
  const QString f2 = ", " + quoted(e2) + " E2";
  struct Case {
    const char* what;
    QStringList lines;
    QStringList codes;  // in order; empty with `fails`
    bool fails = false;
  } cases[] = {
      {"Alle, no own tables", {"SELECT *", from, "", "", " ORDER BY S.CODE"}, {"17", "A1", "B2", "C3", "D4", "a0"}},
      {"Akt 17, no own tables", {"SELECT *", from, "WHERE ", " (S.CODE = \"17\")", " ORDER BY S.CODE"}, {"17"}},
      {"Akt, own table 1",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (S.CODE = \"A1\")", " ORDER BY S.CODE"},
       {"A1"}},
      {"Akt, code not there", {"SELECT *", from, "WHERE ", " (S.CODE = \"X9\")", " ORDER BY S.CODE"}, {}},
      {"Alle, both own tables",
       {"SELECT *", from + f1 + f2, "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"},
       {"A1", "B2", "a0"}},
      {"Alle, own table 2 only", {"SELECT *", from + f2, "WHERE  (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"},
       {"A1", "B2", "D4", "a0"}},
      {"Gruppe, text variable of table 1 quoted",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (E.GRUPPE = \"x\")", " ORDER BY S.CODE"},
       {"A1", "C3"}},
      {"Gruppe, numeric variable ALTER quoted: the first attempt fails",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (E.ALTER = \"20\")", " ORDER BY S.CODE"},
       {},
       true},
      {"Gruppe, numeric variable ALTER unquoted",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (E.ALTER = 20)", " ORDER BY S.CODE"},
       {"A1", "a0"}},
      {"Gruppe, numeric variable of table 2 quoted fails",
       {"SELECT *", from + f1 + f2, "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", " AND  (E2.ORDER = \"3\")",
        " ORDER BY S.CODE"},
       {},
       true},
      {"Gruppe, numeric variable of table 2 unquoted",
       {"SELECT *", from + f1 + f2, "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", " AND  (E2.ORDER = 3)",
        " ORDER BY S.CODE"},
       {"A1", "B2"}},
      {"Gruppe without prefix",
       {"SELECT *", from + f2, "WHERE  (S.CODE = E2.KENN)", " AND  (KLASSE = \"k2\")", " ORDER BY S.CODE"},
       {"D4", "a0"}},
      {"Gruppe without prefix, variable named like a keyword",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (ALTER = 40)", " ORDER BY S.CODE"},
       {"C3"}},
      {"Gruppe with the prefix I.: no table has that alias",
       {"SELECT *", from + f1, "WHERE  (S.CODE = E.CODE)", " AND  (I.GRUPPE = \"x\")", " ORDER BY S.CODE"},
       {},
       true},
      {"Gruppe, no own table at all",
       {"SELECT *", from, "WHERE ", " (E.GRUPPE = \"x\")", " ORDER BY S.CODE"},
       {},
       true},
      {"Gruppen, no own table at all", {"SELECT *", from, "", "ORDER BY E.GRUPPE"}, {}, true},
      {"own table as a Paradox file",
       {"SELECT *", from + ", " + quoted(dir.filePath("EIGEN.DB")) + " E", "WHERE  (S.CODE = E.CODE)", "",
        " ORDER BY S.CODE"},
       {},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::Query q;
    q.setSql(c.lines);
    if (c.fails) {
      EXPECT_THROW(q.open(), db::DatabaseError);
      EXPECT_FALSE(q.isActive());
      continue;
    }
    q.open();
    EXPECT_FALSE(q.canModify());
    EXPECT_EQ(column(q, "CODE"), c.codes);
  }
}

// A code or category the user typed goes into the selection between double
// quotes; written with quoteValue it stays one value whatever it holds.
TEST_F(ProgramStatements, SelectionValuesStayValues) {
  const QString codes[] = {"A\"1", "\"", "B'2", "x\") OR (S.CODE <> \"", "C3 \"\" D4", "Größe ä"};
  for (const QString& code : codes) dbf::DbfFile::open(d)->append({code});
  for (const QString& code : codes) {
    SCOPED_TRACE(code.toStdString());
    db::Query q;
    q.setSql({"SELECT *", "FROM " + quoted(d) + " S", "WHERE ", " (S.CODE = " + sql::quoteValue(code) + ")",
              " ORDER BY S.CODE"});
    q.open();
    EXPECT_EQ(column(q, "CODE"), QStringList{code});
  }
}

// Text is ordered and compared by its code in the files' code page
// (Windows-1252), trailing blanks aside: the groups and the order of the data
// sets follow it.
TEST_F(ProgramStatements, TextOrderIsByTheFilesCharacterCodes) {
  // The order is that of the Windows-1252 bytes (worked out with Python's
  // cp1252 codec), not that of Unicode.
  const QStringList expected{"A", "A b", "Ab", "B", "Z", "a", "z", "€1", "‚x", "Œ", "Ä1", "ß", "ÿ"};
  const QString t = sqltest::makeTable(dir.path(), "ORDNUNG.DBF", {{"CODE", 'C', 10, 0}}, {});
  for (const char* c : {"B", "a", "Ä1", "€1", "‚x", "ÿ", "Ab", "A b", "Œ", "z", "Z", "ß", "A"})
    dbf::DbfFile::open(t)->append({QString::fromUtf8(c)});
  db::Query q;
  q.setSql({"SELECT * FROM " + quoted(t) + " T", "ORDER BY T.CODE"});
  q.open();
  EXPECT_EQ(column(q, "CODE"), expected);
  struct Case {
    const char* where;
    QStringList codes;
  } cases[] = {
      {"CODE > 'z'", {"€1", "‚x", "Œ", "Ä1", "ß", "ÿ"}},
      {"CODE < 'Ä'", {"A", "A b", "Ab", "B", "Z", "a", "z", "€1", "‚x", "Œ"}},
      {"CODE BETWEEN '€' AND 'Œ  '", {"€1", "‚x", "Œ"}},
      {"CODE = 'Ä1   '", {"Ä1"}},
      {"CODE >= 'ß '", {"ß", "ÿ"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    q.close();
    q.setSql({"SELECT * FROM " + quoted(t) + " T", QString("WHERE ") + QString::fromUtf8(c.where), "ORDER BY T.CODE"});
    q.open();
    EXPECT_EQ(column(q, "CODE"), c.codes);
  }
}

// What the data dialog and the evaluation run read from a selection: every
// field of every table, D's CODE under its own name, BLOB bytes unchanged,
// the individual alpha as a number; declared fields bind by name.
TEST_F(ProgramStatements, SelectionResultCarriesWhatTheRunReads) {
  db::Query q;
  db::Field* code = q.addField("CODE", db::FieldKind::Text, 40);
  db::Field* matrix = q.addField("SUMMATRIX", db::FieldKind::Blob);
  db::Field* alpha = q.addField("ALPHA", db::FieldKind::Number);
  q.setSql({"SELECT *", "FROM " + quoted(d) + " S, " + quoted(e1) + " E, " + quoted(e2) + " E2",
            "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"});
  q.open();
  QStringList seen;
  for (q.first(); !q.eof(); q.next())
    seen << code->asString() + "|" + QString::number(alpha->asFloat()) + "|" +
                QString::fromLatin1(matrix->asBytes().toHex());
  EXPECT_EQ(seen, (QStringList{"A1|1|4131001aff", "B2|5|4232001aff", "a0|10|6130001aff"}));
  q.close();
  q.setSql({"SELECT *", "FROM " + quoted(d) + " S", "", "", " ORDER BY S.CODE"});
  try {
    q.open();
    ADD_FAILURE() << "a selection without ALPHA opened";
  } catch (const db::DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("ALPHA")) << e.message().toStdString();
  }

  // Without declarations: all columns of D, then of E, then of E2; repeated
  // names numbered.
  db::Query all;
  all.setSql({"SELECT *", "FROM " + quoted(d) + " S, " + quoted(e1) + " E, " + quoted(e2) + " E2",
              "WHERE  (S.CODE = E.CODE) AND (S.CODE = E2.KENN)", "", " ORDER BY S.CODE"});
  all.open();
  QStringList names;
  for (const db::Field* f : all.fields()) names << f->name();
  EXPECT_EQ(names, (QStringList{"CODE", "FILEEXP", "PERSNREXP", "NAMEEXP", "BEMERKUNG", "DATUMEXP", "DATUMFLEXP",
                                "IDENTEXP", "DATUMEINL", "SUMMATRIX", "CODE_1", "GRUPPE", "ALPHA", "ALTER", "KENN",
                                "KLASSE", "ORDER"}));
  EXPECT_EQ(all.fieldByName("DATUMFLEXP").kind(), db::FieldKind::Date);
  EXPECT_EQ(all.fieldByName("DATUMFLEXP").asDate(), QDate(1995, 1, 1));
  EXPECT_EQ(all.fieldByName("PERSNREXP").kind(), db::FieldKind::Number);
  EXPECT_EQ(all.fieldByName("KLASSE").kind(), db::FieldKind::Text);
}

// "Gruppen": the grouping variable is the only order; each group value comes
// as one run of rows, which the group means and the category table rely on.
TEST_F(ProgramStatements, GroupsComeAsRunsOfTheGroupingVariable) {
  const QString from1 = "FROM " + quoted(d) + " S, " + quoted(e1) + " E";
  const QString from2 = "FROM " + quoted(d) + " S, " + quoted(e2) + " E2";
  struct Case {
    const char* what;
    QStringList lines;
    const char* variable;
    QStringList groups;  // the variable's text, row by row
  } cases[] = {
      {"text variable of table 1", {"SELECT *", from1, "WHERE  (S.CODE = E.CODE)", "ORDER BY E.GRUPPE"}, "GRUPPE",
       {"x", "x", "y", "y", "z"}},
      {"numeric variable named like a keyword", {"SELECT *", from1, "WHERE  (S.CODE = E.CODE)", "ORDER BY E.ALTER"},
       "ALTER", {"", "20", "20", "30", "40"}},
      {"the same without prefix", {"SELECT *", from1, "WHERE  (S.CODE = E.CODE)", "ORDER BY ALTER"}, "ALTER",
       {"", "20", "20", "30", "40"}},
      {"numeric variable of table 2", {"SELECT *", from2, "WHERE  (S.CODE = E2.KENN)", "ORDER BY E2.ORDER"}, "ORDER",
       {"1", "1", "3", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::Query q;
    q.setSql(c.lines);
    q.open();
    QStringList groups;
    for (q.first(); !q.eof(); q.next()) {
      const db::Field& f = q.fieldByName(c.variable);
      groups << (f.kind() == db::FieldKind::Number && !f.isNull() ? QString::number(f.asFloat()) : f.asString());
    }
    EXPECT_EQ(groups, c.groups);
  }
}

// The duplicate test of the import: the identifier goes in as a bound value,
// whatever characters it holds.
TEST_F(ProgramStatements, IdentifierLookupTakesTheValueAsItIs) {
  struct Case {
    QString ident;
    int rows;
  } cases[] = {
      {"P17.VRD|17", 1}, {"O'Neil\"s.VRD|0", 1}, {"P17.VRD|17  ", 1}, {"p17.vrd|17", 0},
      {"P17.VRD", 0},    {"x' OR '1'='1", 0},     {"", 0},
  };
  db::Query q;
  q.setSql({"SELECT D.IDENTEXP", "FROM " + quoted(d) + " D", "WHERE D.IDENTEXP = :IDENT"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ident.toStdString());
    q.close();
    q.setParam("IDENT", c.ident);
    q.open();
    EXPECT_EQ(q.recordCount(), c.rows);
    if (c.rows == 1) {
      EXPECT_EQ(q.fieldByName("IDENTEXP").asString(), c.ident.trimmed());
    }
  }
}

// Comparison clusters are looked up by name as a value; the first record in
// file order counts, and its memo comes whole.
TEST_F(ProgramStatements, ComparisonClusterLookupByName) {
  const QString c = sqltest::makeTable(dir.path(), "PROJC.DBF", {{"NAME", 'C', 10, 0}, {"CLUSTER", 'M', 10, 0}},
                                       {{"Zwei", "(A1 A2)\r\n(A3)"},
                                        {"O'Hara", "(A1)(A2 A3)"},
                                        {"Zwei", "(A1 A2 A3)"},
                                        {"zwei", "(A3 A2 A1)"}});
  struct Case {
    const char* name;
    QStringList clusters;
  } cases[] = {
      {"Zwei", {"(A1 A2)\r\n(A3)", "(A1 A2 A3)"}},
      {"Zwei ", {"(A1 A2)\r\n(A3)", "(A1 A2 A3)"}},
      {"O'Hara", {"(A1)(A2 A3)"}},
      {"ZWEI", {}},
      {"Drei", {}},
  };
  for (bool live : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (live ? " live" : ""));
      db::Query q;
      q.setRequestLive(live);
      q.setSql({"SELECT * FROM " + quoted(c), "WHERE NAME = :NAME"});
      q.setParam("NAME", QString::fromUtf8(k.name));
      q.open();
      EXPECT_EQ(column(q, "CLUSTER"), k.clusters);
      if (!k.clusters.isEmpty()) {
        EXPECT_EQ(q.fieldByName("CLUSTER").kind(), db::FieldKind::Memo);
      }
    }
  }
}

// The table routine's CREATE text for every result and temporary table, then
// its live SELECT * through which the writers append their records.
TEST_F(ProgramStatements, ResultTablesAreCreatedAndFilledThroughTheirQuery) {
  auto sp = [](int n, const char* type) {
    QStringList out;
    for (int k = 1; k <= n; ++k) out << "SP" + QString::number(k) + type;
    return out;
  };
  const QStringList head{"CODE VARCHAR(40)", "BEMERKUNG VARCHAR(20)"};
  QStringList many;  // a sum table of 1000 assignments
  for (int k = 1; k <= 1000; ++k) many << "W" + QString::number(k) + " DECIMAL (13,5)";
  struct Case {
    const char* file;
    QStringList definitions;
    QList<dbf::FieldDef> fields;  // the first ones and the last one
  } cases[] = {
      {"SUMMEN.DBF",
       head + QStringList{"ANKER VARCHAR(10)", "Haus DECIMAL (13,5)", "Haus_1 DECIMAL (13,5)", "Halt_10 DECIMAL (13,5)"},
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"ANKER", 'C', 10, 0}, {"HAUS", 'N', 13, 5},
        {"HAUS_1", 'N', 13, 5}, {"HALT_10", 'N', 13, 5}}},
      {"Z.DBF", head + QStringList{"ANKER VARCHAR(10)", "CLNR DECIMAL (5,1)", "CL DECIMAL (5,1)", "Tisch DECIMAL (13,5)"},
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"ANKER", 'C', 10, 0}, {"CLNR", 'N', 5, 1},
        {"CL", 'N', 5, 1}, {"TISCH", 'N', 13, 5}}},
      {"WAHR.DBF", head + QStringList{"ZUORD VARCHAR(10)"} + sp(4, " DECIMAL (13,5)"),
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"ZUORD", 'C', 10, 0}, {"SP1", 'N', 13, 5},
        {"SP4", 'N', 13, 5}}},
      {"PI.DBF", head + QStringList{"ANKERNR DECIMAL (5,0)", "ANKER VARCHAR(10)"} + sp(76, " DECIMAL (13,5)"),
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"ANKERNR", 'N', 5, 0}, {"ANKER", 'C', 10, 0},
        {"SP76", 'N', 13, 5}}},
      {"CLUSTER.DBF", head + sp(4, " VARCHAR(10)"),
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"SP1", 'C', 10, 0}, {"SP4", 'C', 10, 0}}},
      {"VGLVGL.DBF", head + QStringList{"BEZ VARCHAR(8)", "Order DECIMAL (13,5)", "K_1 DECIMAL (13,5)"},
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"BEZ", 'C', 8, 0}, {"ORDER", 'N', 13, 5},
        {"K_1", 'N', 13, 5}}},
      {"VGLJJ.DBF", head + QStringList{"NR DECIMAL (5,0)"} + sp(3, " DECIMAL (13,4)"),
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"NR", 'N', 5, 0}, {"SP1", 'N', 13, 4}, {"SP3", 'N', 13, 4}}},
      {"JJCL.DBF", head, {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}}},
      {"MittlTmp.dbf", {"CODE VARCHAR(40)", "SUMMATRIX BLOB"}, {{"CODE", 'C', 40, 0}, {"SUMMATRIX", 'B', 10, 0}}},
      {"KatTmp.dbf", {"CODE VARCHAR(40)", "KAT VARCHAR(40)"}, {{"CODE", 'C', 40, 0}, {"KAT", 'C', 40, 0}}},
      {"EIGENNEU.DBF", {"CODE VARCHAR(40)"}, {{"CODE", 'C', 40, 0}}},
      {"BREIT.DBF", head + QStringList{"ANKER VARCHAR(10)"} + many,
       {{"CODE", 'C', 40, 0}, {"BEMERKUNG", 'C', 20, 0}, {"ANKER", 'C', 10, 0}, {"W1", 'N', 13, 5},
        {"W1000", 'N', 13, 5}}},
  };
  const QString folder = dir.filePath("AUSWERT") + "/";
  ASSERT_TRUE(QDir().mkpath(folder));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString name = folder + c.file;
    db::Query q;
    q.setSql({"DROP TABLE " + quoted(name)});
    EXPECT_THROW(q.execSql(), db::DatabaseError);  // nothing there yet
    QStringList lines{"CREATE TABLE " + quoted(name), "("};
    for (int i = 0; i < c.definitions.size(); ++i)
      lines << c.definitions[i] + (i + 1 < c.definitions.size() ? "," : "");
    lines << ")";
    q.setSql(lines);
    q.execSql();
    q.setSql({"SELECT * FROM " + quoted(name)});
    q.setRequestLive(true);
    q.open();
    ASSERT_TRUE(q.isLive());
    ASSERT_TRUE(q.canModify());
    EXPECT_EQ(q.recordCount(), 0);
    const QList<dbf::FieldDef> got = q.rowSource()->fields();
    ASSERT_EQ(got.size(), c.definitions.size());
    for (int k = 0; k + 1 < c.fields.size(); ++k) EXPECT_EQ(got[k], c.fields[k]);
    EXPECT_EQ(got.last(), c.fields.last());

    // A block: two records, then an empty one; the next block follows.
    const dbf::FieldDef& last = c.fields.last();
    for (int block = 0; block < 2; ++block) {
      for (int r = 0; r < 2; ++r) {
        q.append();
        q.fieldByName("CODE").setAsString(QString("Code %1").arg(block));
        if (last.type == 'N') q.fieldByName(last.name.toLower()).setAsFloat(r + 0.123456789);
        if (last.type == 'C' && last.name != "CODE") q.fieldByName(last.name).setAsString("A1");
        if (last.type == 'B') q.fieldByName(last.name).setAsBytes(QByteArray("\x00\x1a", 2));
      }
      q.append();
      q.post();
    }
    EXPECT_EQ(q.recordCount(), 6);
    q.close();

    db::Table t;
    t.setDatabaseName(folder);
    t.setTableName(c.file);
    t.open();
    ASSERT_EQ(t.recordCount(), 6);
    t.setRecNo(2);
    EXPECT_EQ(t.fieldByName("CODE").asString(), "Code 0");
    if (last.type == 'N') {
      EXPECT_DOUBLE_EQ(t.fieldByName(last.name).asFloat(), last.decimals == 5 ? 1.12346 : last.decimals == 4 ? 1.1235 : 1.1);
    }
    t.setRecNo(3);
    for (const db::Field* f : t.fields()) EXPECT_TRUE(f->isNull()) << f->name().toStdString();
    t.setRecNo(4);
    EXPECT_EQ(t.fieldByName("CODE").asString(), "Code 1");
    t.close();

    // The next run drops and creates it anew.
    q.setSql({"DROP TABLE " + quoted(name)});
    q.execSql();
    EXPECT_FALSE(QFile::exists(name));
  }
}

// The data dialog: the data sets and an own data table as live queries, a
// variable added and removed with the two lines it builds.
TEST_F(ProgramStatements, DataDialogEditsAndAltersOwnTables) {
  db::Query exp;
  exp.setRequestLive(true);
  exp.setSql({"SELECT *", "FROM " + quoted(d)});
  exp.open();
  ASSERT_TRUE(exp.isLive());
  exp.setRecNo(2);  // 17
  exp.edit();
  exp.fieldByName("BEMERKUNG").setAsString("geändert");
  exp.post();
  exp.setRecNo(1);
  exp.deleteRecord();
  db::Table td;
  td.setDatabaseName(QFileInfo(d).path() + "/");
  td.setTableName("VERSD.DBF");
  td.open();
  EXPECT_EQ(td.recordCount(), 5);
  EXPECT_EQ(td.fieldByName("CODE").asString(), "17");
  EXPECT_EQ(td.fieldByName("BEMERKUNG").asString(), "geändert");

  db::Query own;
  own.setRequestLive(true);
  own.setSql({"SELECT *", "FROM " + quoted(e1)});
  own.open();
  own.append();
  own.fieldByName("CODE").setAsString("E5");
  own.fieldByName("ALTER").setAsFloat(50);
  own.post();
  own.close();

  struct Case {
    QString second;  // the second line, after ALTER TABLE "file"
    QStringList fields;
    bool fails = false;
  } cases[] = {
      {"ADD NAME VARCHAR(20)", {"CODE", "GRUPPE", "ALPHA", "ALTER", "NAME"}},
      {"ADD Gewicht DECIMAL(10,4)", {"CODE", "GRUPPE", "ALPHA", "ALTER", "NAME", "GEWICHT"}},
      {"ADD NAME VARCHAR(5)", {}, true},
      {"ADD Größe DECIMAL(10,4)", {"CODE", "GRUPPE", "ALPHA", "ALTER", "NAME", "GEWICHT", "GRÖßE"}},
      {"DROP größe", {"CODE", "GRUPPE", "ALPHA", "ALTER", "NAME", "GEWICHT"}},
      {"ADD zwei Worte DECIMAL(10,4)", {}, true},
      {"ADD TEXT VARCHAR()", {}, true},
      {"ADD TEXT VARCHAR(x)", {}, true},
      {"DROP NAME", {"CODE", "GRUPPE", "ALPHA", "ALTER", "GEWICHT"}},
      {"DROP ALTER", {"CODE", "GRUPPE", "ALPHA", "GEWICHT"}},
      {"DROP FEHLT", {}, true},
      {"ADD ALTER DECIMAL(10,4)", {"CODE", "GRUPPE", "ALPHA", "GEWICHT", "ALTER"}},
  };
  QStringList before;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second.toStdString());
    db::Query q;
    q.setSql({"ALTER TABLE " + quoted(e1), c.second});
    if (c.fails) {
      EXPECT_THROW(q.execSql(), db::DatabaseError);
    } else {
      q.execSql();
    }
    own.open();  // the dialog reloads its query afterwards
    QStringList names;
    for (const db::Field* f : own.fields()) names << f->name();
    EXPECT_EQ(names, c.fails ? before : c.fields);
    before = names;
    EXPECT_EQ(column(own, "CODE"), (QStringList{"B2", "A1", "a0", "C3", "17", "E5"}));
    own.close();
  }
}

// Stored commands run as the user typed them, over the project's tables.
TEST_F(ProgramStatements, StoredCommandsRunAsTyped) {
  db::Table t1;
  t1.setDatabaseName(QFileInfo(e1).path() + "/");
  t1.setTableName("EIGEN1.DBF");
  t1.open();
  t1.last();  // 17
  struct Case {
    const char* what;
    QStringList lines;
    QStringList after;  // CODE/GRUPPE of E1 in file order
  } cases[] = {
      {"update with LIKE and OR",
       {"UPDATE " + quoted(e1), "SET GRUPPE = 'neu'", "WHERE CODE LIKE '1%' OR CODE = \"A1\""},
       {"B2/y", "A1/neu", "a0/y", "C3/x", "17/neu"}},
      {"insert with double-quoted values", {"INSERT INTO " + quoted(e1) + " (CODE, GRUPPE)", "VALUES (\"Z9\", \"q\")"},
       {"B2/y", "A1/neu", "a0/y", "C3/x", "17/neu", "Z9/q"}},
      {"delete with a subquery over the data sets",
       {"DELETE FROM " + quoted(e1), "WHERE CODE NOT IN (SELECT S.CODE FROM " + quoted(d) + " S)"},
       {"B2/y", "A1/neu", "a0/y", "C3/x", "17/neu"}},
      {"two statements and a function",
       {"UPDATE " + quoted(e1) + " SET GRUPPE = UPPER(GRUPPE) WHERE ALPHA >= 5;",
        "UPDATE " + quoted(e1) + " E SET ALTER = ALTER * 2 WHERE E.CODE = 'C3'"},
       {"B2/Y", "A1/neu", "a0/Y", "C3/X", "17/neu"}},
      {"delete through an alias", {"DELETE FROM " + quoted(e1) + " E", "WHERE E.GRUPPE = 'neu' AND E.CODE = \"A1\""},
       {"B2/Y", "a0/Y", "C3/X", "17/neu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db::Query q;
    q.setSql(c.lines);
    q.execSql();
    QStringList rows;
    for (t1.first(); !t1.eof(); t1.next())
      rows << t1.fieldByName("CODE").asString() + "/" + t1.fieldByName("GRUPPE").asString();
    EXPECT_EQ(rows, c.after);
  }
  t1.setRecNo(3);
  EXPECT_EQ(t1.fieldByName("CODE").asString(), "C3");
  EXPECT_EQ(t1.fieldByName("ALTER").asFloat(), 80.0);

  // A command that fails is a database error naming what failed.
  db::Query bad;
  bad.setSql({"UPDATE " + quoted(e1), "SET FEHLT = 1"});
  try {
    bad.execSql();
    ADD_FAILURE();
  } catch (const db::DatabaseError& e) {
    EXPECT_TRUE(e.message().contains("FEHLT")) << e.message().toStdString();
  }
}

}  // namespace
