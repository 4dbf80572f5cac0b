// Tables over dBASE files: persistent fields, calculated fields, coherence of
// several cursors, table operations and BLOB streams.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "platform/db/BlobStream.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/db/support/TempFolder.h"

using db::FieldKind;
using db::Table;
using dbf::FieldDef;

namespace {

struct Decl {
  const char* name;
  FieldKind kind;
  int size;
};

struct OpenCase {
  const char* name;
  QList<FieldDef> file;
  std::vector<Decl> declared;
  const char* error;  // "" when the open succeeds
};

class PersistentFields : public ::testing::TestWithParam<OpenCase> {};

TEST_P(PersistentFields, CheckedAtOpen) {
  const OpenCase& c = GetParam();
  dbtest::TempFolder tmp;
  tmp.table("VIRDOZ.DBF", c.file);
  Table t;
  t.setDatabaseName(tmp.folder());
  t.setTableName("VIRDOZ.DBF");
  for (const Decl& d : c.declared) t.addField(d.name, d.kind, d.size);
  if (*c.error) {
    try {
      t.open();
      FAIL() << "opened";
    } catch (const db::DatabaseError& e) {
      EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
    }
    EXPECT_FALSE(t.isActive());
  } else {
    ASSERT_NO_THROW(t.open());
    EXPECT_EQ(t.fieldCount(), int(c.declared.size()));
    EXPECT_EQ(t.findField("EXTRA"), nullptr);  // undeclared columns are not fields
  }
}

const FieldDef kMaxx{"MAXX", 'N', 4, 0};
const FieldDef kAnker{"ANKER", 'M', 10, 0};
const FieldDef kEig{"EIGINTAKT", 'C', 5, 0};
const FieldDef kExtra{"EXTRA", 'C', 5, 0};

INSTANTIATE_TEST_SUITE_P(
    Table, PersistentFields,
    ::testing::Values(
        OpenCase{"all_present_extra_column_ignored", {kMaxx, kExtra, kAnker, kEig},
                 {{"MAXX", FieldKind::Number, 0}, {"anker", FieldKind::Memo, 0}, {"EIGINTAKT", FieldKind::Text, 5}},
                 ""},
        OpenCase{"missing_field_named", {kMaxx, kAnker},
                 {{"MAXX", FieldKind::Number, 0}, {"ANKER", FieldKind::Memo, 0}, {"EIGINTAKT", FieldKind::Text, 5}},
                 "Feld 'EIGINTAKT' nicht gefunden"},
        OpenCase{"kind_mismatch_named", {FieldDef{"MAXX", 'C', 4, 0}, kAnker},
                 {{"MAXX", FieldKind::Number, 0}},
                 "Feld 'MAXX': Typkonflikt (erwartet Zahl, gefunden Text)"},
        OpenCase{"blob_declared_on_memo_column", {kMaxx, FieldDef{"SUMMATRIX", 'M', 10, 0}},
                 {{"SUMMATRIX", FieldKind::Blob, 0}}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Table, CalculatedFieldShadowsAFileColumnAndIsNeverWritten) {
  dbtest::TempFolder tmp;
  tmp.table("VIRDOD.DBF", {{"CODE", 'C', 40, 0}, {"ALPHA", 'N', 10, 2}}, {{"a", 5.0}, {"b", 6.0}});
  Table t;
  t.setDatabaseName(tmp.folder());
  t.setTableName("virdod.dbf");  // found without regard to case
  db::Field* code = t.addField("CODE", FieldKind::Text, 40);
  db::Field* alpha = t.addField("ALPHA", FieldKind::Calculated);
  t.open();
  EXPECT_EQ(&t.fieldByName("alpha"), alpha);
  EXPECT_TRUE(alpha->isNull());
  alpha->setAsFloat(1.5);  // allowed in browse state: it lives in the record buffer
  EXPECT_EQ(t.state(), db::DataSet::State::Browse);
  EXPECT_DOUBLE_EQ(alpha->asFloat(), 1.5);
  t.edit();
  code->setAsString("neu");
  t.post();
  t.next();
  EXPECT_TRUE(alpha->isNull());  // a new record has no calculated value
  const auto file = dbf::DbfFile::open(tmp.path("VIRDOD.DBF"));
  EXPECT_EQ(file->value(0, 0).toString(), "neu");
  EXPECT_DOUBLE_EQ(file->value(0, 1).toDouble(), 5.0);
}

TEST(Table, TwoCursorsOnOneFileSeeEachOthersPosts) {
  dbtest::TempFolder tmp;
  tmp.table("T.DBF", {{"CODE", 'C', 10, 0}}, {{"a"}, {"b"}, {"c"}});
  Table one, two;
  for (Table* t : {&one, &two}) {
    t->setDatabaseName(tmp.folder());
    t->setTableName("T");
    t->open();
  }
  db::Field& c1 = one.fieldByName("CODE");
  db::Field& c2 = two.fieldByName("CODE");
  one.next();  // on "b"
  two.edit();
  c2.setAsString("A");
  two.post();
  two.append();
  c2.setAsString("d");
  two.post();
  EXPECT_EQ(one.recordCount(), 4);
  EXPECT_EQ(c1.asString(), "b");
  one.prior();
  EXPECT_EQ(c1.asString(), "A");
  one.next();
  // Deleting the first record through the other cursor keeps this one on "b".
  two.first();
  two.deleteRecord();
  EXPECT_EQ(c1.asString(), "b");
  EXPECT_EQ(one.recNo(), 1);
  one.last();
  EXPECT_EQ(c1.asString(), "d");
  // A record deleted under an edit is reported, not written elsewhere.
  one.edit();
  c1.setAsString("x");
  two.last();
  two.deleteRecord();
  EXPECT_EQ(one.recordCount(), 2);  // a read adopts the change...
  EXPECT_THROW(one.post(), db::DatabaseError);  // ...but the edit is not put on "b"
  EXPECT_EQ(dbf::DbfFile::open(tmp.path("T.DBF"))->value(1, 0).toString(), "b");
}

TEST(Table, AChangeSeenDuringAReadIsAnnouncedLater) {
  dbtest::TempFolder tmp;
  tmp.table("T.DBF", {{"CODE", 'C', 10, 0}}, {{"a"}});
  Table one, two;
  for (Table* t : {&one, &two}) {
    t->setTableName(tmp.path("T.DBF"));
    t->open();
  }
  db::DataSource src;
  src.setDataSet(&one);
  int resets = 0;
  QObject::connect(&src, &db::DataSource::dataSetChanged, [&] { ++resets; });
  two.append();
  two.fieldByName("CODE").setAsString("b");
  two.post();
  EXPECT_EQ(one.displayRowCount(), 2);  // a view's read: no signal under it
  EXPECT_EQ(resets, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(resets, 1);
}

TEST(Table, CreateEmptyDeleteAndDefinitions) {
  dbtest::TempFolder tmp;
  Table t;
  t.setDatabaseName(tmp.folder());
  t.setTableName("Temp$$");
  EXPECT_FALSE(t.exists());
  const QList<FieldDef> defs{{"CODE", 'C', 40, 0}, {"WERT", 'N', 10, 4}, {"TAG", 'D', 8, 0}};
  t.createTable(defs);
  EXPECT_TRUE(QFile::exists(tmp.path("Temp$$.DBF")));
  EXPECT_EQ(t.fieldDefs(), defs);
  EXPECT_EQ(t.indexDefCount(), 0);
  t.open();
  for (int i = 0; i < 3; ++i) {
    t.append();
    t.fieldByName("WERT").setAsInteger(i);
  }
  t.post();
  EXPECT_EQ(t.recordCount(), 3);
  EXPECT_THROW(t.setTableName("ANDERS"), db::DatabaseError);
  EXPECT_THROW(t.deleteTable(), db::DatabaseError);
  t.emptyTable();
  EXPECT_TRUE(t.isActive());
  EXPECT_EQ(t.recordCount(), 0);
  EXPECT_TRUE(t.eof());
  EXPECT_TRUE(t.fieldByName("WERT").isNull());
  t.close();
  t.deleteTable();
  EXPECT_FALSE(t.exists());
  EXPECT_THROW(t.open(), rt::Error);
}

TEST(Table, DeletedRecordsAreSkipped) {
  dbtest::TempFolder tmp;
  tmp.table("T.DBF", {{"CODE", 'C', 10, 0}}, {{"a"}, {"b"}, {"c"}});
  dbf::DbfFile::open(tmp.path("T.DBF"))->setDeleted(1, true);
  Table t;
  t.setTableName(tmp.path("T.DBF"));
  t.open();
  QStringList seen;
  for (t.first(); !t.eof(); t.next()) seen << t.fieldByName("CODE").asString();
  EXPECT_EQ(seen, QStringList({"a", "c"}));
}

TEST(Table, BlobAndMemoStreamsRoundTripByteExact) {
  dbtest::TempFolder tmp;
  tmp.table("D.DBF", {{"CODE", 'C', 40, 0}, {"SUMMATRIX", 'B', 10, 0}, {"ANKER", 'M', 10, 0}});
  QByteArray blob(6000, '\0');
  for (int i = 0; i < blob.size(); ++i) blob[i] = char(i % 3 == 0 ? 0x1A : i % 251);
  const QString memo = QStringLiteral("Größe\r\nKlang\r\n");
  {
    Table t;
    t.setTableName(tmp.path("D.DBF"));
    t.open();
    t.append();
    db::BlobStream out(t.fieldByName("SUMMATRIX"), QIODevice::WriteOnly);
    out.write(blob.left(1000));
    out.write(blob.mid(1000));
    out.commit();
    t.fieldByName("ANKER").setAsString(memo);
    t.post();
  }
  Table t;
  t.setTableName(tmp.path("D.DBF"));
  t.open();
  db::BlobStream in(t.fieldByName("SUMMATRIX"), QIODevice::ReadOnly);
  EXPECT_EQ(in.readAll(), blob);
  EXPECT_EQ(t.fieldByName("ANKER").asString(), memo);
  EXPECT_EQ(t.fieldByName("ANKER").asBytes(), rt::toAnsi(memo));
}

}  // namespace
