// DBGrid: the dataset's display rows as a table model; the view's current
// row and the dataset's cursor kept together.
#include "platform/ui/DBGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QStyledItemDelegate>

#include "platform/ui/Port.h"

namespace ui {

namespace {
bool isPlaceholderKind(db::FieldKind k) {
  return k == db::FieldKind::Memo || k == db::FieldKind::Blob;
}

QString placeholder(const db::Field& f, const QVariant& v) {
  const bool empty = v.isNull() || (v.typeId() == QMetaType::QString ? v.toString().isEmpty()
                                                                     : v.toByteArray().isEmpty());
  if (f.kind() == db::FieldKind::Memo)
    return empty ? QStringLiteral("(Memo)") : QStringLiteral("(MEMO)");
  return empty ? QStringLiteral("(Blob)") : QStringLiteral("(BLOB)");
}
}  // namespace

// ---- DataSetModel ----------------------------------------------------------

DataSetModel::DataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

db::DataSet* DataSetModel::dataSet() const { return ds_ && ds_->isActive() ? ds_.data() : nullptr; }

void DataSetModel::setDataSet(db::DataSet* ds) {
  if (ds_ != ds) {
    beginResetModel();
    ds_ = ds;
    shown_.clear();
    rows_ = 0;
    endResetModel();
  }
  reload();
}

void DataSetModel::setColumns(const QList<GridColumn>& columns) {
  chosen_ = columns;
  reload();
}

// A reset only when the columns or the number of rows changed, so that an
// open editor and the view's position survive a plain change of values.
void DataSetModel::reload() {
  QList<Shown> shown;
  int rows = 0;
  if (db::DataSet* ds = dataSet()) {
    if (chosen_.isEmpty()) {
      for (db::Field* f : ds->fields()) shown.push_back({f->name(), f->name()});
    } else {
      for (const GridColumn& c : chosen_) {
        if (!c.visible) continue;
        db::Field* f = ds->findField(c.fieldName);
        if (!f) continue;
        shown.push_back({f->name(), c.title.isEmpty() ? f->name() : c.title});
      }
    }
    rows = ds->displayRowCount();
  }
  bool same = rows == rows_ && shown.size() == shown_.size();
  for (int i = 0; same && i < shown.size(); ++i)
    same = shown[i].fieldName == shown_[i].fieldName && shown[i].title == shown_[i].title;
  if (!same) {
    beginResetModel();
    shown_ = shown;
    rows_ = rows;
    endResetModel();
  } else if (rows_ > 0 && !shown_.isEmpty()) {
    emit dataChanged(index(0, 0), index(rows_ - 1, int(shown_.size()) - 1));
    emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
  }
}

db::Field* DataSetModel::fieldAt(int column) const {
  db::DataSet* ds = dataSet();
  if (!ds || column < 0 || column >= shown_.size()) return nullptr;
  return ds->findField(shown_[column].fieldName);
}

int DataSetModel::columnOf(const db::Field* field) const {
  if (!field) return -1;
  for (int i = 0; i < shown_.size(); ++i)
    if (shown_[i].fieldName.compare(field->name(), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(shown_.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
  db::Field* f = fieldAt(index.column());
  if (!f || index.row() >= rows_) return QVariant();
  db::DataSet* ds = dataSet();
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      if (isPlaceholderKind(f->kind())) return placeholder(*f, ds->displayValue(index.row(), f->index()));
      return ds->displayText(index.row(), f->index());
    case Qt::TextAlignmentRole:
      if (f->kind() == db::FieldKind::Number) return int(Qt::AlignRight | Qt::AlignVCenter);
      return QVariant();
    default:
      return QVariant();
  }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (o == Qt::Horizontal)
    return section >= 0 && section < shown_.size() ? shown_[section].title : QVariant();
  // Row indicator: the current record, marked as new while inserting.
  db::DataSet* ds = dataSet();
  if (!ds || section != ds->currentDisplayRow()) return QString();
  return ds->state() == db::DataSet::State::Insert ? QStringLiteral("*") : QStringLiteral("▶");
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags fl = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  db::Field* f = fieldAt(index.column());
  db::DataSet* ds = dataSet();
  if (f && ds && !readOnly_ && ds->canModify() && !isPlaceholderKind(f->kind()) &&
      !f->isCalculated())
    fl |= Qt::ItemIsEditable;
  return fl;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  bool ok = false;
  guarded([&] { ok = writeCell(index, value.toString()); });
  return ok;
}

bool DataSetModel::writeCell(const QModelIndex& index, const QString& text) {
  db::DataSet* ds = dataSet();
  db::Field* f = fieldAt(index.column());
  if (!ds || !f) return false;
  // An editor closed without a change leaves the record alone.
  if (text == ds->displayText(index.row(), f->index())) return true;
  if (index.row() != ds->currentDisplayRow()) ds->moveToDisplayRow(index.row());
  if (!source_ || !source_->edit()) return false;
  f->setAsString(text);
  return true;
}

// ---- DBGrid ----------------------------------------------------------------

// Remembers the open cell editor, so that a post can store its text first.
class DBGrid::Delegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    // Typing into a cell puts the record into edit state, as typing into an
    // edit does, so that the navigator can post it.
    if (opening) opening(index);
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    editor = w;
    editing = index;
    filled = false;
    return w;
  }
  // A refresh of the values must not overwrite what is being typed.
  void setEditorData(QWidget* w, const QModelIndex& index) const override {
    if (w == editor && filled) return;
    QStyledItemDelegate::setEditorData(w, index);
    if (w == editor) filled = true;
  }
  void destroyEditor(QWidget* w, const QModelIndex& index) const override {
    if (w == editor) editor = nullptr;
    QStyledItemDelegate::destroyEditor(w, index);
  }
  mutable QPointer<QWidget> editor;
  mutable QPersistentModelIndex editing;
  mutable bool filled = false;
  std::function<void(const QModelIndex&)> opening;
};

DBGrid::DBGrid(QWidget* parent)
    : QTableView(parent),
      link_(new DataLink(this)),
      model_(new DataSetModel(this)),
      delegate_(new Delegate(this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &DBGrid::currentMoved);
  link_->refresh = [this] { refresh(); };
  link_->writePending = [this] { commitOpenEditor(); };
  delegate_->opening = [this](const QModelIndex& index) {
    guarded([&] {
      db::DataSet* ds = model_->dataSet();
      if (!ds || !link_->dataSource()) return;
      if (index.row() != ds->currentDisplayRow()) ds->moveToDisplayRow(index.row());
      link_->dataSource()->edit();
    });
  };
}

void DBGrid::setDataSource(db::DataSource* source) {
  for (const auto& c : fieldConnections_) disconnect(c);
  fieldConnections_.clear();
  model_->setDataSource(source);
  if (source)
    fieldConnections_ << connect(source, &db::DataSource::dataChange, this, [this](db::Field* f) {
      if (!f) return;  // record changes reach refresh() through the link
      const int row = model_->dataSet() ? model_->dataSet()->currentDisplayRow() : -1;
      if (row >= 0 && model_->columnCount() > 0)
        emit model_->dataChanged(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    });
  link_->setDataSource(source);
}

void DBGrid::setColumns(const QList<GridColumn>& columns) {
  columns_ = columns;
  model_->setColumns(columns);
  applyWidths();
  followCursor();
}

void DBGrid::setReadOnly(bool on) {
  model_->setReadOnly(on);
  model_->reload();
}

void DBGrid::refresh() {
  following_ = true;
  model_->setDataSet(link_->dataSource() ? link_->dataSource()->dataSet() : nullptr);
  following_ = false;
  applyWidths();
  followCursor();
}

void DBGrid::applyWidths() {
  for (int c = 0; c < model_->columnCount(); ++c) {
    db::Field* f = model_->fieldAt(c);
    for (const GridColumn& gc : columns_)
      if (f && gc.width > 0 && gc.fieldName.compare(f->name(), Qt::CaseInsensitive) == 0)
        setColumnWidth(c, gc.width);
  }
}

void DBGrid::followCursor() {
  db::DataSet* ds = model_->dataSet();
  const int row = ds ? ds->currentDisplayRow() : -1;
  following_ = true;
  if (row >= 0 && model_->columnCount() > 0) {
    const int col = qBound(0, selectedColumn_, model_->columnCount() - 1);
    const QModelIndex idx = model_->index(row, col);
    if (currentIndex() != idx) selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect);
  } else {
    selectionModel()->clearCurrentIndex();
  }
  following_ = false;
}

void DBGrid::currentMoved(const QModelIndex& current, const QModelIndex& previous) {
  if (following_ || !current.isValid()) return;
  selectedColumn_ = current.column();
  db::DataSet* ds = model_->dataSet();
  if (!ds || current.row() == previous.row() || current.row() == ds->currentDisplayRow()) return;
  guarded([&] { ds->moveToDisplayRow(current.row()); });
  followCursor();  // also when the move failed: back to the record that stayed
}

void DBGrid::commitOpenEditor() {
  QWidget* editor = delegate_->editor;
  if (!editor || !delegate_->editing.isValid()) return;
  const QByteArray prop = editor->metaObject()->userProperty().name();
  const QString text = editor->property(prop.constData()).toString();
  model_->writeCell(delegate_->editing, text);  // a failure stops the post, the editor stays
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier && state() != EditingState) {
    db::DataSet* ds = model_->dataSet();
    if (ds && ds->isActive() && !model_->isReadOnly() && ds->canModify()) guarded([ds] { ds->insert(); });
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

db::Field* DBGrid::selectedField() const { return model_->fieldAt(selectedIndex()); }

int DBGrid::selectedIndex() const {
  if (model_->columnCount() == 0) return -1;
  const QModelIndex cur = currentIndex();
  return cur.isValid() ? cur.column() : qBound(0, selectedColumn_, model_->columnCount() - 1);
}

void DBGrid::setSelectedIndex(int column) {
  selectedColumn_ = column;
  followCursor();
}

}  // namespace ui
