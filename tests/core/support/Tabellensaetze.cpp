#include "Tabellensaetze.h"

#include "platform/dbf/DbfFile.h"

QStringList Tabellensaetze(const QString& pfad) {
  auto f = dbf::DbfFile::open(pfad);
  QStringList r;
  for (int i = 0; i < f->recordCount(); ++i) {
    QStringList felder;
    for (int k = 0; k < f->fields().size(); ++k) {
      const QVariant v = f->value(i, k);
      felder << (v.isNull() ? QString() : v.toString());
    }
    r << felder.join('|');
  }
  return r;
}
