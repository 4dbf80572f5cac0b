// The dataset operations as the dialogs, the read-in and the evaluation run
// use them: scans, writers of result tables and imports, number fields read
// and written as text, limits, empty values, searches with a bookmark, memo
// exchange through streams, emptying a list table. Every check reads back
// through the file layer or a fresh cursor, not through the cursor that wrote.
#include <gtest/gtest.h>

#include <QDateTime>

#include "platform/db/BlobStream.h"
#include "platform/db/DataSource.h"
#include "platform/db/Table.h"
#include "platform/db/support/TempFolder.h"

using db::DataSet;
using db::Table;
using dbf::FieldDef;

namespace {

struct Folder {
  dbtest::TempFolder tmp;
  std::unique_ptr<Table> open(const QString& name, const QList<FieldDef>& fields,
                              const QList<QList<QVariant>>& rows = {}) {
    tmp.table(name, fields, rows);
    auto t = std::make_unique<Table>();
    t->setDatabaseName(tmp.folder());
    t->setTableName(name);
    t->open();
    return t;
  }
  QList<QList<QVariant>> stored(const QString& name) const {
    const auto f = dbf::DbfFile::open(tmp.path(name));
    QList<QList<QVariant>> out;
    for (int r = 0; r < f->recordCount(); ++r)
      if (!f->isDeleted(r)) out.append(f->record(r));
    return out;
  }
};

QList<QList<QVariant>> codes(const QStringList& list) {
  QList<QList<QVariant>> rows;
  for (const QString& c : list) rows.append({c});
  return rows;
}

// ------------------------------------------------------------------ scans

// for (first(); !eof(); next()) is how every loop of the run, the read-in
// and the swap walks a dataset; with the controls switched off (nested, as
// a routine called inside another does) the views hear nothing until the
// outer enableControls, and then once.
TEST(DataSetUses, ScanVisitsEveryRecordOnceWithControlsSwitchedOff) {
  const struct {
    QStringList rows;
    const char* visited;
  } cases[] = {{{}, ""}, {{"a"}, "a;"}, {{"a", "b", "c"}, "a;b;c;"}};
  for (const auto& c : cases) {
    Folder f;
    auto t = f.open("L.DBF", {{"CODE", 'C', 10, 0}}, codes(c.rows));
    t->last();  // the scan starts wherever the cursor stood
    int changes = 0, sets = 0;
    QObject::connect(t.get(), &DataSet::dataChange, [&] { ++changes; });
    QObject::connect(t.get(), &DataSet::dataSetChanged, [&] { ++sets; });
    t->disableControls();
    t->disableControls();
    QString seen;
    int guard = 0;
    for (t->first(); !t->eof() && guard < 10; t->next(), ++guard)
      seen += t->fieldByName("CODE").asString() + ';';
    EXPECT_EQ(seen, c.visited) << c.rows.size();
    t->enableControls();
    EXPECT_EQ(changes + sets, 0) << "inner enable must not notify";
    t->enableControls();
    EXPECT_LE(sets, 1) << c.rows.size();
    if (!c.rows.isEmpty()) {
      EXPECT_EQ(sets, 1);
    }
    // An empty table reports its end at once: "append the first configuration".
    EXPECT_TRUE(t->eof());
  }
}

// ------------------------------------------------------------------ writers

const QList<FieldDef> kResult = {{"CODE", 'C', 40, 0},   {"BEMERKUNG", 'C', 20, 0},
                                 {"ANKERNR", 'N', 5, 0}, {"ANKER", 'C', 10, 0},
                                 {"SP1", 'N', 13, 5},    {"SP2", 'N', 13, 5}};

// A result-table block as the matrix, cluster and Pi writers produce it: a
// data record is stored by the next append; a separator is appended, filled
// and posted; two records with no field set close the block.
TEST(DataSetUses, ResultTableBlockIsStoredRecordByRecord) {
  Folder f;
  auto t = f.open("PI.DBF", kResult);
  auto set = [&](const char* name, const QVariant& v) { t->fieldByName(name).setValue(v); };
  t->append();
  set("CODE", "17");
  set("BEMERKUNG", "Lauf");
  t->fieldByName("sp1").setAsInteger(1);  // field names without regard to case
  t->fieldByName("SP2").setAsFloat(3);
  t->append();  // stores the head record
  set("CODE", "17");
  t->fieldByName("ANKERNR").setAsInteger(2);
  set("ANKER", "Haus");
  t->fieldByName("SP1").setAsFloat(0.73512);
  t->append();  // stores the data record; this separator gets posted
  set("CODE", "17");
  set("BEMERKUNG", "Lauf");
  t->post();
  t->append();
  t->post();
  t->append();
  t->post();
  const QVariant n;
  const QList<QList<QVariant>> want = {
      {"17", "Lauf", n, "", 1.0, 3.0},
      {"17", "", 2.0, "Haus", 0.73512, n},
      {"17", "Lauf", n, "", n, n},
      {"", "", n, "", n, n},
      {"", "", n, "", n, n},
  };
  EXPECT_EQ(f.stored("PI.DBF"), want);

  // A column the table lacks ends the writer with the layer's error.
  t->append();
  EXPECT_THROW(t->fieldByName("SP3"), db::DatabaseError);
  t->cancel();
  // A result table that could not be created stays closed: every append
  // fails, and not with the error that "ignore post failures" swallows.
  t->close();
  try {
    t->append();
    ADD_FAILURE() << "append on a closed table";
  } catch (const db::NotEditingError&) {
    ADD_FAILURE() << "wrong error type";
  } catch (const db::DatabaseError&) {
  }
  EXPECT_EQ(f.stored("PI.DBF").size(), 5);
}

const QList<FieldDef> kDaten = {{"CODE", 'C', 40, 0},      {"FILEEXP", 'C', 12, 0},
                                {"PERSNREXP", 'N', 11, 0}, {"DATUMFLEXP", 'D', 8, 0},
                                {"DATUMEINL", 'D', 8, 0},  {"SUMMATRIX", 'B', 10, 0}};

// The imports: append, edit (already inserting), fill, then post and, when
// the data set failed, delete the record just posted; or discard the new
// record before it was ever stored.
TEST(DataSetUses, ImportStoresOrRemovesTheNewRecord) {
  Folder f;
  auto t = f.open("VIRDOD.DBF", kDaten, {{"alt", "A.VRD", 1.0, QVariant(), QVariant(), QVariant()}});
  const struct {
    const char* code;
    bool fails;
    bool postFirst;  // the read-in posts and deletes; the sum-values import cancels
  } cases[] = {{"17", false, true}, {"18", true, true}, {"VP07", true, false}, {"40000", false, false}};
  QStringList kept = {"alt"};
  for (const auto& c : cases) {
    t->append();
    t->edit();
    EXPECT_EQ(t->state(), DataSet::State::Insert) << c.code;
    t->fieldByName("CODE").setAsInteger(QString(c.code).toInt());
    if (!QString(c.code).toInt()) t->fieldByName("CODE").setAsString(c.code);
    t->fieldByName("FILEEXP").setAsString("PERS1.VRD");
    t->fieldByName("PERSNREXP").setAsInteger(40000);
    t->fieldByName("DATUMFLEXP").setValue(QDateTime(QDate(2024, 3, 5), QTime(13, 14)));
    t->fieldByName("DATUMEINL").setAsDate(QDate(2024, 3, 6));
    t->fieldByName("SUMMATRIX").setAsBytes(QByteArray("\x00\x1a\x81", 3));
    if (c.postFirst) {
      t->post();
      if (c.fails) t->deleteRecord();
    } else if (c.fails) {
      t->cancel();
    } else {
      t->post();
    }
    if (!c.fails) kept << c.code;
  }
  const auto rows = f.stored("VIRDOD.DBF");
  ASSERT_EQ(rows.size(), kept.size());
  for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i][0].toString(), kept[i]);
  EXPECT_EQ(rows[1][2].toDouble(), 40000.0);
  EXPECT_EQ(rows[1][3].toDate(), QDate(2024, 3, 5));
  EXPECT_EQ(rows[1][4].toDate(), QDate(2024, 3, 6));
  EXPECT_EQ(rows[1][5].toByteArray(), QByteArray("\x00\x1a\x81", 3));
}

// The read-in list: each row is stored by the start of the next, the last
// one by a post at the end, which fails as "not editing" when the scan
// found nothing; emptied while closed and while open.
TEST(DataSetUses, ReadInListIsFilledAndEmptied) {
  const QList<FieldDef> fields = {{"FNAME", 'C', 15, 0}, {"PERSONNR", 'N', 10, 0}, {"STATUS", 'C', 10, 0}};
  Folder f;
  auto t = f.open("Einles.dbf", fields);
  EXPECT_THROW(t->post(), db::NotEditingError);  // nothing found: the last post
  for (int key : {17, 16000, 3}) {
    t->append();
    t->fieldByName("FNAME").setAsString("PERS1.VRD");
    if (key != 16000) t->fieldByName("PERSONNR").setAsInteger(key);
    t->fieldByName("STATUS").setAsString("OK");
  }
  t->post();
  EXPECT_EQ(f.stored("Einles.dbf").size(), 3);
  // The import reads an empty PERSONNR as "no person number".
  t->first();
  t->next();
  EXPECT_TRUE(t->fieldByName("PERSONNR").isNull());
  EXPECT_EQ(t->fieldByName("PERSONNR").asInteger(), 0);
  t->close();
  t->emptyTable();
  t->open();
  EXPECT_TRUE(t->eof() && t->bof());
  EXPECT_EQ(t->recordCount(), 0);
  t->append();
  t->fieldByName("STATUS").setAsString("Error");
  t->post();
  t->emptyTable();  // open: stays open and is empty
  EXPECT_TRUE(t->isActive());
  EXPECT_EQ(t->recordCount(), 0);
  EXPECT_TRUE(f.stored("Einles.dbf").isEmpty());
}

// ------------------------------------------------------------------ numbers as text

// A number field's text is what a German program shows: decimal comma, no
// superfluous digits. It goes into labels, grids, edits and the group keys
// of the category table (equal numbers form one group, whatever the stored
// decimals); no SQL text is built from it.
TEST(DataSetUses, NumberFieldsReadAndWrittenAsText) {
  const struct {
    QVariant stored;  // as the file layer takes it
    const char* text;
  } reads[] = {{3.0, "3"},         {3.5, "3,5"},       {0.32, "0,32"},        {-4.0, "-4"},
               {40000.0, "40000"}, {2147483647.0, "2147483647"}, {-0.25, "-0,25"},
               {1234.5678, "1234,5678"}, {QVariant(), ""}};
  Folder f;
  QList<QList<QVariant>> rows;
  for (const auto& r : reads) rows.append({r.stored, QVariant()});
  auto t = f.open("E.DBF", {{"KAT", 'N', 20, 4}, {"TXT", 'C', 40, 0}}, rows);
  for (const auto& r : reads) {
    EXPECT_EQ(t->fieldByName("KAT").asString(), r.text) << r.stored.toDouble();
    t->next();
  }
  // Numbers stored into text fields (CODE of a person number, the alpha
  // codes of a new configuration): plain decimal digits.
  const struct {
    double value;
    const char* text;
  } writes[] = {{17, "17"}, {1, "1"}, {16000, "16000"}, {-5, "-5"}};
  t->first();
  for (const auto& w : writes) {
    t->edit();
    t->fieldByName("TXT").setAsInteger(int(w.value));
    t->post();
    EXPECT_EQ(f.stored("E.DBF")[0][1].toString(), w.text);
    t->edit();
    t->fieldByName("TXT").setAsFloat(w.value);
    t->post();
    EXPECT_EQ(f.stored("E.DBF")[0][1].toString(), w.text);
  }
  // Typed into a number field: comma or point; empty clears; else refused.
  const struct {
    const char* typed;
    QVariant value;
    bool refused;
  } typed[] = {{"0,3", 0.3, false}, {"0.3", 0.3, false}, {" 12 ", 12.0, false},
               {"", QVariant(), false}, {"abc", 0.0, true}, {"1,2,3", 0.0, true}};
  for (const auto& c : typed) {
    t->edit();
    if (c.refused) {
      EXPECT_THROW(t->fieldByName("KAT").setAsString(c.typed), db::DatabaseError) << c.typed;
      t->cancel();
      continue;
    }
    t->fieldByName("KAT").setAsString(c.typed);
    t->post();
    EXPECT_EQ(f.stored("E.DBF")[0][0], c.value) << c.typed;
  }
}

// The anchor and assignment counts: the largest accepted value is set on the
// field, the smallest stays 0; wherever the value comes from, outside is
// refused with a German message and the record keeps its value.
TEST(DataSetUses, LimitsOnNumberFieldsRefuseValuesOutside) {
  Folder f;
  auto t = f.open("Z.DBF", {{"MAXX", 'N', 5, 0}, {"MAXY", 'N', 5, 0}, {"FREI", 'N', 10, 0}},
                  {{3.0, 10.0, 0.0}});
  t->fieldByName("MAXX").setMaxValue(50);
  t->fieldByName("MAXY").setMaxValue(1000);
  const struct {
    const char* field;
    const char* text;
    bool accepted;
    double number;  // the same value set as a number
  } cases[] = {{"MAXX", "50", true, 50},       {"MAXX", "0", true, 0},       {"MAXX", "51", false, 51},
               {"MAXX", "-1", false, -1},      {"MAXX", "50,5", false, 50.5}, {"MAXY", "1000", true, 1000},
               {"MAXY", "1001", false, 1001},  {"FREI", "1000000", true, 1e6}, {"FREI", "-7", true, -7}};
  for (const auto& c : cases) {
    t->edit();
    db::Field& fld = t->fieldByName(c.field);
    const QVariant before = fld.value();
    if (c.accepted) {
      fld.setAsString(c.text);
      EXPECT_EQ(fld.asString(), c.text) << c.field << " " << c.text;
    } else {
      try {
        fld.setAsString(c.text);
        ADD_FAILURE() << c.field << " " << c.text << " accepted";
      } catch (const db::FieldRangeError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ist kein gültiger Wert"))) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(c.field)) << e.message().toStdString();
      }
      EXPECT_EQ(fld.value(), before);
      EXPECT_THROW(fld.setAsFloat(c.number), db::FieldRangeError) << c.text;
      if (c.number == int(c.number)) {
        EXPECT_THROW(fld.setAsInteger(int(c.number)), db::FieldRangeError);
      }
    }
    t->post();
  }
  EXPECT_EQ(f.stored("Z.DBF")[0], (QList<QVariant>{0.0, 1000.0, -7.0}));
}

// ------------------------------------------------------------------ empty values, flags

TEST(DataSetUses, EmptyValuesAndFlagTexts) {
  Folder f;
  auto t = f.open("K.DBF",
                  {{"NAME", 'C', 10, 0}, {"SUM", 'C', 1, 0}, {"CLUSTER", 'M', 10, 0}, {"ALPHA", 'N', 8, 3}},
                  {{"K1 ", "J", "a,b - c", 5.0}, {"", "j", QString(), QVariant()}});
  const struct {
    const char* name;
    bool nameNull;
    const char* flag;
    bool memoNull;
    bool alphaNull;
  } want[] = {{"K1", false, "J", false, false}, {"", true, "j", true, true}};
  for (const auto& w : want) {
    EXPECT_EQ(t->fieldByName("NAME").asString(), w.name);  // trailing blanks trimmed
    EXPECT_EQ(t->fieldByName("NAME").isNull(), w.nameNull);
    EXPECT_EQ(t->fieldByName("SUM").asString(), w.flag);  // exactly as stored: "j" is no "J"
    EXPECT_EQ(t->fieldByName("CLUSTER").isNull(), w.memoNull);
    EXPECT_EQ(t->fieldByName("ALPHA").isNull(), w.alphaNull);
    t->next();
  }
  // A name longer than the field keeps what fits.
  t->append();
  t->fieldByName("NAME").setAsString("Vergleich12");
  t->fieldByName("ALPHA").clear();
  t->post();
  EXPECT_EQ(f.stored("K.DBF")[2][0].toString(), "Vergleich1");
  EXPECT_TRUE(t->fieldByName("ALPHA").isNull());
}

// ------------------------------------------------------------------ searching

// The code search of the data dialog: remember the record, walk from the
// first, go back to the remembered one when nothing matched (exact text).
TEST(DataSetUses, SearchReturnsToTheRememberedRecord) {
  const struct {
    const char* wanted;
    const char* endsOn;
  } cases[] = {{"17", "17"}, {"a17", "B"}, {"B", "B"}, {"17 ", "B"}, {"A17", "A17"}};
  for (const auto& c : cases) {
    Folder f;
    auto t = f.open("D.DBF", {{"CODE", 'C', 40, 0}}, codes({"A17", "17", "B", "C"}));
    t->setRecNo(3);
    const DataSet::Bookmark mark = t->bookmark();
    ASSERT_TRUE(t->bookmarkValid(mark));
    t->disableControls();
    bool found = false;
    for (t->first(); !t->eof(); t->next())
      if (t->fieldByName("CODE").asString() == QString::fromUtf8(c.wanted)) {
        found = true;
        break;
      }
    if (!found) t->gotoBookmark(mark);
    t->enableControls();
    EXPECT_EQ(t->fieldByName("CODE").asString(), c.endsOn) << c.wanted;
  }
  // The remembered record deleted meanwhile: the layer says so.
  Folder f;
  auto t = f.open("D.DBF", {{"CODE", 'C', 40, 0}}, codes({"A", "B"}));
  t->last();
  const DataSet::Bookmark mark = t->bookmark();
  t->deleteRecord();
  EXPECT_FALSE(t->bookmarkValid(mark));
  EXPECT_THROW(t->gotoBookmark(mark), db::DatabaseError);
}

// ------------------------------------------------------------------ memos through streams

// The swap exchanges the two word memos through memory streams, and the
// comparison-cluster choice writes lines back into a memo the same way.
TEST(DataSetUses, MemosExchangedThroughStreams) {
  const QString anker = QStringLiteral("Haus\r\nBär\r\nWeg");
  const QString zuord = QStringLiteral("Öl\r\n\r\nz");
  Folder f;
  auto t = f.open("Z.DBF", {{"ANKER", 'M', 10, 0}, {"ZUORD", 'M', 10, 0}}, {{anker, zuord}});
  for (int round = 0; round < 2; ++round) {
    t->edit();
    db::BlobStream a(t->fieldByName("ANKER"), QIODevice::ReadOnly);
    db::BlobStream z(t->fieldByName("ZUORD"), QIODevice::ReadOnly);
    db::BlobStream toA(t->fieldByName("ANKER"), QIODevice::WriteOnly);
    db::BlobStream toZ(t->fieldByName("ZUORD"), QIODevice::WriteOnly);
    toA.write(z.readAll());
    toZ.write(a.readAll());
    toA.commit();
    toZ.commit();
    t->post();
    const auto row = f.stored("Z.DBF")[0];
    EXPECT_EQ(row[0].toString(), round == 0 ? zuord : anker);
    EXPECT_EQ(row[1].toString(), round == 0 ? anker : zuord);
  }
  // The bytes of a memo stream are Windows-1252.
  db::BlobStream read(t->fieldByName("ANKER"), QIODevice::ReadOnly);
  EXPECT_EQ(read.readAll(), QByteArray("Haus\r\nB\xe4r\r\nWeg"));
  // Writing a stream outside edit state fails as "not editing".
  db::BlobStream late(t->fieldByName("ANKER"), QIODevice::WriteOnly);
  late.write("x");
  EXPECT_THROW(late.commit(), db::NotEditingError);
}

}  // namespace
