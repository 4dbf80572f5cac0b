#include "platform/sql/support/SqlFixture.h"

#include <QDir>

namespace sqltest {

QString makeTable(const QString& dir, const QString& name, const QList<dbf::FieldDef>& fields,
                  const QList<QList<QVariant>>& rows) {
  const QString path = QDir(dir).filePath(name);
  auto file = dbf::DbfFile::create(path, fields);
  for (const QList<QVariant>& r : rows) file->append(r);
  return file->path();
}

QByteArray SelectionTables::matrixOf(int code) {
  QByteArray b(12, '\0');
  for (int i = 0; i < b.size(); ++i) b[i] = char(code * 16 + i);
  b[3] = 0x1A;  // end-of-text byte inside binary data
  return b;
}

SelectionTables::SelectionTables() {
  // Codes deliberately out of order; "a0" sorts after the capitals by code.
  d = makeTable(dir.path(), QStringLiteral("VERSD.DBF"),
                {{"CODE", 'C', 40, 0}, {"PERSNREXP", 'N', 10, 0}, {"BEMERKUNG", 'C', 100, 0}, {"SUMMATRIX", 'B', 10, 0}},
                {{"C3", 3.0, "drei", matrixOf(3)},
                 {"a0", 0.0, "null", matrixOf(0)},
                 {"A1", 1.0, "eins", matrixOf(1)},
                 {"D4", 4.0, "vier", matrixOf(4)},
                 {"B2", 2.0, "zwei", matrixOf(2)}});
  e1 = makeTable(dir.path(), QStringLiteral("EIGEN1.DBF"),
                 {{"CODE", 'C', 40, 0}, {"GRUPPE", 'N', 5, 0}, {"NOTIZ", 'C', 20, 0}},
                 {{"B2", 2.0, "n-b2"}, {"A1", 1.0, "n-a1"}, {"a0", 2.0, "n-a0"}, {"C3", 1.0, "n-c3"}});
  e2 = makeTable(dir.path(), QStringLiteral("EIGEN2.DBF"),
                 {{"KENN", 'C', 40, 0}, {"KLASSE", 'C', 10, 0}, {"CODE", 'C', 40, 0}},
                 {{"A1", "x", "k-a1"}, {"D4", "x", "k-d4"}, {"B2", "y", "k-b2"}, {"a0", "y", "k-a0"}});
}

}  // namespace sqltest
