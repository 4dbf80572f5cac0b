// Writing through DbfFile: every field kind, large BLOBs, wide tables, the
// limits, write-through and the shared open-file object.
#include <QDate>
#include <QFile>
#include <QFileInfo>

#include "platform/dbf/DbfFile.h"
#include "platform/dbf/support/DbfTestSupport.h"

using dbf::DbfError;
using dbf::DbfFile;
using dbf::FieldDef;
using dbftest::readBytes;

namespace {

class DbfWrite : public dbftest::TempDirTest {};

quint32 diskCount(const QString& path) {
  const QByteArray h = readBytes(path).left(8);
  return quint32(uchar(h[4])) | quint32(uchar(h[5])) << 8 | quint32(uchar(h[6])) << 16 |
         quint32(uchar(h[7])) << 24;
}

QByteArray binary(int n) {
  QByteArray b(n, '\0');
  for (int i = 0; i < n; ++i) b[i] = char((i * 7 + i / 256) % 256);
  b[0] = '\0';
  b[1] = '\x1A';
  b[n - 1] = '\x1A';
  return b;
}

TEST_F(DbfWrite, EveryFieldKindRoundTrips) {
  struct Case {
    FieldDef def;
    QVariant written;
    QVariant read;
  };
  const QString longText = QString(3000, QLatin1Char('x')) + QStringLiteral("\r\nÄÖÜ äöü ß €");
  const QList<Case> cases{
      {{"C1", 'C', 10}, QStringLiteral("Grüße €"), QStringLiteral("Grüße €")},
      {{"C2", 'C', 5}, QStringLiteral("abcdefgh"), QStringLiteral("abcde")},
      {{"C3", 'C', 10}, QStringLiteral("  a  "), QStringLiteral("  a")},
      {{"C4", 'C', 10}, QVariant(), QString()},
      {{"C5", 'C', 254}, QString(254, QLatin1Char('z')), QString(254, QLatin1Char('z'))},
      {{"N1", 'N', 10, 2}, 3.14159, 3.14},
      {{"N2", 'N', 10, 2}, -0.5, -0.5},
      {{"N3", 'N', 10, 0}, 42, 42.0},
      {{"N4", 'N', 10, 2}, QStringLiteral(" 1,25 "), 1.25},
      {{"N5", 'N', 10, 2}, QVariant(), QVariant()},
      {{"N6", 'N', 20, 10}, 1.7e8, 1.7e8},
      {{"F1", 'F', 12, 3}, 1e6, 1e6},
      {{"D1", 'D'}, QDate(2024, 2, 29), QDate(2024, 2, 29)},
      {{"D2", 'D'}, QStringLiteral("20240101"), QDate(2024, 1, 1)},
      {{"D3", 'D'}, QVariant(), QVariant()},
      {{"L1", 'L'}, true, true},
      {{"L2", 'L'}, false, false},
      {{"L3", 'L'}, QStringLiteral("J"), true},
      {{"L4", 'L'}, QVariant(), QVariant()},
      {{"M1", 'M'}, QStringLiteral("Zeile 1\r\nZeile 2"), QStringLiteral("Zeile 1\r\nZeile 2")},
      {{"M2", 'M'}, longText, longText},
      {{"M3", 'M'}, QString(), QVariant()},
      {{"B1", 'B'}, binary(1500), binary(1500)},
      {{"B2", 'B'}, QByteArray(), QVariant()},
      {{"G1", 'G'}, QByteArray("\x01\x00\x1a\xff", 4), QByteArray("\x01\x00\x1a\xff", 4)},
  };
  QList<FieldDef> defs;
  QList<QVariant> values;
  for (const Case& c : cases) {
    defs << c.def;
    values << c.written;
  }
  const QString path = at("ALLE.DBF");
  auto check = [&](const DbfFile& t, int rec) {
    const QList<QVariant> got = t.record(rec);
    for (int i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].def.name.toStdString());
      EXPECT_EQ(got[i].isNull(), cases[i].read.isNull());
      EXPECT_EQ(got[i], cases[i].read);
    }
  };
  {
    auto t = DbfFile::create(path, defs);
    EXPECT_EQ(t->version(), 0x8B);
    EXPECT_EQ(t->append(values), 0);
    EXPECT_EQ(t->append({}), 1);  // an empty record
    t->update(1, values);
    check(*t, 0);
    check(*t, 1);
  }
  auto t = DbfFile::open(path);
  check(*t, 0);
  check(*t, 1);
  EXPECT_EQ(readBytes(path).at(29), 0x03);  // code page byte: Windows 1252
  // Without memo fields the table is a plain dBASE III file without .DBT.
  auto plain = DbfFile::create(at("PLAIN"), {{"A", 'C', 3}});
  EXPECT_EQ(readBytes(at("PLAIN.DBF")).at(0), 0x03);
  EXPECT_FALSE(QFile::exists(at("PLAIN.DBT")) || QFile::exists(at("PLAIN.dbt")));
}

TEST_F(DbfWrite, LargeBlobIsStoredByteExact) {
  const QByteArray blob = binary(300000);
  ASSERT_TRUE(blob.contains('\0') && blob.contains('\x1A'));
  const QString path = at("BLOB.DBF");
  {
    auto t = DbfFile::create(path, {{"NR", 'N', 5, 0}, {"DATEN", 'B'}});
    t->append({1, blob});
    t->append({2, QByteArray("kurz")});
    EXPECT_EQ(t->value(0, 1).toByteArray(), blob);
  }
  auto t = DbfFile::open(path);
  EXPECT_EQ(t->value(0, 1).toByteArray(), blob);
  EXPECT_EQ(t->value(1, 1).toByteArray(), QByteArray("kurz"));
  // dBASE IV block: FF FF 08 00, then the length counting those 8 bytes.
  const QByteArray dbt = readBytes(at("BLOB.dbt"));
  ASSERT_GE(dbt.size(), 512 + 8 + blob.size());
  EXPECT_EQ(dbt.mid(512, 8), QByteArray("\xff\xff\x08\x00\xe8\x93\x04\x00", 8));
  EXPECT_EQ(dbt.mid(520, blob.size()), blob);
}

// The bytes of a written plain table, laid out as the dBASE documentation
// describes them (not as our reader happens to accept them).
TEST_F(DbfWrite, PlainTableBytesFollowTheDbaseLayout) {
  const QDate today = QDate::currentDate();
  {
    auto t = DbfFile::create(at("FORMAT.DBF"),
                             {{"name", 'C', 8}, {"BETRAG", 'N', 8, 2}, {"TAG", 'D'}, {"JA", 'L'}});
    t->append({QStringLiteral("Müller"), -3.5, QDate(2024, 2, 29), true});
    t->append({});
    t->append({QStringLiteral("x"), 12345.678, QVariant(), false});
    t->append({QStringLiteral("y"), 7, QDate(1999, 12, 31), QVariant()});
    t->setDeleted(2, true);
  }
  const QByteArray raw = readBytes(at("FORMAT.DBF"));
  const int headerLength = 32 + 4 * 32 + 1, recordLength = 1 + 8 + 8 + 8 + 1;
  ASSERT_EQ(raw.size(), headerLength + 4 * recordLength + 1);
  auto u8 = [&](int i) { return int(uchar(raw[i])); };
  auto u16 = [&](int i) { return u8(i) | u8(i + 1) << 8; };
  EXPECT_EQ(u8(0), 0x03);
  EXPECT_EQ(u8(1), today.year() - 1900);  // YY MM DD of the last update
  EXPECT_EQ(u8(2), today.month());
  EXPECT_EQ(u8(3), today.day());
  EXPECT_EQ(u16(4) | u16(6) << 16, 4);
  EXPECT_EQ(u16(8), headerLength);
  EXPECT_EQ(u16(10), recordLength);
  EXPECT_EQ(raw.mid(12, 17), QByteArray(17, '\0'));  // reserved, no transaction, no .MDX
  EXPECT_EQ(u8(29), 0x03);                              // Windows ANSI
  EXPECT_EQ(raw.mid(30, 2), QByteArray(2, '\0'));
  struct Descriptor {
    const char* name;
    char type;
    int length, decimals;
  };
  const Descriptor want[] = {{"NAME", 'C', 8, 0}, {"BETRAG", 'N', 8, 2}, {"TAG", 'D', 8, 0}, {"JA", 'L', 1, 0}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(want[i].name);
    const QByteArray d = raw.mid(32 + 32 * i, 32);
    EXPECT_EQ(d.left(11), QByteArray(want[i].name).leftJustified(11, '\0'));
    EXPECT_EQ(d.at(11), want[i].type);
    EXPECT_EQ(int(uchar(d.at(16))), want[i].length);
    EXPECT_EQ(int(uchar(d.at(17))), want[i].decimals);
    EXPECT_EQ(d.mid(18), QByteArray(14, '\0'));
  }
  EXPECT_EQ(u8(headerLength - 1), 0x0D);
  EXPECT_EQ(raw.mid(headerLength, 4 * recordLength),
            QByteArray(" M\xfcller     -3.5020240229T"
                       "                          "
                       "*x       12345.68        F"
                       " y           7.0019991231 "));
  EXPECT_EQ(raw.at(raw.size() - 1), '\x1A');
}

// The memo file of a new table with memo fields: dBASE IV layout, block size
// 512, the next free block kept up to date, one memo per run of blocks.
TEST_F(DbfWrite, MemoFileBytesFollowTheDbaseFourLayout) {
  const QByteArray longText(600, 'L');
  {
    auto t = DbfFile::create(at("notiz.dbf"), {{"NR", 'N', 3}, {"TEXT", 'M'}});
    t->append({1, QStringLiteral("kurz")});
    t->append({2, QString::fromLatin1(longText)});
    t->append({3, QVariant()});
  }
  const QByteArray dbf = readBytes(at("notiz.dbf"));
  EXPECT_EQ(uchar(dbf.at(0)), 0x8B);
  EXPECT_EQ(dbf.at(32 + 32 + 11), 'M');
  EXPECT_EQ(uchar(dbf.at(32 + 32 + 16)), 10);
  const int rec0 = 32 + 2 * 32 + 1;
  EXPECT_EQ(dbf.mid(rec0, 3 * 14), QByteArray("   1         1   2         2   3          "));

  const QByteArray dbt = readBytes(at("notiz.dbt"));
  ASSERT_EQ(dbt.size(), 4 * 512);  // header, one block, two blocks
  auto u32 = [&](int i) {
    return quint32(uchar(dbt[i])) | quint32(uchar(dbt[i + 1])) << 8 | quint32(uchar(dbt[i + 2])) << 16 |
           quint32(uchar(dbt[i + 3])) << 24;
  };
  EXPECT_EQ(u32(0), 4u);                                  // next free block
  EXPECT_EQ(dbt.mid(8, 8), QByteArray("NOTIZ\0\0\0", 8));  // table name without extension
  EXPECT_EQ(int(uchar(dbt[20])) | int(uchar(dbt[21])) << 8, 512);
  // Each memo: FF FF 08 00, its length counting those 8 bytes, the bytes.
  EXPECT_EQ(dbt.mid(512, 4), QByteArray("\xff\xff\x08\x00", 4));
  EXPECT_EQ(u32(512 + 4), 8u + 4u);
  EXPECT_EQ(dbt.mid(512 + 8, 4), QByteArray("kurz"));
  EXPECT_EQ(dbt.mid(1024, 4), QByteArray("\xff\xff\x08\x00", 4));
  EXPECT_EQ(u32(1024 + 4), 8u + 600u);
  EXPECT_EQ(dbt.mid(1024 + 8, 600), longText);
}

TEST_F(DbfWrite, TableOfThousandAndThreeFields) {
  QList<FieldDef> defs{{"CODE", 'C', 40}, {"NAME", 'C', 10}, {"NR", 'N', 10, 0}};
  for (int i = 1; i <= 1000; ++i) defs << FieldDef{QStringLiteral("SP%1").arg(i), 'N', 20, 10};
  QList<QList<QVariant>> rows;
  for (int r = 0; r < 3; ++r) {
    QList<QVariant> row{QStringLiteral("Code %1").arg(r), QStringLiteral("N%1").arg(r), r};
    for (int i = 1; i <= 1000; ++i) row << (r == 1 ? QVariant() : QVariant(i * 0.25 - r));
    rows << row;
  }
  {
    auto t = DbfFile::create(at("WEIT"), defs);
    for (const auto& row : rows) t->append(row);
  }
  auto t = DbfFile::open(at("weit.dbf"));
  EXPECT_EQ(t->fields(), defs);
  EXPECT_EQ(t->recordLength(), 1 + 40 + 10 + 10 + 1000 * 20);
  ASSERT_EQ(t->recordCount(), 3);
  for (int r = 0; r < 3; ++r) EXPECT_EQ(t->record(r), rows[r]) << r;
  EXPECT_EQ(t->fieldIndex("sp1000"), 1002);
}

TEST_F(DbfWrite, LimitsAreRefusedNamingTheLimit) {
  QList<FieldDef> manyFields, longRecord, maxFields;
  for (int i = 0; i < 1025; ++i) manyFields << FieldDef{QStringLiteral("F%1").arg(i), 'L'};
  for (int i = 0; i < 130; ++i) longRecord << FieldDef{QStringLiteral("T%1").arg(i), 'C', 254};
  for (int i = 0; i < 1024; ++i) maxFields << FieldDef{QStringLiteral("F%1").arg(i), 'L'};
  struct Case {
    const char* what;
    QList<FieldDef> fields;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"name of 11 characters", {{"ABCDEFGHIJK", 'C', 5}}, "höchstens 10 Zeichen"},
      {"name starting with a digit", {{"1ABC", 'C', 5}}, "zuerst ein Buchstabe"},
      {"name with a dash", {{"A-B", 'C', 5}}, "nur Buchstaben"},
      {"name with a times sign", {{"A×B", 'C', 5}}, "nur Buchstaben"},
      {"name with a euro sign", {{"A€", 'C', 5}}, "nur Buchstaben"},
      {"empty name", {{"", 'C', 5}}, "Ungültiger Feldname"},
      {"same name twice", {{"abc", 'C', 5}, {"ABC", 'N', 5}}, "doppelt"},
      {"text of 255", {{"T", 'C', 255}}, "1 bis 254"},
      {"text of 0", {{"T", 'C', 0}}, "1 bis 254"},
      {"number of 21", {{"N", 'N', 21}}, "1 bis 20"},
      {"float of 0", {{"N", 'F', 0}}, "1 bis 20"},
      {"decimals too many", {{"N", 'N', 5, 4}}, "Nachkommastellen"},
      {"negative decimals", {{"N", 'N', 5, -1}}, "Nachkommastellen"},
      {"unknown type", {{"X", 'X', 5}}, "Feldtyp"},
      {"no fields", {}, "mindestens ein Feld"},
      {"1025 fields", manyFields, "höchstens 1024 Felder"},
      {"record of 33021 bytes", longRecord, "höchstens 32767 Bytes"},
      {"edges accepted", {{"abcdefghij", 'C', 254}, {"N_1", 'N', 20, 18}, {"D", 'D', 99}}, ""},
      {"1024 fields accepted", maxFields, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString path = at("LIMIT.DBF");
    QFile::remove(path);
    if (!*c.message) {
      auto t = DbfFile::create(path, c.fields);
      EXPECT_EQ(t->fields().size(), c.fields.size());
      EXPECT_EQ(t->fields()[0].name, c.fields[0].name.toUpper());
      continue;
    }
    try {
      DbfFile::create(path, c.fields);
      ADD_FAILURE() << "accepted";
    } catch (const DbfError& e) {
      EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
    }
    EXPECT_FALSE(QFile::exists(path));
  }
  auto t = DbfFile::open(at("LIMIT.DBF"));
  EXPECT_EQ(t->fields()[0].length, 1);  // logical fields are one byte whatever was asked
}

TEST_F(DbfWrite, GermanWordsAreFieldNames) {
  // Result columns are named after anchor and assignment words.
  const QString path = at("WORTE.DBF");
  auto t = DbfFile::create(path, {{QStringLiteral("Bär"), 'N', 13, 5},
                                  {QStringLiteral("Straße"), 'N', 13, 5},
                                  {QStringLiteral("Öl_2"), 'C', 5},
                                  {QStringLiteral("élan"), 'C', 5}});
  const QStringList stored = {QStringLiteral("BÄR"), QStringLiteral("STRAßE"), QStringLiteral("ÖL_2"),
                              QStringLiteral("ÉLAN")};
  for (int i = 0; i < stored.size(); ++i) EXPECT_EQ(t->fields()[i].name, stored[i]);
  EXPECT_EQ(t->fieldIndex(QStringLiteral("bär")), 0);
  EXPECT_EQ(t->fieldIndex(QStringLiteral("öl_2")), 2);
  // On disk the names are Windows-1252 bytes.
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray h = f.readAll();
  EXPECT_EQ(h.mid(32, 11), QByteArray("B\xC4R\0\0\0\0\0\0\0\0", 11));
  EXPECT_EQ(h.mid(64, 11), QByteArray("STRA\xDF" "E\0\0\0\0\0", 11));
  // A file written elsewhere with a lower-case umlaut name reads upper case.
  QByteArray lower = h;
  lower[33] = char(0xE4);
  t.reset();
  DbfFile::drop(path);
  QFile g(at("ANDERS.DBF"));
  ASSERT_TRUE(g.open(QIODevice::WriteOnly));
  g.write(lower);
  g.close();
  EXPECT_EQ(DbfFile::open(at("ANDERS.DBF"))->fields()[0].name, QStringLiteral("BÄR"));
}

TEST_F(DbfWrite, BadValuesWriteNothing) {
  auto t = DbfFile::create(at("WERTE"), {{"MEMO", 'M'}, {"N", 'N', 4, 1}, {"D", 'D'}, {"L", 'L'}});
  t->append({QStringLiteral("erster"), 1.5, QDate(2000, 1, 1), true});
  const QByteArray dbfBefore = readBytes(t->path());
  const QByteArray dbtBefore = readBytes(t->memoPath());
  struct Case {
    const char* what;
    QList<QVariant> values;
    const char* message;
  };
  const Case cases[] = {
      {"number too wide", {QStringLiteral("neu"), 123.45}, "Feldbreite 4"},
      {"text in a number", {QStringLiteral("neu"), QStringLiteral("zwölf")}, "Feld N"},
      {"infinite number", {QStringLiteral("neu"), qInf()}, "Feld N"},
      {"bad date", {QStringLiteral("neu"), 1, QStringLiteral("31.02.2000")}, "Feld D"},
      {"bad logical", {QStringLiteral("neu"), 1, QVariant(), QStringLiteral("vielleicht")}, "Feld L"},
      {"too many values", {1, 2, 3, 4, 5}, "5 Werte für 4 Felder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int mode = 0; mode < 2; ++mode) {
      try {
        if (mode == 0)
          t->append(c.values);
        else
          t->update(0, c.values);
        ADD_FAILURE() << "accepted";
      } catch (const DbfError& e) {
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.what();
        EXPECT_TRUE(e.message().contains(t->path())) << e.what();
      }
      EXPECT_EQ(readBytes(t->path()), dbfBefore);
      EXPECT_EQ(readBytes(t->memoPath()), dbtBefore);  // no memo block written first
    }
  }
  EXPECT_EQ(t->recordCount(), 1);
  EXPECT_THROW(t->update(1, {}), DbfError);
  EXPECT_THROW(t->value(0, 4), DbfError);
  EXPECT_THROW(t->isDeleted(-1), DbfError);
}

TEST_F(DbfWrite, OneSharedObjectSeesEveryWriteAndWritesThrough) {
  auto a = DbfFile::create(at("GEMEINSAM.DBF"), {{"NAME", 'C', 20}, {"TEXT", 'M'}});
  auto b = DbfFile::open(at("gemeinsam"));
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(DbfFile::open(at("./GEMEINSAM.dbf")).get(), a.get());

  const quint64 g0 = b->generation();
  a->append({QStringLiteral("eins"), QStringLiteral("memo eins")});
  EXPECT_GT(b->generation(), g0);
  EXPECT_EQ(b->recordCount(), 1);
  EXPECT_EQ(b->value(0, 1), QStringLiteral("memo eins"));
  EXPECT_EQ(diskCount(a->path()), 1u);

  const quint64 g1 = a->generation();
  b->update(0, {QStringLiteral("eins geändert"), QStringLiteral("memo eins")});
  b->setValue(0, 1, QStringLiteral("memo neu"));
  b->append({QStringLiteral("zwei")});
  b->setDeleted(0, true);
  EXPECT_GT(a->generation(), g1);
  EXPECT_EQ(a->record(0), (QList<QVariant>{QStringLiteral("eins geändert"), QStringLiteral("memo neu")}));
  EXPECT_TRUE(a->isDeleted(0));
  EXPECT_EQ(diskCount(a->path()), 2u);

  // A reader that knows nothing of the shared object sees the same: the
  // bytes are on disk when the calls return.
  const QByteArray raw = readBytes(a->path());
  const int rec0 = 32 + 2 * 32 + 1;
  EXPECT_EQ(raw.mid(rec0, 1 + 13), QByteArray("*eins ge\xe4ndert"));
  EXPECT_EQ(raw.mid(rec0 + 31, 1 + 4), QByteArray(" zwei"));

  // Creating the table anew gives its holders the new, empty table.
  auto c = DbfFile::create(at("gemeinsam.DBF"), {{"X", 'N', 3}});
  EXPECT_EQ(c.get(), a.get());
  EXPECT_EQ(a->recordCount(), 0);
  EXPECT_EQ(a->fields().size(), 1);
}

TEST_F(DbfWrite, ScanSeesWritesMadeWhileItRuns) {
  auto t = DbfFile::create(at("SCAN"), {{"NR", 'N', 6, 0}, {"TEXT", 'M'}, {"BIN", 'B'}});
  auto row = [](int i, const char* tag) {
    return QList<QVariant>{i, QStringLiteral("%1 %2").arg(tag).arg(i), binary(100 + 37 * (i % 50))};
  };
  for (int i = 0; i < 300; ++i) t->append(row(i, "alt"));
  // Read in file order (read-ahead) and in a scattered order: the same values.
  QList<QList<QVariant>> inOrder;
  for (int r = 0; r < 300; ++r) inOrder << t->record(r);
  for (int k = 0; k < 300; ++k) {
    const int r = (k * 113) % 300;
    EXPECT_EQ(t->record(r), inOrder[r]) << r;
  }
  for (int r = 0; r < 300; ++r) {
    if (r == 100) {
      t->update(150, row(150, "neu"));
      t->setValue(101, 1, QStringLiteral("geändert"));
      t->append(row(300, "neu"));
    }
    QList<QVariant> want = r == 150 ? row(150, "neu") : row(r, "alt");
    if (r == 101) want[1] = QStringLiteral("geändert");
    EXPECT_EQ(t->record(r), want) << r;
  }
  EXPECT_EQ(t->record(300), row(300, "neu"));
}

// Memos read in file order come out of one read-ahead buffer, large ones
// sharing it. Held, changed or dropped, each stays its own: a memo that runs
// past the buffer's end, one larger than the buffer, one read again after
// its neighbours were changed by their holders.
TEST_F(DbfWrite, MemosReadInFileOrderStayTheirOwn) {
  auto t = DbfFile::create(at("HALTEN"), {{"NR", 'N', 6, 0}, {"BIN", 'B'}, {"TEXT", 'M'}});
  auto bytes = [](int i) {
    const int n = i == 40 ? 70000 : 300 + (i * 2377) % 9000;  // small and large, one past 64 KiB
    QByteArray b(n, Qt::Uninitialized);
    for (int k = 0; k < n; ++k) b[k] = char((k * 31 + i * 17 + k / 251) & 0xFF);
    return b;
  };
  const int n = 120;
  for (int i = 0; i < n; ++i) t->append({i, bytes(i), QStringLiteral("Text %1").arg(i)});

  QList<QByteArray> held;
  for (int r = 0; r < n; ++r) {
    held << t->value(r, 1).toByteArray();
    ASSERT_EQ(held.last(), bytes(r)) << r;
  }
  for (int r = 0; r < n; ++r) {
    EXPECT_EQ(held[r], bytes(r)) << r;  // still whole after the reads behind them
    EXPECT_EQ(held[r].constData()[held[r].size()], '\0') << r;  // and ended as every byte array is
  }

  // The holders change their arrays: what the table gives is unchanged.
  for (QByteArray& b : held) {
    b[0] = char(b[0] ^ 0x55);
    b.append("dazu");
  }
  for (int r = 0; r < n; ++r) {
    const QByteArray again = t->value(r, 1).toByteArray();
    EXPECT_EQ(again, bytes(r)) << r;
    EXPECT_EQ(held[r].size(), bytes(r).size() + 4) << r;
    EXPECT_EQ(held[r].at(0), char(bytes(r).at(0) ^ 0x55)) << r;
  }

  // Only some are kept while the rest are read and dropped; then a write in
  // between, and a read of every record as a whole.
  held.clear();
  for (int r = 0; r < n; ++r) {
    QByteArray b = t->value(r, 1).toByteArray();
    if (r % 7 == 0) held << b;
  }
  t->update(3, {3, bytes(200), QStringLiteral("neu")});
  for (int r = 0; r < n; ++r) {
    const QList<QVariant> rec = t->record(r);
    EXPECT_EQ(rec[1].toByteArray(), r == 3 ? bytes(200) : bytes(r)) << r;
    EXPECT_EQ(rec[2].toString(), r == 3 ? QStringLiteral("neu") : QStringLiteral("Text %1").arg(r)) << r;
  }
  for (int k = 0; k < held.size(); ++k) EXPECT_EQ(held[k], bytes(7 * k)) << k;
}

TEST_F(DbfWrite, UnchangedMemoKeepsItsBlock) {
  auto t = DbfFile::create(at("MEMOS"), {{"K", 'C', 5}, {"TEXT", 'M'}, {"BIN", 'B'}});
  t->append({QStringLiteral("a"), QStringLiteral("text"), binary(2000)});
  const qint64 size = QFileInfo(t->memoPath()).size();
  t->update(0, {QStringLiteral("b"), QStringLiteral("text"), binary(2000)});
  EXPECT_EQ(QFileInfo(t->memoPath()).size(), size);
  t->update(0, {QStringLiteral("c"), QStringLiteral("anders"), binary(2000)});
  EXPECT_GT(QFileInfo(t->memoPath()).size(), size);
  t->update(0, {QStringLiteral("d"), QVariant(), QVariant()});
  EXPECT_EQ(t->record(0), (QList<QVariant>{QStringLiteral("d"), QVariant(), QVariant()}));
}

TEST_F(DbfWrite, WritingToDbaseThreeTableKeepsItsFormats) {
  fixture("db3memo.dbf");
  fixture("db3memo.dbt");
  auto t = DbfFile::open(at("db3memo.dbf"));
  const int rec = t->append({QStringLiteral("Grün"), 1, QVariant(), false, QStringLiteral("neu\r\n")});
  EXPECT_EQ(t->record(rec),
            (QList<QVariant>{QStringLiteral("Grün"), 1.0, QVariant(), false, QStringLiteral("neu\r\n")}));
  const QByteArray raw = readBytes(t->path());
  EXPECT_EQ(raw.at(0), char(0x83));
  EXPECT_TRUE(raw.contains(QByteArray("Gr\x81n")));  // DOS 850 like the rest of the file
  // A dBASE III memo: the text and two 0x1A, in the first free block.
  EXPECT_EQ(readBytes(t->memoPath()).mid(4 * 512, 7), QByteArray("neu\r\n\x1a\x1a"));
  EXPECT_EQ(t->value(0, 4), QStringLiteral("Zeile eins\r\nZeile zwei"));
}

TEST_F(DbfWrite, DamagedNextFreeBlockDoesNotSendMemosPastTheEnd) {
  fixture("db4memo.dbf");
  const QString memo = fixture("db4memo.dbt");
  QByteArray dbt = readBytes(memo);
  const qint64 size = dbt.size();
  dbt.replace(0, 4, QByteArray("\xfe\xff\xff\x7f", 4));
  dbftest::writeBytes(memo, dbt);
  auto t = DbfFile::open(at("db4memo.dbf"));
  const int rec = t->append({QStringLiteral("neu"), 1, QByteArray("bin"), QStringLiteral("text")});
  EXPECT_EQ(QFileInfo(memo).size(), size + 2 * 512);  // one block for each memo, at the end
  EXPECT_EQ(t->value(rec, 2), QByteArray("bin"));
  EXPECT_EQ(t->value(rec, 3), QStringLiteral("text"));
  EXPECT_EQ(t->value(0, 3), QStringLiteral("Zeile 1\r\nZeile 2 \x1a nach 26"));
}

TEST_F(DbfWrite, DropRemovesTableMemoAndIndex) {
  fixture("db4memo.dbf");
  fixture("db4memo.dbt");
  fixture("db4memo.mdx");
  auto t = DbfFile::open(at("DB4MEMO"));
  DbfFile::drop(at("Db4Memo.dbf"));
  EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
  EXPECT_FALSE(DbfFile::exists(at("DB4MEMO")));
  EXPECT_THROW(t->record(0), DbfError);
  EXPECT_THROW(t->append({}), DbfError);
  EXPECT_THROW(DbfFile::drop(at("DB4MEMO")), DbfError);
  // Made anew under the same name, the old holder has the new table.
  DbfFile::create(at("db4memo.dbf"), {{"A", 'C', 2}})->append({QStringLiteral("ok")});
  EXPECT_EQ(t->value(0, 0), QStringLiteral("ok"));
}

}  // namespace
