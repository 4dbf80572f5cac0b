// What a cursor reads and writes: a list of rows with typed columns.
//
// A DataSet works over any RowSource. Tables use a source over one dBASE file
// that skips deleted records; the SQL layer supplies read-only sources over
// query results and live sources over a filtered set of records.
//
// Values follow dbf::DbfFile::value: C as QString (trailing blanks trimmed),
// N/F as double or null, D as QDate, L as bool, M as QString, B/G as
// QByteArray. Rows are numbered 0..rowCount()-1 in the source's order.
//
// Coherence: generation() increases whenever the rows may have changed (also
// through other cursors on the same file or through SQL). A cursor that sees a
// new generation re-finds its current row by rowId().
#pragma once

#include <QList>
#include <QVariant>

#include "platform/dbf/DbfFile.h"

namespace db {

class RowSource {
 public:
  virtual ~RowSource() = default;

  virtual QList<dbf::FieldDef> fields() const = 0;
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, int field) const = 0;
  // The value's text as a field shows it (dbf::codec::displayText); a source
  // may give it without building the value first.
  virtual QString text(int row, int field) const;
  virtual QList<QVariant> row(int row) const;  // all columns of one row

  // Stable identity of a row across changes (a record number for tables);
  // used for bookmarks and to keep a cursor on its row. The default is the
  // row number itself.
  virtual qint64 rowId(int row) const { return row; }
  // The row of an id, -1 when it is gone.
  virtual int rowOfId(qint64 id) const;

  virtual quint64 generation() const = 0;

  // Writing. The defaults raise DatabaseError: the source is read-only.
  virtual bool isEditable() const { return false; }
  virtual int appendRow(const QList<QVariant>& values);  // returns the new row
  virtual void updateRow(int row, const QList<QVariant>& values);
  virtual void deleteRow(int row);
};

}  // namespace db
