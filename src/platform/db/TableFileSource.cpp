// The row source of a Table over a sql::TableFile: live records in file
// order, row ids from the file, changes written through it.
#include "platform/db/TableFileSource.h"

#include <vector>

#include "platform/dbf/FieldCodec.h"
#include "platform/rt/Variant.h"

namespace db {

namespace {

class TableFileSource : public RowSource {
 public:
  explicit TableFileSource(std::shared_ptr<sql::TableFile> file) : file_(std::move(file)) {}

  QList<dbf::FieldDef> fields() const override { return file_->fields(); }
  int rowCount() const override {
    ensure();
    return int(recs_.size());
  }
  QVariant value(int row, int field) const override {
    ensure();
    if (row < 0 || row >= int(recs_.size())) return QVariant();
    return file_->value(recs_[size_t(row)], field);
  }
  QString text(int row, int field) const override {
    QVariant v = value(row, field);
    if (v.typeId() == QMetaType::QString) return rt::movedOut<QString>(v);
    return dbf::codec::displayText(v);
  }
  QList<QVariant> row(int row) const override {
    ensure();
    if (row < 0 || row >= int(recs_.size())) return QList<QVariant>(file_->fields().size());
    return file_->record(recs_[size_t(row)]);
  }
  qint64 rowId(int row) const override {
    ensure();
    return row >= 0 && row < int(recs_.size()) ? file_->rowId(recs_[size_t(row)]) : -1;
  }
  int rowOfId(qint64 id) const override {
    ensure();
    const int rec = file_->recordOfRowId(id);
    if (rec < 0 || file_->isDeleted(rec)) return -1;
    for (size_t r = 0; r < recs_.size(); ++r)
      if (recs_[r] == rec) return int(r);
    return -1;
  }
  quint64 generation() const override { return file_->generation(); }

  bool isEditable() const override { return true; }
  int appendRow(const QList<QVariant>& values) override {
    file_->append(values);
    scanned_ = false;
    ensure();
    return int(recs_.size()) - 1;
  }
  void updateRow(int row, const QList<QVariant>& values) override {
    ensure();
    file_->update(recs_.at(size_t(row)), values);
  }
  void deleteRow(int row) override {
    ensure();
    file_->remove(recs_.at(size_t(row)));
  }

 private:
  void ensure() const {
    const quint64 g = file_->generation();
    if (scanned_ && g == seen_) return;
    recs_.clear();
    const int n = file_->recordCount();
    recs_.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
      if (!file_->isDeleted(r)) recs_.push_back(r);
    seen_ = g;
    scanned_ = true;
  }

  std::shared_ptr<sql::TableFile> file_;
  mutable std::vector<int> recs_;
  mutable quint64 seen_ = 0;
  mutable bool scanned_ = false;
};

}  // namespace

std::shared_ptr<RowSource> makeTableFileRowSource(std::shared_ptr<sql::TableFile> file) {
  return std::make_shared<TableFileSource>(std::move(file));
}

}  // namespace db
