// DBGrid: a table view over the records of a dataset.
//
// One row per record (plus the new record while inserting), one column per
// chosen field (all fields when none are chosen), with titles and widths.
// The view's current row is the dataset's current record both ways: moving
// in the grid moves the shared cursor, moving the cursor elsewhere moves the
// grid. Memo and BLOB fields show a placeholder: "(MEMO)"/"(BLOB)" when they
// hold something, "(Memo)"/"(Blob)" when empty. Cells are edited in place
// unless the grid is read-only or the dataset cannot be changed; a cell is
// opened by typing or F2, so a double-click stays free for the form. The
// Insert key starts a new record where the grid and the dataset allow it; a
// dataset that refuses (its before-insert event raises) has its message shown.
#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include "platform/ui/DataLink.h"

namespace ui {

struct GridColumn {
  QString fieldName;
  QString title;  // empty: the field name
  int width = 0;  // pixels; 0: the view's default
  bool visible = true;
};

// The records of a dataset as a table model for DBGrid.
class DataSetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit DataSetModel(QObject* parent = nullptr);

  void setDataSet(db::DataSet* ds);
  db::DataSet* dataSet() const;
  void setColumns(const QList<GridColumn>& columns);
  void setReadOnly(bool on) { readOnly_ = on; }
  bool isReadOnly() const { return readOnly_; }
  // The field shown in a column, nullptr when there is none.
  db::Field* fieldAt(int column) const;
  int columnOf(const db::Field* field) const;
  // Re-reads the field list and row count.
  void reload();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Stores the text of a cell: moves to its record, enters edit state,
  // sets the field; the field's error passes on. False when refused.
  bool writeCell(const QModelIndex& index, const QString& text);

  // The source (for entering edit state on a write); set by DBGrid.
  void setDataSource(db::DataSource* source) { source_ = source; }

 private:
  struct Shown {
    QString fieldName;
    QString title;
  };
  QPointer<db::DataSet> ds_;
  QPointer<db::DataSource> source_;
  QList<GridColumn> chosen_;
  QList<Shown> shown_;
  int rows_ = 0;
  bool readOnly_ = false;
};

class DBGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

 public:
  explicit DBGrid(QWidget* parent = nullptr);

  db::DataSource* dataSource() const { return link_->dataSource(); }
  void setDataSource(db::DataSource* source);
  // A grid has no single field; the name is kept for forms that set one.
  QString dataField() const { return link_->dataField(); }
  void setDataField(const QString& name) { link_->setDataField(name); }

  // Chosen columns; empty: every field of the dataset in its order.
  const QList<GridColumn>& columns() const { return columns_; }
  void setColumns(const QList<GridColumn>& columns);
  bool isReadOnly() const { return model_->isReadOnly(); }
  void setReadOnly(bool on);

  // The field of the selected column (the first column when none is
  // selected), nullptr without a field.
  db::Field* selectedField() const;
  int selectedIndex() const;
  void setSelectedIndex(int column);

  DataSetModel* dataSetModel() const { return model_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void reload();
  void refresh();
  void followCursor();
  void currentMoved(const QModelIndex& current, const QModelIndex& previous);
  void applyWidths();
  void commitOpenEditor();

  class Delegate;
  DataLink* link_;
  DataSetModel* model_;
  Delegate* delegate_;
  QList<GridColumn> columns_;
  QList<QMetaObject::Connection> fieldConnections_;
  bool following_ = false;
  int selectedColumn_ = 0;
};

}  // namespace ui
