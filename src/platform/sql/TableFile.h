// A table file as the SQL module and the live cursors see it: a dBASE table,
// or a Paradox own table (".DB"), behind one interface.
//
// Records are addressed by position 0..recordCount()-1; removed dBASE records
// keep their position (isDeleted), removed Paradox records leave it, so the
// rows of SQL are row ids that stay with their record (the record number for
// dBASE). Values and fields follow dbf::DbfFile; a Paradox field is shown as
// the dBASE field that holds its values: A n as C n; S, I, + as N 6.0 / N 11.0;
// N as F 20.4, $ as N 20.2, # n as N 20.n; D, L, M as D, L, M; B, F, O, G, Y as
// B; T and @ as C (texts "HH:mm:ss" and "dd.MM.yyyy HH:mm:ss").
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

#include "platform/dbf/DbfFile.h"

namespace sql {

class TableFile {
 public:
  virtual ~TableFile() = default;
  // The shared file object of `path` (a resolved table path): Paradox for
  // ".DB", dBASE otherwise. The file layer's error when it cannot be read.
  static std::shared_ptr<TableFile> open(const QString& path);
  static bool exists(const QString& path);
  static bool isParadox(const QString& path);

  virtual QString path() const = 0;
  // The shared file object behind it: equal for two opens of one file.
  virtual const void* identity() const = 0;
  virtual QList<dbf::FieldDef> fields() const = 0;
  virtual int fieldCount() const { return int(fields().size()); }
  virtual int recordCount() const = 0;
  virtual bool isDeleted(int rec) const = 0;
  virtual QVariant value(int rec, int field) const = 0;
  // The stored bytes of a plain field of a dBASE file (DbfFile::fieldBytes);
  // null where there are none to read directly.
  virtual const char* fieldBytes(int, int) const { return nullptr; }
  virtual QList<QVariant> record(int rec) const = 0;
  virtual qint64 rowId(int rec) const = 0;
  virtual int recordOfRowId(qint64 id) const = 0;  // -1 when it is gone
  virtual quint64 generation() const = 0;
  // For the duration of one statement: records looked up are kept for
  // further lookups (DbfFile::keepLookups).
  virtual void keepLookups(bool) {}

  virtual int append(const QList<QVariant>& values) = 0;
  virtual void update(int rec, const QList<QVariant>& values) = 0;
  virtual void remove(int rec) = 0;
  // The changes of one statement, all or nothing. begin() before the first;
  // sync() writes what is still pending and may fail, the statement is then
  // rolled back; commit() keeps the changes; rollback() undoes them (false
  // when that failed somewhere). A dBASE table writes each change at once
  // under its lock and writes the snapshot back at rollback
  // (DbfFile::begin); a Paradox table keeps them in memory and writes them
  // at sync as one replacement (PxFile::beginBatch).
  virtual void begin() = 0;
  virtual void sync() {}
  virtual void commit() = 0;
  virtual bool rollback() = 0;
};

}  // namespace sql
