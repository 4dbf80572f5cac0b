// Local SQL over dBASE files against the same statements on native SQLite
// tables holding the same data: the selection join (data sets with 20 x 50
// sum matrices joined to an own data table, ordered by CODE) and a full
// SELECT * of the data-set table. Both sides read their rows into the same
// in-memory result. The ratios of the medians are printed after the run.
//
// Fairness: the native side has the index the dBASE side builds and keeps
// across statements, an equality index on the looked-up table's CODE
// (without one SQLite builds an automatic index on every query). An index on
// D.CODE as well would also hand SQLite the order of ORDER BY S.CODE, which
// the dBASE side has no index for; that case runs too (BM_JoinNativeOrdered),
// for comparison. Both connections keep temporary data (the sorter) in
// memory; the dBASE files are synced and read once before anything is timed;
// freed memory stays with the process (a page fault for every fresh page
// otherwise falls on whichever side allocates first); the benchmarks run as
// repetitions in random interleaving, so load from other programs falls on
// both sides alike.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDate>
#include <QRandomGenerator>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/dbf/DbfFile.h"
#include "platform/sql/Engine.h"
#include "support/Medians.h"

namespace {

constexpr int kRows = 10000;
constexpr int kMatrixBytes = 20 * 50 * 6;

struct Data {
  QTemporaryDir dir;
  QString d, e;
  sqlite3* native = nullptr;

  Data() {
    const QList<dbf::FieldDef> dFields{{"CODE", 'C', 40, 0},      {"FILEEXP", 'C', 12, 0},  {"PERSNREXP", 'N', 10, 0},
                                       {"NAMEEXP", 'C', 40, 0},   {"BEMERKUNG", 'C', 100, 0}, {"DATUMEXP", 'C', 20, 0},
                                       {"DATUMFLEXP", 'D', 8, 0}, {"IDENTEXP", 'C', 40, 0}, {"DATUMEINL", 'D', 8, 0},
                                       {"SUMMATRIX", 'B', 10, 0}};
    auto fd = dbf::DbfFile::create(dir.filePath("BENCHD.DBF"), dFields);
    auto fe = dbf::DbfFile::create(dir.filePath("EIGEN.DBF"), {{"CODE", 'C', 40, 0}, {"GRUPPE", 'N', 10, 4}});
    d = fd->path();
    e = fe->path();
    sqlite3_open(":memory:", &native);
    sqlite3_exec(native,
                 "CREATE TABLE d(CODE TEXT, FILEEXP TEXT, PERSNREXP REAL, NAMEEXP TEXT, BEMERKUNG TEXT, DATUMEXP TEXT,"
                 " DATUMFLEXP TEXT, IDENTEXP TEXT, DATUMEINL TEXT, SUMMATRIX BLOB);"
                 "CREATE TABLE e(CODE TEXT, GRUPPE REAL); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insD = nullptr;
    sqlite3_stmt* insE = nullptr;
    sqlite3_prepare_v2(native, "INSERT INTO d VALUES(?,?,?,?,?,?,?,?,?,?)", -1, &insD, nullptr);
    sqlite3_prepare_v2(native, "INSERT INTO e VALUES(?,?)", -1, &insE, nullptr);
    QRandomGenerator rng(42);
    QList<int> order(kRows);
    for (int i = 0; i < kRows; ++i) order[i] = i;
    for (int i = kRows - 1; i > 0; --i) std::swap(order[i], order[int(rng.bounded(i + 1))]);
    auto text = [](sqlite3_stmt* s, int k, const QString& v) {
      const QByteArray b = v.toUtf8();
      sqlite3_bind_text(s, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    for (int i = 0; i < kRows; ++i) {
      const int n = order[i];
      const QString code = QStringLiteral("VP%1").arg(n, 5, 10, QChar(u'0'));
      QByteArray matrix(kMatrixBytes, '\0');
      for (int b = 0; b < kMatrixBytes; ++b) matrix[b] = char((n + b) & 0xFF);
      const QList<QVariant> row{code, QStringLiteral("VP%1.VRD").arg(n % 100), double(n), QStringLiteral("Name %1").arg(n),
                                QStringLiteral("Bemerkung zum Datensatz %1").arg(n), QStringLiteral("01.02.1996"),
                                QDate(1996, 2, 1), QStringLiteral("VP%1.VRD|%2").arg(n % 100).arg(n), QDate(1996, 3, 1),
                                matrix};
      fd->append(row);
      for (int k = 0; k < row.size(); ++k) {
        const QVariant& v = row[k];
        if (k == 9) sqlite3_bind_blob(insD, k + 1, matrix.constData(), int(matrix.size()), SQLITE_TRANSIENT);
        else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(insD, k + 1, v.toDouble());
        else if (v.typeId() == QMetaType::QDate) text(insD, k + 1, v.toDate().toString(Qt::ISODate));
        else text(insD, k + 1, v.toString());
      }
      sqlite3_step(insD);
      sqlite3_reset(insD);
    }
    for (int i = kRows - 1; i >= 0; --i) {
      const int n = order[i];
      const QString code = QStringLiteral("VP%1").arg(n, 5, 10, QChar(u'0'));
      fe->append({code, double(n % 7)});
      text(insE, 1, code);
      sqlite3_bind_double(insE, 2, double(n % 7));
      sqlite3_step(insE);
      sqlite3_reset(insE);
    }
    sqlite3_finalize(insD);
    sqlite3_finalize(insE);
    sqlite3_exec(native,
                 "CREATE INDEX e_code ON e(CODE);"
                 "CREATE TABLE d_ordered AS SELECT * FROM d; CREATE INDEX d_ordered_code ON d_ordered(CODE); COMMIT;"
                 " PRAGMA temp_store = MEMORY",
                 nullptr, nullptr, nullptr);
    sqlite3_exec(sql::Engine::instance().handle(), "PRAGMA temp_store = MEMORY", nullptr, nullptr, nullptr);
    for (const QString& p : {fd->path(), fd->memoPath(), fe->path()}) {
      const int h = ::open(QFile::encodeName(p).constData(), O_RDONLY);
      if (h < 0) continue;
      ::fsync(h);
      char block[1 << 16];
      while (::read(h, block, sizeof block) > 0) {
      }
      ::close(h);
    }
  }
  ~Data() { sqlite3_close(native); }
};

Data& data() {
  static Data d;
  return d;
}

QString joinSql(const QString& d, const QString& e) {
  return QStringLiteral("SELECT *\nFROM %1 S, %2 E\nWHERE  (S.CODE = E.CODE)\n\n ORDER BY S.CODE").arg(d, e);
}

void runNative(benchmark::State& state, const char* text) {
  sqlite3* db = data().native;
  for (auto _ : state) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, text, -1, &st, nullptr);
    sql::ResultSet rs = sql::Engine::readAll(st);
    sqlite3_finalize(st);
    if (rs.rows.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(rs);
  }
}

void runDbf(benchmark::State& state, const QString& text) {
  for (auto _ : state) {
    sql::ResultSet rs = sql::Engine::instance().select(text, QString());
    if (rs.rows.size() != kRows) state.SkipWithError("wrong row count");
    benchmark::DoNotOptimize(rs);
  }
}

void BM_JoinDbf(benchmark::State& s) { runDbf(s, joinSql('"' + data().d + '"', '"' + data().e + '"')); }
void BM_JoinNative(benchmark::State& s) {
  runNative(s, "SELECT *\nFROM d S, e E\nWHERE  (S.CODE = E.CODE)\n\n ORDER BY S.CODE");
}
void BM_JoinNativeOrdered(benchmark::State& s) {
  runNative(s, "SELECT *\nFROM d_ordered S, e E\nWHERE  (S.CODE = E.CODE)\n\n ORDER BY S.CODE");
}
void BM_FullDbf(benchmark::State& s) { runDbf(s, QStringLiteral("SELECT * FROM \"%1\"").arg(data().d)); }
void BM_FullNative(benchmark::State& s) { runNative(s, "SELECT * FROM d"); }

// The floor set by the file layer: every value of every record read through
// the shared file object, without SQL.
void BM_FullFileOnly(benchmark::State& s) {
  auto file = dbf::DbfFile::open(data().d);
  for (auto _ : s) {
    QList<QList<QVariant>> rows;
    const int n = file->recordCount();
    for (int rec = 0; rec < n; ++rec)
      if (!file->isDeleted(rec)) rows.append(file->record(rec));
    benchmark::DoNotOptimize(rows);
  }
}

BENCHMARK(BM_JoinDbf)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_JoinNative)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_JoinNativeOrdered)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_FullDbf)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_FullNative)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);
BENCHMARK(BM_FullFileOnly)->Unit(benchmark::kMillisecond)->Repetitions(9)->MinTime(0.2);

}  // namespace

// Prints the runs and then dbf time / native time per statement (medians).
int main(int argc, char** argv) {
  // Freed memory kept for reuse instead of handed back to the system.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  data();
  benchsupport::MedianReporter reporter;
  benchsupport::runBenchmarks(argc, argv, {"--benchmark_enable_random_interleaving=true"}, reporter);
  for (const std::string q : {"Join", "Full"}) {
    const double native = reporter.median("BM_" + q + "Native");
    if (native > 0) std::printf("%s: dbf / native = %.2f\n", q.c_str(), reporter.median("BM_" + q + "Dbf") / native);
  }
  const double ordered = reporter.median("BM_JoinNativeOrdered");
  if (ordered > 0)
    std::printf("Join: dbf / native with an index on D.CODE too = %.2f\n", reporter.median("BM_JoinDbf") / ordered);
  return 0;
}
