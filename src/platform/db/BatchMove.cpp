// BatchMove: copy a dataset into a new table, or append its rows by column
// name.
#include "platform/db/BatchMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <atomic>
#include <cmath>

#include "platform/rt/CodePage.h"

namespace db {

namespace {

QVariant number(const QString& text) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  return ok && std::isfinite(v) ? QVariant(v) : QVariant();
}

QVariant date(const QString& text) {
  const QString t = text.trimmed();
  for (const char* fmt : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "yyyyMMdd"}) {
    const QDate d = QDate::fromString(t, QLatin1String(fmt));
    if (d.isValid()) return d;
  }
  return QVariant();
}

QString text(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::QDate:
      return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QByteArray:
      return rt::fromAnsi(v.toByteArray());
    case QMetaType::Double:
      return QString::number(v.toDouble(), 'g', 15);
    default:
      return v.toString();
  }
}

bool numeric(const QVariant& v) {
  const int t = v.typeId();
  return t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong ||
         t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
}

// A table name beside `dest` that nothing else uses.
QString temporaryPath(const QString& dest) {
  static std::atomic<int> counter{0};
  const QFileInfo info(dbf::DbfFile::normalizePath(dest));
  for (;;) {
    const QString p = info.absolutePath() + QStringLiteral("/~bm%1_%2.DBF")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(counter++);
    if (!QFileInfo::exists(p)) return p;
  }
}

}  // namespace

QVariant convertValue(const QVariant& v, const dbf::FieldDef& to) {
  if (!v.isValid() || v.isNull()) return QVariant();
  switch (kindOfType(to.type)) {
    case FieldKind::Text: {
      QString s = text(v);
      if (to.length > 0 && s.size() > to.length) s.truncate(to.length);
      return s;
    }
    case FieldKind::Number:
    case FieldKind::Calculated:
      if (numeric(v)) return v.toDouble();
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
      if (v.typeId() == QMetaType::QString) return number(v.toString());
      return QVariant();
    case FieldKind::Date:
      if (v.typeId() == QMetaType::QDate) return v;
      if (v.typeId() == QMetaType::QString) return date(v.toString());
      return QVariant();
    case FieldKind::Boolean: {
      if (v.typeId() == QMetaType::Bool) return v;
      if (numeric(v)) return v.toDouble() != 0;
      const QString s = text(v).trimmed().toUpper();
      if (s.startsWith(QLatin1Char('T')) || s.startsWith(QLatin1Char('Y')) || s.startsWith(QLatin1Char('J')))
        return true;
      if (s.startsWith(QLatin1Char('F')) || s.startsWith(QLatin1Char('N'))) return false;
      return QVariant();
    }
    case FieldKind::Memo:
      return text(v);
    case FieldKind::Blob:
      if (v.typeId() == QMetaType::QByteArray) return v;
      return rt::toAnsi(text(v));
  }
  return QVariant();
}

int BatchMove::execute() {
  if (destination_.tableName().isEmpty())
    throw DatabaseError(QStringLiteral("Kein Tabellenname angegeben."));
  const bool openedSource = !source_.isActive();
  if (openedSource) source_.open();
  struct CloseAfter {
    DataSet& ds;
    bool on;
    ~CloseAfter() {
      if (!on) return;
      try {
        ds.close();
      } catch (...) {
      }
    }
  } closeSource{source_, openedSource};

  source_.checkBrowseMode();
  const bool destinationWasOpen = destination_.isActive();
  if (destinationWasOpen) destination_.close();

  RowSource& src = *source_.rowSource();
  const QString destPath = destination_.filePath();
  const int rows = src.rowCount();

  if (mode_ == Mode::Copy) {
    const auto file = dbfFileOf(&src);
    if (file && file->path() != dbf::DbfFile::normalizePath(destPath)) {
      dbf::DbfFile::copy(file->path(), destPath);
    } else {
      // Built beside the target and copied into place, so a failure leaves
      // the old target untouched.
      const QString tmp = temporaryPath(destPath);
      try {
        const auto out = dbf::DbfFile::create(tmp, src.fields());
        for (int r = 0; r < rows; ++r) out->append(src.row(r));
        dbf::DbfFile::copy(tmp, destPath);
      } catch (...) {
        if (dbf::DbfFile::exists(tmp)) dbf::DbfFile::drop(tmp);
        throw;
      }
      dbf::DbfFile::drop(tmp);
    }
  } else {
    const auto out = dbf::DbfFile::open(destPath);
    const QList<dbf::FieldDef> to = out->fields();
    const QList<dbf::FieldDef> from = src.fields();
    QList<int> map(to.size(), -1);
    for (int d = 0; d < to.size(); ++d)
      for (int s = 0; s < from.size(); ++s)
        if (to[d].name.compare(from[s].name, Qt::CaseInsensitive) == 0) {
          map[d] = s;
          break;
        }
    QList<QVariant> values(to.size());
    for (int r = 0; r < rows; ++r) {
      for (int d = 0; d < to.size(); ++d)
        values[d] = map[d] >= 0 ? convertValue(src.value(r, map[d]), to[d]) : QVariant();
      out->append(values);
    }
  }

  if (destinationWasOpen) destination_.open();
  return rows;
}

}  // namespace db
