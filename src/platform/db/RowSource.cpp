#include "platform/db/RowSource.h"

#include "platform/db/DatabaseError.h"
#include "platform/dbf/FieldCodec.h"

namespace db {

namespace {
[[noreturn]] void readOnly() {
  throw DatabaseError(QStringLiteral("Die Datenmenge kann nicht verändert werden."));
}
}  // namespace

QList<QVariant> RowSource::row(int r) const {
  const int n = int(fields().size());
  QList<QVariant> out;
  out.reserve(n);
  for (int f = 0; f < n; ++f) out.append(value(r, f));
  return out;
}

QString RowSource::text(int r, int field) const { return dbf::codec::displayText(value(r, field)); }

int RowSource::rowOfId(qint64 id) const {
  return id >= 0 && id < rowCount() ? int(id) : -1;
}

int RowSource::appendRow(const QList<QVariant>&) { readOnly(); }
void RowSource::updateRow(int, const QList<QVariant>&) { readOnly(); }
void RowSource::deleteRow(int) { readOnly(); }

}  // namespace db
