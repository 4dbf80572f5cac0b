// Scanning a Paradox own table of ten fields through db::Table, every field
// of every record, against a direct decoder of the same bytes (the limit);
// the two are run interleaved and repeated after a warm-up, and the ratio of
// their medians is printed at the end (goal: at most 3).
//
// VIRDO_BENCH_RECORDS sets the number of records (default 100000); the table
// goes to a temporary folder that is removed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/db/Table.h"
#include "platform/px/PxFile.h"
#include "platform/rt/CodePage.h"
#include "support/Medians.h"

namespace {

int recordCount() {
  const char* env = std::getenv("VIRDO_BENCH_RECORDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 100000;
}

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}
QString tablePath() { return folder().path() + "/EIGEN.DB"; }

using px::FieldType;
const QList<px::FieldDef> kFields{
    {"CODE", FieldType::Alpha, 20},  {"NAME", FieldType::Alpha, 30},  {"ALTER", FieldType::Short},
    {"GEWICHT", FieldType::Number},  {"BETRAG", FieldType::Money},    {"GEBOREN", FieldType::Date},
    {"ANZAHL", FieldType::Long},     {"AKTIV", FieldType::Logical},   {"PREIS", FieldType::Bcd, 2},
    {"GRUPPE", FieldType::Alpha, 10}};

void ensureTable() {
  static bool written = false;
  if (written) return;
  written = true;
  auto t = px::PxFile::create(tablePath(), kFields, px::Version::V5, rt::CodePage::Windows1252);
  const int n = recordCount();
  const QDate day(1960, 1, 1);
  t->beginBatch();
  for (int i = 0; i < n; ++i)
    t->append({QStringLiteral("Code %1").arg(i), QStringLiteral("Versuchsperson Müller %1").arg(i), i % 90,
               i * 0.25, i * 0.01, day.addDays(i % 20000), i * 7, i % 2 == 0, (i % 1000) * 1.25,
               QStringLiteral("Gruppe %1").arg(i % 7)});
  t->commitBatch();
}

void BM_ScanThroughTable(benchmark::State& state) {
  ensureTable();
  const int n = recordCount();
  long long check = 0;
  for (auto _ : state) {
    db::Table t;
    t.setTableName(tablePath());
    t.open();
    const QList<db::Field*> fields = t.fields();
    for (t.first(); !t.eof(); t.next()) {
      for (db::Field* f : fields) {
        switch (f->kind()) {
          case db::FieldKind::Number: check += std::llrint(f->asFloat()); break;
          case db::FieldKind::Date: check += f->asDate().day(); break;
          case db::FieldKind::Boolean: check += f->asBoolean(); break;
          default: check += f->asString().size(); break;
        }
      }
    }
    if (t.recordCount() != n) state.SkipWithError("wrong record count");
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
}

// The same reads through the file layer alone: what the dataset adds is the
// difference to BM_ScanThroughTable.
void BM_ScanThroughPxFile(benchmark::State& state) {
  ensureTable();
  const int n = recordCount();
  long long check = 0;
  for (auto _ : state) {
    const auto f = px::PxFile::open(tablePath());
    const int nf = int(f->fields().size());
    for (int r = 0; r < f->recordCount(); ++r) {
      for (int c = 0; c < nf; ++c) {
        const QVariant v = f->value(r, c);
        switch (v.typeId()) {
          case QMetaType::QString: check += v.toString().size(); break;
          case QMetaType::QDate: check += v.toDate().day(); break;
          case QMetaType::Bool: check += v.toBool(); break;
          default: check += std::llrint(v.toDouble()); break;
        }
      }
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
}

// The same values decoded straight from the file's bytes: blocks along the
// chain, texts through the code page table, numbers as the format stores them.
quint16 le16(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
qint64 bigInt(const uchar* p, int n) {
  quint64 v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  const quint64 top = quint64(1) << (8 * n - 1);
  v ^= top;
  return (v & top) ? qint64(v) - qint64(top << 1) : qint64(v);
}
double bigDouble(const uchar* p) {
  quint64 v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  v = (v >> 63) ? v & ~(quint64(1) << 63) : ~v;
  double d;
  std::memcpy(&d, &v, 8);
  return d;
}

char16_t text(uchar b) { return b < 0x80 ? char16_t(b) : rt::decodeByte(b, rt::CodePage::Windows1252); }

void BM_RawDecodeOfTheFile(benchmark::State& state) {
  ensureTable();
  const int n = recordCount();
  long long check = 0;
  for (auto _ : state) {
    QFile f(tablePath());
    if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
    const QByteArray all = f.readAll();
    const auto* h = reinterpret_cast<const uchar*>(all.constData());
    const int recSize = le16(h), headerSize = le16(h + 2), blockSize = h[5] * 1024;
    int records = 0;
    for (int b = le16(h + 0x0E); b != 0;) {
      const uchar* blk = h + headerSize + qint64(b - 1) * blockSize;
      const int inBlock = qint16(le16(blk + 4)) / recSize + 1;
      for (int r = 0; r < inBlock; ++r, ++records) {
        const uchar* p = blk + 6 + r * recSize;
        for (int a : {0, 20}) {  // CODE, NAME
          const int len = a == 0 ? 20 : 30;
          int k = 0;
          while (k < len && p[a + k]) ++k;
          QString s(k, Qt::Uninitialized);
          for (int i = 0; i < k; ++i) s[i] = QChar(text(p[a + i]));
          check += s.size();
        }
        check += std::llrint(double(bigInt(p + 50, 2)));             // ALTER
        check += std::llrint(bigDouble(p + 52));                     // GEWICHT
        check += std::llrint(bigDouble(p + 60));                     // BETRAG
        check += QDate::fromJulianDay(bigInt(p + 68, 4) + 1721425).day();  // GEBOREN
        check += std::llrint(double(bigInt(p + 72, 4)));             // ANZAHL
        check += p[76] == 0x81;                                      // AKTIV
        quint64 bcd = 0;                                             // PREIS (18 digits)
        for (int i = 14; i < 32; ++i) bcd = bcd * 10 + ((p[78 + i / 2] >> (i % 2 ? 0 : 4)) & 0x0F);
        check += std::llrint(double(bcd) / 100);
        int k = 0;                                                   // GRUPPE
        while (k < 10 && p[94 + k]) ++k;
        QString s(k, Qt::Uninitialized);
        for (int i = 0; i < k; ++i) s[i] = QChar(text(p[94 + i]));
        check += s.size();
      }
      b = le16(blk);
    }
    if (records != n) state.SkipWithError("wrong record count");
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_ScanThroughTable)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(7);
BENCHMARK(BM_ScanThroughPxFile)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(7);
BENCHMARK(BM_RawDecodeOfTheFile)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(7);

// Console output as usual, and the medians kept for the ratio.
}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Settled and interleaved unless the caller says otherwise.
  benchsupport::MedianReporter reporter;
  benchsupport::runBenchmarks(argc, argv,
                              {"--benchmark_min_warmup_time=0.5", "--benchmark_enable_random_interleaving=true"},
                              reporter);
  const double table = reporter.median("BM_ScanThroughTable"), raw = reporter.median("BM_RawDecodeOfTheFile");
  if (table > 0 && raw > 0) std::printf("table / raw (medians): %.2f (goal: at most 3)\n", table / raw);
  return 0;
}
