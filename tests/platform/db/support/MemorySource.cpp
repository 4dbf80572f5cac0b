#include "platform/db/support/MemorySource.h"

#include "platform/rt/Errors.h"

namespace dbtest {

int MemorySource::rowOfId(qint64 id) const {
  for (int i = 0; i < int(rows_.size()); ++i)
    if (rows_[i].id == id) return i;
  return -1;
}

int MemorySource::appendRow(const QList<QVariant>& values) {
  if (failWrites_) throw rt::IoError(rt::io::kWriteError);
  rows_.push_back({nextId_++, values});
  ++generation_;
  ++writes_;
  return int(rows_.size()) - 1;
}

void MemorySource::updateRow(int row, const QList<QVariant>& values) {
  if (failWrites_) throw rt::IoError(rt::io::kWriteError);
  rows_.at(row).values = values;
  ++generation_;
  ++writes_;
}

void MemorySource::deleteRow(int row) {
  if (failWrites_) throw rt::IoError(rt::io::kWriteError);
  rows_.erase(rows_.begin() + row);
  ++generation_;
  ++writes_;
}

QString MemorySource::column0() const {
  QString out;
  for (const Row& r : rows_) out += r.values.value(0).toString() + QLatin1Char(';');
  return out;
}

std::shared_ptr<MemorySource> makeSource(const QStringList& texts) {
  auto src = std::make_shared<MemorySource>(
      QList<dbf::FieldDef>{{QStringLiteral("TEXT"), 'C', 10, 0}, {QStringLiteral("NUM"), 'N', 10, 2}});
  for (const QString& t : texts) src->appendRow({t, QVariant()});
  return src;
}

}  // namespace dbtest
