// Scanning and appending table-D records through db::Table, against reading
// the same bytes raw from the .DBF and .dbt files (the limit).
//
// VIRDO_BENCH_RECORDS sets the number of records (default 100000, each with
// a 6000-byte SUMMATRIX BLOB, so about 620 MB on disk); the files go to a
// temporary folder that is removed at the end.
//
// Fairness: the scanned files are written once, synced to disk and read once
// before anything is timed (a freshly written file reads about twice as slow
// as a settled one); the append benchmark writes a table of its own, so it
// never unsettles them. The raw read and the scans run as repetitions in
// random interleaving, so load from other programs on the machine falls on
// all of them alike; the medians and their ratios are printed at the end.
// Both scans read every field of every record the same way: numbers as
// integers, dates as dates, BLOBs as bytes, the rest as text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/db/Table.h"
#include "platform/rt/Arith.h"
#include "support/Medians.h"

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

// The table's files as the file layer wrote them (the memo file's extension
// is the lower-case ".dbt").
QStringList tableFiles(const QString& table) {
  const auto f = dbf::DbfFile::open(table);
  return {f->path(), f->memoPath()};
}

void writeTable(const QString& path, int n) {
  db::Table t;
  t.setTableName(path);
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

long long rawRead(const QStringList& files) {
  static QByteArray block(1 << 16, Qt::Uninitialized);
  long long check = 0;
  for (const QString& p : files) {
    QFile f(p);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (qint64 got; (got = f.read(block.data(), block.size())) > 0;) check += block[int(got - 1)];
  }
  return check;
}

void syncFiles(const QStringList& files) {
  for (const QString& p : files) {
    const int fd = ::open(QFile::encodeName(p).constData(), O_RDONLY);
    if (fd >= 0) {
      ::fsync(fd);
      ::close(fd);
    }
  }
}

// Written once, synced, then read once: every timed read sees settled files.
const QStringList& settledFiles() {
  static const QStringList files = [] {
    writeTable(tablePath(), recordCount());
    const QStringList fs = tableFiles(tablePath());
    syncFiles(fs);
    QThread::msleep(500);
    benchmark::DoNotOptimize(rawRead(fs));
    return fs;
  }();
  return files;
}

qint64 fileBytes() {
  qint64 n = 0;
  for (const QString& p : settledFiles()) n += QFile(p).size();
  return n;
}

void BM_AppendThroughTable(benchmark::State& state) {
  const int n = recordCount();
  const QString path = folder().path() + "/BENCHA.DBF";
  for (auto _ : state) writeTable(path, n);
  state.SetItemsProcessed(state.iterations() * n);
  // Untimed: its dirty pages written out and the table removed, so that the
  // kernel's write-back of 600 MB does not fall on the scans timed after it.
  const QStringList fs = tableFiles(path);
  syncFiles(fs);
  for (const QString& p : fs) QFile::remove(p);
  QThread::msleep(500);
}

void BM_ScanThroughTable(benchmark::State& state) {
  const int n = recordCount();
  long long check = 0;
  settledFiles();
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
  settledFiles();
  for (auto _ : state) {
    const auto f = dbf::DbfFile::open(tablePath());
    const int nf = int(f->fields().size());
    for (int r = 0; r < f->recordCount(); ++r) {
      if (f->isDeleted(r)) continue;
      for (int c = 0; c < nf; ++c) {
        const QVariant v = f->value(r, c);
        switch (v.typeId()) {
          case QMetaType::Double: check += rt::Round(v.toDouble()); break;
          case QMetaType::QDate: check += v.toDate().day(); break;
          case QMetaType::QByteArray: check += v.toByteArray().size(); break;
          default: check += v.toString().size(); break;
        }
      }
    }
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}

void BM_RawReadOfTheFiles(benchmark::State& state) {
  const int n = recordCount();
  long long check = 0;
  const QStringList& files = settledFiles();
  for (auto _ : state) {
    const long long c = rawRead(files);
    if (c < 0) state.SkipWithError("cannot open");
    check += c;
  }
  benchmark::DoNotOptimize(check);
  state.SetItemsProcessed(state.iterations() * n);
  state.SetBytesProcessed(state.iterations() * fileBytes());
}


BENCHMARK(BM_AppendThroughTable)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScanThroughTable)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_ScanThroughDbfFile)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);
BENCHMARK(BM_RawReadOfTheFiles)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9);

}  // namespace

// Prints the runs and then the median of each scan over the median raw read.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchsupport::MedianReporter reporter;
  benchsupport::runBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}, reporter);
  const double raw = reporter.median("BM_RawReadOfTheFiles");
  if (raw <= 0) return 0;
  for (const char* scan : {"BM_ScanThroughTable", "BM_ScanThroughDbfFile"})
    if (reporter.median(scan) > 0) std::printf("%s / raw read (medians) = %.2f\n", scan, reporter.median(scan) / raw);
  return 0;
}
