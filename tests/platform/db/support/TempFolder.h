// A temporary program folder for one test.
#pragma once

#include <QTemporaryDir>
#include <QVariant>
#include <cstdlib>

#include "platform/dbf/DbfFile.h"

namespace dbtest {

struct TempFolder {
  QTemporaryDir dir;
  TempFolder() { qputenv("VIRDO_PROGRAMMVERZEICHNIS", (dir.path() + "/").toUtf8()); }
  QString folder() const { return dir.path() + "/"; }
  QString path(const QString& name) const { return dir.path() + "/" + name; }
  // A table with these fields and rows, written through the file layer.
  void table(const QString& name, const QList<dbf::FieldDef>& fields,
             const QList<QList<QVariant>>& rows = {}) const {
    const auto f = dbf::DbfFile::create(path(name), fields);
    for (const auto& r : rows) f->append(r);
  }
};

}  // namespace dbtest
