// Table: a dataset over one dBASE file, and the row source over its live
// records.
#include "platform/db/Table.h"

#include <QDir>
#include <algorithm>

#include "platform/db/TableFileSource.h"

namespace db {

namespace {

// Maps row numbers to the record numbers of the live records. The map is
// rebuilt when the file changed behind it (another cursor, SQL); changes made
// through this source keep it current without a rescan, so appending many
// records stays linear.
class DbfRowSource : public RowSource {
 public:
  explicit DbfRowSource(std::shared_ptr<dbf::DbfFile> file) : file_(std::move(file)) {}

  QList<dbf::FieldDef> fields() const override { return file_->fields(); }
  int rowCount() const override {
    ensure();
    return int(recs_.size());
  }
  QVariant value(int row, int field) const override {
    ensure();
    if (row < 0 || row >= int(recs_.size())) return QVariant();
    return file_->value(recs_[row], field);
  }
  QString text(int row, int field) const override {
    ensure();
    if (row < 0 || row >= int(recs_.size())) return QString();
    return file_->text(recs_[row], field);
  }
  QList<QVariant> row(int row) const override {
    ensure();
    if (row < 0 || row >= int(recs_.size())) return QList<QVariant>(file_->fields().size());
    return file_->record(recs_[row]);
  }
  qint64 rowId(int row) const override {
    ensure();
    return row >= 0 && row < int(recs_.size()) ? recs_[row] : -1;
  }
  int rowOfId(qint64 id) const override {
    ensure();
    const auto it = std::lower_bound(recs_.begin(), recs_.end(), id);
    return it != recs_.end() && *it == id ? int(it - recs_.begin()) : -1;
  }
  quint64 generation() const override { return file_->generation(); }

  bool isEditable() const override { return true; }
  int appendRow(const QList<QVariant>& values) override {
    ensure();
    const quint64 before = file_->generation();
    const int rec = file_->append(values);
    if (file_->generation() != before + 1) {
      // Another process appended too: read the record list anew.
      scanned_ = false;
      ensure();
      return rowOfId(rec);
    }
    recs_.push_back(rec);
    seen_ = file_->generation();
    return int(recs_.size()) - 1;
  }
  void updateRow(int row, const QList<QVariant>& values) override {
    ensure();
    const quint64 before = file_->generation();
    file_->update(recs_.at(row), values);
    seen_ = file_->generation() == before + 1 ? file_->generation() : 0;
  }
  void deleteRow(int row) override {
    ensure();
    const quint64 before = file_->generation();
    file_->setDeleted(recs_.at(row), true);
    recs_.erase(recs_.begin() + row);
    seen_ = file_->generation() == before + 1 ? file_->generation() : 0;
  }

  const std::shared_ptr<dbf::DbfFile>& file() const { return file_; }

 private:
  void ensure() const {
    const quint64 g = file_->generation();
    if (scanned_ && g == seen_) return;
    recs_ = file_->liveRecords();
    seen_ = g;
    scanned_ = true;
  }

  std::shared_ptr<dbf::DbfFile> file_;
  mutable std::vector<int> recs_;
  mutable quint64 seen_ = 0;
  mutable bool scanned_ = false;
};

}  // namespace

std::shared_ptr<RowSource> makeDbfRowSource(std::shared_ptr<dbf::DbfFile> file) {
  return std::make_shared<DbfRowSource>(std::move(file));
}

std::shared_ptr<dbf::DbfFile> dbfFileOf(const RowSource* source) {
  if (const auto* s = dynamic_cast<const DbfRowSource*>(source)) return s->file();
  return nullptr;
}

Table::Table(QObject* parent) : DataSet(parent) {}
Table::~Table() = default;

void Table::requireClosed(const char* what) const {
  if (isActive())
    throw DatabaseError(QStringLiteral("%1 ist bei geöffneter Tabelle nicht möglich: %2")
                            .arg(QString::fromUtf8(what), filePath()));
}

void Table::setDatabaseName(const QString& folder) {
  if (folder == databaseName_) return;
  requireClosed("Das Ändern des Datenbanknamens");
  databaseName_ = folder;
}

void Table::setTableName(const QString& name) {
  if (name == tableName_) return;
  requireClosed("Das Ändern des Tabellennamens");
  tableName_ = name;
}

QString Table::filePath() const {
  if (tableName_.isEmpty() || QDir::isAbsolutePath(tableName_) || databaseName_.isEmpty()) return tableName_;
  QString dir = databaseName_;
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  return dir + tableName_;
}

namespace {
QString checkedPath(const Table& t) {
  if (t.tableName().isEmpty())
    throw DatabaseError(QStringLiteral("Kein Tabellenname angegeben."));
  return t.filePath();
}
}  // namespace

bool Table::exists() const {
  return !tableName_.isEmpty() && dbf::DbfFile::exists(filePath());
}

std::shared_ptr<RowSource> Table::openSource() {
  const QString path = checkedPath(*this);
  if (sql::TableFile::isParadox(path)) return makeTableFileRowSource(sql::TableFile::open(path));
  return makeDbfRowSource(dbf::DbfFile::open(path));
}

QList<dbf::FieldDef> Table::fieldDefs() const {
  if (isActive()) return sourceFields();
  if (sql::TableFile::isParadox(checkedPath(*this))) return sql::TableFile::open(checkedPath(*this))->fields();
  return dbf::DbfFile::open(checkedPath(*this))->fields();
}

int Table::indexDefCount() const {
  if (auto f = dbfFileOf(rowSource())) return f->indexCount();
  return dbf::DbfFile::open(checkedPath(*this))->indexCount();
}

void Table::createTable(const QList<dbf::FieldDef>& fields) {
  requireClosed("Das Anlegen der Tabelle");
  dbf::DbfFile::create(checkedPath(*this), fields);
}

void Table::emptyTable() {
  if (isActive()) {
    checkBrowseMode();
    dbfFileOf(rowSource())->empty();
    resync();
    return;
  }
  dbf::DbfFile::open(checkedPath(*this))->empty();
}

void Table::deleteTable() {
  requireClosed("Das Löschen der Tabelle");
  dbf::DbfFile::drop(checkedPath(*this));
}

}  // namespace db
