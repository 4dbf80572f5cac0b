// Fuzz target of the dBASE reader: arbitrary bytes as a table and its memo
// file must give values or a DbfError, never a crash or a read out of bounds.
//
// Input: a 4-byte little-endian length n, then n bytes of .DBF, then the
// .DBT (scripts/fuzz seeds the corpus from tests/fixtures/dbf in this form).
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "platform/dbf/DbfFile.h"

namespace {

QString folder;

void put(const QString& path, const uint8_t* data, size_t n) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) abort();
  if (f.write(reinterpret_cast<const char*>(data), qint64(n)) != qint64(n)) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char name[] = "/tmp/fuzz_dbf.XXXXXX";
  if (!mkdtemp(name)) abort();
  folder = QString::fromLocal8Bit(name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  size_t n = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
  data += 4;
  size -= 4;
  if (n > size) n = size;
  const QString dbfPath = folder + QStringLiteral("/F.DBF");
  put(dbfPath, data, n);
  put(folder + QStringLiteral("/F.DBT"), data + n, size - n);
  try {
    auto t = dbf::DbfFile::open(dbfPath);
    const int count = t->recordCount();
    for (int r = 0; r < count && r < 64; ++r) {
      t->isDeleted(r);
      t->record(r);
    }
    // The write paths on whatever header was accepted.
    if (count > 0) {
      const QList<QVariant> first = t->record(0);
      const int rec = t->append(first);
      t->record(rec);
      t->update(0, first);
      t->setDeleted(rec, true);
    }
    t->indexCount();
  } catch (const rt::Error&) {
    // DbfError, or a conversion error raised by the run-time layer
  }
  return 0;
}
