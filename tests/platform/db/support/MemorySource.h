// An editable in-memory row source and a dataset over it, so the cursor rules
// are tested apart from the file layer.
#pragma once

#include <QStringList>
#include <vector>

#include "platform/db/DataSet.h"

namespace dbtest {

class MemorySource : public db::RowSource {
 public:
  explicit MemorySource(QList<dbf::FieldDef> fields) : fields_(std::move(fields)) {}

  QList<dbf::FieldDef> fields() const override { return fields_; }
  int rowCount() const override { return int(rows_.size()); }
  QVariant value(int row, int field) const override { return rows_.at(row).values.value(field); }
  qint64 rowId(int row) const override { return rows_.at(row).id; }
  int rowOfId(qint64 id) const override;
  quint64 generation() const override { return generation_; }
  bool isEditable() const override { return editable_; }
  int appendRow(const QList<QVariant>& values) override;
  void updateRow(int row, const QList<QVariant>& values) override;
  void deleteRow(int row) override;

  void setEditable(bool on) { editable_ = on; }
  // Every write raises an I/O error (a full disk).
  void setFailWrites(bool on) { failWrites_ = on; }
  int writes() const { return writes_; }
  // The first column of every row as text, each followed by ';' (so one
  // empty row reads ";").
  QString column0() const;

 private:
  struct Row {
    qint64 id;
    QList<QVariant> values;
  };
  QList<dbf::FieldDef> fields_;
  std::vector<Row> rows_;
  qint64 nextId_ = 0;
  quint64 generation_ = 1;
  bool editable_ = true;
  bool failWrites_ = false;
  int writes_ = 0;
};

class MemoryDataSet : public db::DataSet {
 public:
  explicit MemoryDataSet(std::shared_ptr<MemorySource> src) : src_(std::move(src)) {}
  MemorySource& mem() { return *src_; }

 protected:
  std::shared_ptr<db::RowSource> openSource() override { return src_; }

 private:
  std::shared_ptr<MemorySource> src_;
};

// Fields TEXT C 10, NUM N 10.2.
std::shared_ptr<MemorySource> makeSource(const QStringList& texts = {});

}  // namespace dbtest
