// Field: conversion between the kinds and the current record's value.
#include "platform/db/Field.h"

#include <QLocale>
#include <cmath>

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/rt/Arith.h"
#include "platform/rt/CodePage.h"

namespace db {

FieldKind kindOfType(char type) {
  switch (type) {
    case 'N':
    case 'F':
      return FieldKind::Number;
    case 'D':
      return FieldKind::Date;
    case 'L':
      return FieldKind::Boolean;
    case 'M':
      return FieldKind::Memo;
    case 'B':
    case 'G':
      return FieldKind::Blob;
    default:
      return FieldKind::Text;
  }
}

namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

QString numberText(double v) {
  if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
    return QString::number(qint64(v));
  QString s = QString::number(v, 'g', 15);
  s.replace(QLatin1Char('.'), QLatin1Char(','));
  return s;
}

QVariant parseNumber(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double v = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(v))
    throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(text));
  return v;
}

QVariant parseDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  for (const QString& fmt : {kDateFormat, QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"),
                             QStringLiteral("yyyyMMdd")}) {
    const QDate d = QDate::fromString(t, fmt);
    if (d.isValid()) return d;
  }
  throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum.").arg(text));
}

bool textIsTrue(const QString& s) {
  const QString t = s.trimmed();
  if (t.isEmpty()) return false;
  const QChar c = t.at(0).toUpper();
  return c == QLatin1Char('T') || c == QLatin1Char('Y') || c == QLatin1Char('J');
}

bool isNumeric(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
      return true;
    default:
      return false;
  }
}

}  // namespace

QString Field::textOf(const QVariant& v) const {
  if (v.isNull() || !v.isValid()) return QString();
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString();
    case QMetaType::QDate:
      return v.toDate().toString(kDateFormat);
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QByteArray:
      return kind_ == FieldKind::Memo ? rt::fromAnsi(v.toByteArray()) : QString::fromLatin1(v.toByteArray());
    default:
      if (isNumeric(v)) return numberText(v.toDouble());
      return v.toString();
  }
}

void Field::checkRange(double v) const {
  if (min_ == 0 && max_ == 0) return;
  if (v < min_ || v > max_)
    throw FieldRangeError(QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4.")
                              .arg(numberText(v), name_, numberText(min_), numberText(max_)));
}

QVariant Field::converted(const QVariant& v) const {
  if (!v.isValid() || v.isNull()) return QVariant();
  switch (kind_) {
    case FieldKind::Text: {
      QString s = textOf(v);
      if (size_ > 0 && s.size() > size_) s.truncate(size_);
      return s;
    }
    case FieldKind::Number:
    case FieldKind::Calculated: {
      QVariant out;
      if (v.typeId() == QMetaType::QString) {
        out = parseNumber(v.toString());
      } else if (v.typeId() == QMetaType::Bool) {
        out = v.toBool() ? 1.0 : 0.0;
      } else if (isNumeric(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d))
          throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(v.toString()));
        out = d;
      } else {
        throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(v.toString()));
      }
      if (!out.isNull()) checkRange(out.toDouble());
      return out;
    }
    case FieldKind::Date:
      if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
      if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
      return parseDate(textOf(v));
    case FieldKind::Boolean:
      if (v.typeId() == QMetaType::Bool) return v;
      if (isNumeric(v)) return v.toDouble() != 0;
      return textIsTrue(textOf(v));
    case FieldKind::Memo:
      return textOf(v);
    case FieldKind::Blob:
      if (v.typeId() == QMetaType::QByteArray) return v;
      return textOf(v).toLatin1();
  }
  return QVariant();
}

QVariant Field::value() const { return dataSet_->fieldValue(*this); }

void Field::setValue(const QVariant& v) { dataSet_->setFieldValue(*this, converted(v)); }

bool Field::isNull() const {
  const QVariant v = value();
  if (!v.isValid() || v.isNull()) return true;
  // Empty memos and blobs count as null, as empty text does in a dBASE file.
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  if (v.typeId() == QMetaType::QString) return v.toString().isEmpty();
  return false;
}

void Field::clear() { dataSet_->setFieldValue(*this, QVariant()); }

QString Field::asString() const { return textOf(value()); }
void Field::setAsString(const QString& s) { setValue(s); }

double Field::asFloat() const {
  const QVariant v = value();
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::QString) {
    const QVariant n = parseNumber(v.toString());
    return n.isNull() ? 0 : n.toDouble();
  }
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (isNumeric(v)) return v.toDouble();
  throw DatabaseError(QStringLiteral("Feld '%1' kann nicht als Zahl gelesen werden.").arg(name_));
}
void Field::setAsFloat(double v) { setValue(v); }

int Field::asInteger() const {
  const double d = asFloat();
  return rt::Round(d);
}
void Field::setAsInteger(int v) { setValue(double(v)); }

QDate Field::asDate() const {
  const QVariant v = value();
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QString && !v.toString().trimmed().isEmpty())
    return parseDate(v.toString()).toDate();
  return QDate();
}
void Field::setAsDate(const QDate& d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }

bool Field::asBoolean() const {
  const QVariant v = value();
  if (v.isNull() || !v.isValid()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (isNumeric(v)) return v.toDouble() != 0;
  return textIsTrue(textOf(v));
}
void Field::setAsBoolean(bool b) {
  if (kind_ == FieldKind::Text)
    setValue(b ? QStringLiteral("T") : QStringLiteral("F"));
  else
    setValue(b);
}

QByteArray Field::asBytes() const {
  const QVariant v = value();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  if (v.isNull() || !v.isValid()) return QByteArray();
  return rt::toAnsi(textOf(v));
}
void Field::setAsBytes(const QByteArray& b) {
  if (kind_ == FieldKind::Blob)
    setValue(b);
  else
    setValue(rt::fromAnsi(b));
}

}  // namespace db
