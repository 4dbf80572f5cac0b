// Scanning and appending table-D records through db::Table, against reading
// the same bytes raw from the .DBF and .DBT files (the limit).
//
// VIRDO_BENCH_RECORDS sets the number of records (default 100000, each with
// a 6000-byte SUMMATRIX BLOB, so about 620 MB on disk); the files go to a
// temporary folder that is removed at the end.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/db/Table.h"

namespace {

int recordCount() {
  const char* env = std::getenv("VIRDO_BENCH_RECORDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 100000;
}

const QList<dbf::FieldDef> kTableD{
    {"CODE", 'C', 40, 0},      {"FILEEXP", 'C', 12, 0}, {"PERSNREXP", 'N', 10, 0},
    {"NAMEEXP", 'C', 40, 0},   {"BEMERKUNG", 'C', 100, 0}, {"DATUMEXP", 'C', 20, 0},
    {"DATUMFLEXP", 'D', 8, 0}, {"IDENTEXP", 'C', 40, 0}, {"DATUMEINL", 'D', 8, 0},
    {"SUMMATRIX", 'B', 10, 0}};

QTemporaryDir& folder() {
  static QTemporaryDir dir;
  return dir;
}
QString tablePath() { return folder().path() + "/BENCHD.DBF"; }

QByteArray sumMatrix(int i) {
  QByteArray b(6000, '\0');
  for (int k = 0; k < b.size(); k += 6) b[k] = char((i + k) & 0xFF);  // exponent bytes, 0x00 and 0x1A among them
  return b;
}

void writeTable(int n) {
  {
    db::Table t;
    t.setTableName(tablePath());
    t.createTable(kTableD);
    t.open();
    db::Field& code = t.fieldByName("CODE");
    db::Field& file = t.fieldByName("FILEEXP");
    db::Field& pers = t.fieldByName("PERSNREXP");
    db::Field& name = t.fieldByName("NAMEEXP");
    db::Field& bem = t.fieldByName("BEMERKUNG");
    db::Field& datum = t.fieldByName("DATUMEXP");
    db::Field& fl = t.fieldByName("DATUMFLEXP");
    db::Field& ident = t.fieldByName("IDENTEXP");
    db::Field& einl = t.fieldByName("DATUMEINL");
    db::Field& sum = t.fieldByName("SUMMATRIX");
    const QDate day(2024, 5, 17);
    for (int i = 0; i < n; ++i) {
      t.append();
      code.setAsString(QStringLiteral("Code %1").arg(i));
      file.setAsString(QStringLiteral("V%1.VRD").arg(i % 1000));
      pers.setAsInteger(i);
      name.setAsString(QStringLiteral("Versuchsperson %1").arg(i));
      bem.setAsString(QStringLiteral("Bemerkung zum Datensatz"));
      datum.setAsString(QStringLiteral("17.05.2024"));
      fl.setAsDate(day);
      ident.setAsString(QStringLiteral("ID-%1").arg(i));
      einl.setAsDate(day);
      sum.setAsBytes(sumMatrix(i));
      t.post();
    }
  }
}

void ensureTable() {
  static bool written = false;
  if (!written) writeTable(recordCount());
  written = true;
}

void BM_AppendThroughTable(benchmark::State& state) {
  const int n = recordCount();
  for (auto _ : state) writeTable(n);
  state.SetItemsProcessed(state.iterations() * n);
}

qint64 fileBytes() {
  return QFile(tablePath()).size() + QFile(folder().path() + "/BENCHD.DBT").size();
}

void BM_ScanThroughTable(benchmark::State& state) {
  const int n = recordCount();
  long long check = 0;
  ensureTable();
  for (auto _ : state) {
    db::Table t;
    t.setTableName(tablePath());
    t.open();
    QList<db::Field*> fields = t.fields();
    for (t.first(); !t.eof(); t.next()) {
      for (db::Field* f : fields) {
        switch (f->kind()) {
          case db::FieldKind::Number: check += f->asInteger(); break;
          case db::FieldKind::Date: check += f->asDate().day(); break;
          case db::FieldKind::Blob: check += f->asBytes().size(); break;
          default: check += f->asString().size(); break;
        }
      }
    }
    if (t.recordCount() != n) state.SkipWithError("wrong record count");
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

// The same reads straight through the file layer: what the dataset adds is
// the difference to BM_ScanThroughTable.
void BM_ScanThroughDbfFile(benchmark::State& state) {
  const int n = recordCount();
  long long check = 0;
  ensureTable();
  for (auto _ : state) {
    const auto f = dbf::DbfFile::open(tablePath());
    const int nf = int(f->fields().size());
    for (int r = 0; r < f->recordCount(); ++r) {
      if (f->isDeleted(r)) continue;
      for (int c = 0; c < nf; ++c) {
        const QVariant v = f->value(r, c);
        check += v.typeId() == QMetaType::QByteArray ? v.toByteArray().size() : v.toString().size();
      }
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

void BM_RawReadOfTheFiles(benchmark::State& state) {
  const int n = recordCount();
  QByteArray block(1 << 16, Qt::Uninitialized);
  long long check = 0;
  ensureTable();
  for (auto _ : state) {
    for (const QString& p : {tablePath(), folder().path() + "/BENCHD.DBT"}) {
      QFile f(p);
      if (!f.open(QIODevice::ReadOnly)) state.SkipWithError("cannot open");
      for (qint64 got; (got = f.read(block.data(), block.size())) > 0;) check += block[int(got - 1)];
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

BENCHMARK(BM_AppendThroughTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScanThroughTable)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_ScanThroughDbfFile)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(BM_RawReadOfTheFiles)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
