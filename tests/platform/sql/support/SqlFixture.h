// Small dBASE tables for the SQL tests, made in a temporary folder.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include "platform/dbf/DbfFile.h"

namespace sqltest {

// Creates `name` in `dir` with `fields` and appends `rows`; returns its path.
QString makeTable(const QString& dir, const QString& name, const QList<dbf::FieldDef>& fields,
                  const QList<QList<QVariant>>& rows);

// The three tables of a selection: data sets D (CODE, PERSNREXP, BEMERKUNG,
// SUMMATRIX), own data 1 E1 (CODE, GRUPPE numeric, NOTIZ) and own data 2 E2
// (KENN as code column, KLASSE text, CODE).
struct SelectionTables {
  QTemporaryDir dir;
  QString d, e1, e2;
  SelectionTables();
  static QByteArray matrixOf(int code);  // the SUMMATRIX bytes of a row
};

}  // namespace sqltest
