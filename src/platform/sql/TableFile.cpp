// The two kinds of table file behind sql::TableFile.
#include "platform/sql/TableFile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTime>

#include "platform/px/PxFile.h"

namespace sql {

namespace {

class DbfTable : public TableFile {
 public:
  explicit DbfTable(std::shared_ptr<dbf::DbfFile> f) : f_(std::move(f)) {}
  QString path() const override { return f_->path(); }
  const void* identity() const override { return f_.get(); }
  QList<dbf::FieldDef> fields() const override { return f_->fields(); }
  int fieldCount() const override { return int(f_->fields().size()); }
  int recordCount() const override { return f_->recordCount(); }
  bool isDeleted(int rec) const override { return f_->isDeleted(rec); }
  QVariant value(int rec, int field) const override { return f_->value(rec, field); }
  const char* fieldBytes(int rec, int field) const override { return f_->fieldBytes(rec, field); }
  void keepLookups(bool on) override { f_->keepLookups(on); }
  QList<QVariant> record(int rec) const override { return f_->record(rec); }
  qint64 rowId(int rec) const override { return rec; }
  int recordOfRowId(qint64 id) const override { return id >= 0 && id < f_->recordCount() ? int(id) : -1; }
  quint64 generation() const override { return f_->generation(); }
  int append(const QList<QVariant>& values) override { return f_->append(values); }
  void update(int rec, const QList<QVariant>& values) override { f_->update(rec, values); }
  void remove(int rec) override { f_->setDeleted(rec, true); }
  void begin() override { f_->begin(); }
  void commit() override { f_->commit(); }
  bool rollback() override { return f_->rollback(); }

 private:
  std::shared_ptr<dbf::DbfFile> f_;
};

dbf::FieldDef shownAs(const px::FieldDef& f) {
  using px::FieldType;
  switch (f.type) {
    case FieldType::Alpha: return {f.name, 'C', f.size, 0};
    case FieldType::Short: return {f.name, 'N', 6, 0};
    case FieldType::Long:
    case FieldType::AutoInc: return {f.name, 'N', 11, 0};
    case FieldType::Number: return {f.name, 'F', 20, 4};
    case FieldType::Money: return {f.name, 'N', 20, 2};
    case FieldType::Bcd: return {f.name, 'N', 20, std::min(f.size, 18)};
    case FieldType::Date: return {f.name, 'D', 8, 0};
    case FieldType::Logical: return {f.name, 'L', 1, 0};
    case FieldType::Memo: return {f.name, 'M', 10, 0};
    case FieldType::Time: return {f.name, 'C', 12, 0};
    case FieldType::Timestamp: return {f.name, 'C', 19, 0};
    default: return {f.name, 'B', 10, 0};
  }
}

class PxTable : public TableFile {
 public:
  explicit PxTable(std::shared_ptr<px::PxFile> f) : f_(std::move(f)) {}
  QString path() const override { return f_->path(); }
  const void* identity() const override { return f_.get(); }
  QList<dbf::FieldDef> fields() const override {
    QList<dbf::FieldDef> out;
    for (const px::FieldDef& f : f_->fields()) out.append(shownAs(f));
    return out;
  }
  int recordCount() const override { return f_->recordCount(); }
  bool isDeleted(int) const override { return false; }
  QVariant value(int rec, int field) const override {
    QVariant v = f_->value(rec, field);
    show(v);
    return v;
  }
  QList<QVariant> record(int rec) const override {
    QList<QVariant> r = f_->record(rec);
    for (QVariant& v : r) show(v);
    return r;
  }
  qint64 rowId(int rec) const override { return f_->recordId(rec); }
  int recordOfRowId(qint64 id) const override { return f_->recordOfId(id); }
  quint64 generation() const override { return f_->generation(); }
  int append(const QList<QVariant>& values) override { return f_->append(values); }
  void update(int rec, const QList<QVariant>& values) override { f_->update(rec, values); }
  void remove(int rec) override { f_->remove(rec); }
  void begin() override {
    if (!f_->inBatch()) f_->beginBatch();
  }
  void sync() override { f_->commitBatch(); }
  void commit() override { f_->commitBatch(); }  // written at sync already
  bool rollback() override {
    f_->rollbackBatch();
    return true;
  }

 private:
  // A value made what the dBASE field shown for it holds, in place.
  static void show(QVariant& v) {
    switch (v.typeId()) {
      case QMetaType::Int: v = QVariant(double(v.toInt())); break;
      case QMetaType::QTime: {
        const QTime t = v.toTime();
        v = t.toString(t.msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
        break;
      }
      case QMetaType::QDateTime: v = v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); break;
      default: break;
    }
  }
  std::shared_ptr<px::PxFile> f_;
};

}  // namespace

bool TableFile::isParadox(const QString& path) {
  return QFileInfo(path).suffix().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0;
}

bool TableFile::exists(const QString& path) {
  return isParadox(path) ? px::PxFile::exists(path) : dbf::DbfFile::exists(path);
}

std::shared_ptr<TableFile> TableFile::open(const QString& path) {
  if (isParadox(path)) return std::make_shared<PxTable>(px::PxFile::open(path));
  return std::make_shared<DbfTable>(dbf::DbfFile::open(path));
}

}  // namespace sql
