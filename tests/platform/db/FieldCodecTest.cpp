// The one conversion of dBASE values: each case of the table goes through the
// codec itself, the table file, a dataset field with a post, and a batch move
// in append mode; all four must store the same bytes and read the same value.
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QFile>

#include "platform/db/BatchMove.h"
#include "platform/db/Table.h"
#include "platform/db/support/MemorySource.h"
#include "platform/db/support/TempFolder.h"
#include "platform/dbf/FieldCodec.h"

using dbf::FieldDef;
namespace codec = dbf::codec;

namespace {

enum class Outcome {
  Stored,       // stored as `disk`, read back as `back`, shown as `shown`
  NoValue,      // no value of the field's kind: refused, a batch move leaves it empty
  NotStorable,  // a value of the kind that the field cannot hold (too wide, year 10000)
  Read,         // bytes another writer left: `disk` reads as `back`
};

struct Case {
  const char* what;
  FieldDef field;
  QVariant in;
  Outcome outcome;
  QByteArray disk;  // the field's bytes in the record; for M, B: the memo's bytes
  QVariant back;
  QString shown;
  bool damaged = false;  // Read: the bytes are no value of the field's type

  Case(const char* w, FieldDef f, QVariant i, Outcome o, QByteArray d = {}, QVariant b = {}, QString s = {},
       bool bad = false)
      : what(w), field(std::move(f)), in(std::move(i)), outcome(o), disk(std::move(d)), back(std::move(b)),
        shown(std::move(s)), damaged(bad) {}
};

Case refused(const char* what, const FieldDef& f, const QVariant& in) {
  return {what, f, in, Outcome::NoValue, {}, {}, {}, false};
}
Case tooMuch(const char* what, const FieldDef& f, const QVariant& in) {
  return {what, f, in, Outcome::NotStorable, {}, {}, {}, false};
}
Case read(const char* what, const FieldDef& f, const QByteArray& disk, const QVariant& back) {
  return {what, f, {}, Outcome::Read, disk, back, {}, false};
}
Case damaged(const char* what, const FieldDef& f, const QByteArray& disk) {
  return {what, f, {}, Outcome::Read, disk, {}, {}, true};
}

QByteArray pad(const char* s, int n) { return QByteArray(s).leftJustified(n, ' '); }
QByteArray rpad(const char* s, int n) { return QByteArray(s).rightJustified(n, ' '); }

const FieldDef C10{"X", 'C', 10, 0};
const FieldDef N82{"X", 'N', 8, 2};
const FieldDef D8{"X", 'D', 8, 0};
const FieldDef L1{"X", 'L', 1, 0};
const FieldDef M10{"X", 'M', 10, 0};
const FieldDef B10{"X", 'B', 10, 0};

const QString kThird = QStringLiteral("0.333333333333333");
const QString kBlobText = QString(QChar(0)) + QChar(0x1A) + QChar(0x81);

const Case kCases[] = {
    // Text fields
    {"text in Windows-1252", C10, QStringLiteral("Grüße €"), Outcome::Stored, QByteArray("Gr\xfc\xdf" "e \x80   "),
     QStringLiteral("Grüße €"), QStringLiteral("Grüße €")},
    {"text cut to the width", {"X", 'C', 5, 0}, QStringLiteral("abcdefgh"), Outcome::Stored, "abcde",
     QStringLiteral("abcde"), QStringLiteral("abcde")},
    {"number as text with a point", C10, 3.5, Outcome::Stored, pad("3.5", 10), QStringLiteral("3.5"),
     QStringLiteral("3.5")},
    {"whole number as text", C10, 42, Outcome::Stored, pad("42", 10), QStringLiteral("42"), QStringLiteral("42")},
    {"fifteen digits as text", {"X", 'C', 20, 0}, 1.0 / 3, Outcome::Stored, pad("0.333333333333333", 20), kThird,
     kThird},
    {"logical as text", C10, true, Outcome::Stored, pad("T", 10), QStringLiteral("T"), QStringLiteral("T")},
    {"false as text", C10, false, Outcome::Stored, pad("F", 10), QStringLiteral("F"), QStringLiteral("F")},
    {"date as text", C10, QDate(2024, 2, 29), Outcome::Stored, "29.02.2024", QStringLiteral("29.02.2024"),
     QStringLiteral("29.02.2024")},
    {"bytes as Windows-1252 text", C10, QByteArray("\x80\xe4"), Outcome::Stored, pad("\x80\xe4", 10),
     QStringLiteral("€ä"), QStringLiteral("€ä")},
    {"a flag is text", {"X", 'C', 1, 0}, QStringLiteral("J"), Outcome::Stored, "J", QStringLiteral("J"),
     QStringLiteral("J")},
    {"empty text", C10, QVariant(), Outcome::Stored, pad("", 10), QString(), QString()},
    // Numbers
    {"number rounded to the decimals", N82, 3.14159, Outcome::Stored, rpad("3.14", 8), 3.14, QStringLiteral("3,14")},
    {"text with a decimal comma", N82, QStringLiteral(" 1,25 "), Outcome::Stored, rpad("1.25", 8), 1.25,
     QStringLiteral("1,25")},
    {"text with an exponent", N82, QStringLiteral("1.5e2"), Outcome::Stored, rpad("150.00", 8), 150.0,
     QStringLiteral("150")},
    {"blank text is empty", N82, QStringLiteral("   "), Outcome::Stored, pad("", 8), QVariant(), QString()},
    {"logical as number", N82, true, Outcome::Stored, rpad("1.00", 8), 1.0, QStringLiteral("1")},
    {"float field", {"X", 'F', 12, 3}, 1e6, Outcome::Stored, rpad("1000000.000", 12), 1e6,
     QStringLiteral("1000000")},
    refused("text that is no number", N82, QStringLiteral("zwölf")),
    refused("infinity", N82, QStringLiteral("inf")),
    refused("date is no number", N82, QDate(2024, 2, 29)),
    tooMuch("number too wide", N82, 123456.789),
    // Dates
    {"date", D8, QDate(2024, 2, 29), Outcome::Stored, "20240229", QDate(2024, 2, 29), QStringLiteral("29.02.2024")},
    {"German date text", D8, QStringLiteral("29.02.2024"), Outcome::Stored, "20240229", QDate(2024, 2, 29),
     QStringLiteral("29.02.2024")},
    {"German date text without zeros", D8, QStringLiteral("1.3.2024"), Outcome::Stored, "20240301",
     QDate(2024, 3, 1), QStringLiteral("01.03.2024")},
    {"ISO date text", D8, QStringLiteral("2024-03-01"), Outcome::Stored, "20240301", QDate(2024, 3, 1),
     QStringLiteral("01.03.2024")},
    {"dBASE date text", D8, QStringLiteral("20240301"), Outcome::Stored, "20240301", QDate(2024, 3, 1),
     QStringLiteral("01.03.2024")},
    {"date of a date-time", D8, QDateTime(QDate(2001, 2, 3), QTime(4, 5)), Outcome::Stored, "20010203",
     QDate(2001, 2, 3), QStringLiteral("03.02.2001")},
    {"empty date text", D8, QString(), Outcome::Stored, pad("", 8), QVariant(), QString()},
    refused("no such day", D8, QStringLiteral("31.02.2024")),
    refused("a number is no date", D8, 20240301.0),
    tooMuch("year 10000", D8, QDate(10000, 1, 1)),
    // Logicals
    {"true", L1, true, Outcome::Stored, "T", true, QStringLiteral("T")},
    {"false", L1, false, Outcome::Stored, "F", false, QStringLiteral("F")},
    {"J of a flag", L1, QStringLiteral("J"), Outcome::Stored, "T", true, QStringLiteral("T")},
    {"ja", L1, QStringLiteral("ja"), Outcome::Stored, "T", true, QStringLiteral("T")},
    {"Y", L1, QStringLiteral("Y"), Outcome::Stored, "T", true, QStringLiteral("T")},
    {"nein", L1, QStringLiteral("nein"), Outcome::Stored, "F", false, QStringLiteral("F")},
    {"f", L1, QStringLiteral("f"), Outcome::Stored, "F", false, QStringLiteral("F")},
    {"question mark is empty", L1, QStringLiteral("?"), Outcome::Stored, " ", QVariant(), QString()},
    {"empty text is empty", L1, QString(), Outcome::Stored, " ", QVariant(), QString()},
    {"number 0", L1, 0.0, Outcome::Stored, "F", false, QStringLiteral("F")},
    {"number 2", L1, 2.0, Outcome::Stored, "T", true, QStringLiteral("T")},
    refused("text that is no logical", L1, QStringLiteral("X")),
    // Memos and BLOBs (disk: the bytes in the memo file)
    {"memo text", M10, QStringLiteral("a\r\nb ä"), Outcome::Stored, "a\r\nb \xe4", QStringLiteral("a\r\nb ä"),
     QStringLiteral("a\r\nb ä")},
    {"memo from bytes", M10, QByteArray("\xe4"), Outcome::Stored, "\xe4", QStringLiteral("ä"), QStringLiteral("ä")},
    {"memo from a number", M10, 3.5, Outcome::Stored, "3.5", QStringLiteral("3.5"), QStringLiteral("3.5")},
    {"empty memo", M10, QString(), Outcome::Stored, "", QVariant(), QString()},
    {"BLOB from text", B10, QStringLiteral("Ä€"), Outcome::Stored, "\xc4\x80", QByteArray("\xc4\x80"),
     QStringLiteral("Ä€")},
    {"BLOB bytes", B10, QByteArray("\x00\x1a\x81", 3), Outcome::Stored, QByteArray("\x00\x1a\x81", 3),
     QByteArray("\x00\x1a\x81", 3), kBlobText},
    // What other writers leave
    read("logical y", L1, "y", true),
    read("logical n", L1, "n", false),
    read("logical ?", L1, "?", QVariant()),
    read("logical J", L1, "J", true),
    damaged("logical 1", L1, "1"),
    read("number with a comma", N82, rpad("1,5", 8), 1.5),
    read("number of asterisks", N82, "********", QVariant()),
    read("date of zeros", D8, "00000000", QVariant()),
    damaged("no date", D8, "2024x301"),
};

bool isMemo(const FieldDef& f) { return codec::isMemoType(f.type); }

void expectSame(const QVariant& got, const QVariant& want) {
  EXPECT_EQ(got.isNull(), want.isNull()) << got.toString().toStdString();
  EXPECT_EQ(got, want);
}

// The bytes of field X in record `rec` of a one-field table.
QByteArray fieldBytes(const QString& path, const FieldDef& f, int rec) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray raw = file.readAll();
  const int record = 32 + 32 + 1 + rec * (1 + f.length);
  return raw.mid(record + 1, f.length);
}

// The text the table file gives for a field is the text of its value, to
// the null string.
void expectTextOfValue(const dbf::DbfFile& file, int rec) {
  const QString want = codec::displayText(file.value(rec, 0));
  const QString got = file.text(rec, 0);
  EXPECT_EQ(got, want);
  EXPECT_EQ(got.isNull(), want.isNull());
}

TEST(FieldCodec, OneConversionForFileFieldAndBatchMove) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    dbtest::TempFolder tmp;
    const QString path = tmp.path("T.DBF");
    auto file = dbf::DbfFile::create(path, {c.field});
    const FieldDef f = file->fields()[0];

    if (c.outcome == Outcome::Read) {
      const std::optional<QVariant> v = codec::decode(f, c.disk.constData(), rt::CodePage::Windows1252);
      ASSERT_EQ(v.has_value(), !c.damaged);
      if (v) expectSame(*v, c.back);
      file->append({});
      QFile raw(path);
      ASSERT_TRUE(raw.open(QIODevice::ReadWrite));
      raw.seek(32 + 32 + 1 + 1);
      raw.write(c.disk);
      raw.close();
      file.reset();
      file = dbf::DbfFile::open(path);
      if (!c.damaged) {
        expectSame(file->value(0, 0), c.back);
        expectTextOfValue(*file, 0);
      } else {
        EXPECT_THROW(file->value(0, 0), dbf::DbfError);
        EXPECT_THROW(file->text(0, 0), dbf::DbfError);
      }
      continue;
    }

    // The codec.
    const std::optional<QVariant> kind = codec::toKind(c.in, f.type, f.length);
    EXPECT_EQ(kind.has_value(), c.outcome != Outcome::NoValue);
    QByteArray bytes(f.length, '#');
    if (isMemo(f)) {
      EXPECT_EQ(codec::memoBytes(f, c.in, rt::CodePage::Windows1252), c.disk);
    } else {
      const codec::Status status = codec::encode(f, c.in, rt::CodePage::Windows1252, bytes.data());
      if (c.outcome == Outcome::Stored) {
        EXPECT_EQ(status, codec::Status::Ok);
        EXPECT_EQ(bytes, c.disk);
        const std::optional<QVariant> back = codec::decode(f, c.disk.constData(), rt::CodePage::Windows1252);
        ASSERT_TRUE(back.has_value());
        expectSame(*back, c.back);
      } else {
        EXPECT_EQ(status, c.outcome == Outcome::NoValue ? codec::Status::Invalid : codec::Status::DoesNotFit);
      }
    }

    // The table file: record 0.
    if (c.outcome == Outcome::Stored) {
      file->append({c.in});
      expectSame(file->value(0, 0), c.back);
      expectTextOfValue(*file, 0);
      if (!isMemo(f)) {
          EXPECT_EQ(fieldBytes(path, f, 0), c.disk);
        }
    } else {
      EXPECT_THROW(file->append({c.in}), dbf::DbfError);
      file->append({});  // keeps the record numbers of the two below
    }

    // A dataset field, posted: record 1.
    {
      db::Table t;
      t.setDatabaseName(tmp.folder());
      t.setTableName(QStringLiteral("T.DBF"));
      t.open();
      t.append();
      db::Field& x = t.fieldByName(QStringLiteral("X"));
      switch (c.outcome) {
        case Outcome::Stored:
          x.setValue(c.in);
          t.post();
          expectSame(file->value(1, 0), c.back);
          if (!isMemo(f)) {
          EXPECT_EQ(fieldBytes(path, f, 1), c.disk);
        }
          EXPECT_EQ(x.asString(), c.shown);
          break;
        case Outcome::NoValue:
          EXPECT_THROW(x.setValue(c.in), db::DatabaseError);
          t.post();
          break;
        case Outcome::NotStorable:
          x.setValue(c.in);
          EXPECT_THROW(t.post(), rt::Error);
          t.cancel();
          file->append({});
          break;
        case Outcome::Read:
          break;
      }
    }

    // A batch move in append mode from a source holding the value: record 2.
    {
      auto mem = std::make_shared<dbtest::MemorySource>(QList<FieldDef>{{"X", 'C', 10, 0}});
      mem->appendRow({c.in});
      dbtest::MemoryDataSet source(mem);
      db::Table target;
      target.setDatabaseName(tmp.folder());
      target.setTableName(QStringLiteral("T.DBF"));
      db::BatchMove move(source, target, db::BatchMove::Mode::Append);
      if (c.outcome == Outcome::NotStorable) {
        EXPECT_THROW(move.execute(), rt::Error);
        continue;
      }
      EXPECT_EQ(move.execute(), 1);
      ASSERT_EQ(file->recordCount(), 3);
      if (c.outcome == Outcome::Stored) {
        expectSame(file->value(2, 0), c.back);
        if (!isMemo(f)) {
          EXPECT_EQ(fieldBytes(path, f, 2), c.disk);
        }
      } else {
        expectSame(file->value(2, 0), c.field.type == 'C' ? QVariant(QString()) : QVariant());
        if (!isMemo(f)) {
          EXPECT_EQ(fieldBytes(path, f, 2), QByteArray(f.length, ' '));
        }
      }
    }
  }
}

}  // namespace
