// Tables for the widget tests: a real dBASE table in a temporary folder, and
// a read-only dataset (like a query result) over fixed rows.
#pragma once

#include <QTemporaryDir>
#include <QWidget>
#include <memory>

#include "platform/db/DataSource.h"
#include "platform/db/Table.h"

namespace uitest {

// A dBASE table T.DBF with the given fields and rows, opened, with one data
// source. rows: one QVariant per field.
struct TempTable {
  TempTable(const QList<dbf::FieldDef>& fields, const QList<QList<QVariant>>& rows);
  // A second cursor on the same file (another form's table component).
  std::unique_ptr<db::Table> openAnother() const;
  // The stored value of `field` in record `row`, read through a fresh cursor.
  QVariant stored(int row, const QString& field) const;
  int storedCount() const;

  QTemporaryDir dir;
  db::Table table;
  db::DataSource source;
};

// Read-only rows, fields all text of width 20.
class FixedDataSet : public db::DataSet {
 public:
  FixedDataSet(const QStringList& fieldNames, const QList<QList<QVariant>>& rows);

 protected:
  std::shared_ptr<db::RowSource> openSource() override;

 private:
  QStringList names_;
  QList<QList<QVariant>> rows_;
};

// Types `text` into `w` key by key, as the person would ('\n' is Return).
void typeText(QWidget* w, const QString& text);
// Sends a focus-out event (what leaving the control does).
void loseFocus(QWidget* w);

}  // namespace uitest
