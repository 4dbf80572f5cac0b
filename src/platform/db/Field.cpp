// Field: typed access to the current record's value; conversions go through
// the dBASE field codec.
#include "platform/db/Field.h"

#include <optional>

#include "platform/db/DataSet.h"
#include "platform/db/DatabaseError.h"
#include "platform/dbf/FieldCodec.h"
#include "platform/rt/Arith.h"
#include "platform/rt/CodePage.h"
#include "platform/rt/Variant.h"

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

char typeOfKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Text: return 'C';
    case FieldKind::Number:
    case FieldKind::Calculated: return 'N';
    case FieldKind::Date: return 'D';
    case FieldKind::Boolean: return 'L';
    case FieldKind::Memo: return 'M';
    case FieldKind::Blob: return 'B';
  }
  return 'C';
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

[[noreturn]] void noNumber(const QString& text) {
  throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(text));
}
[[noreturn]] void noDate(const QString& text) {
  throw DatabaseError(QStringLiteral("'%1' ist kein gültiges Datum.").arg(text));
}

}  // namespace

QString Field::textOf(const QVariant& v) const { return dbf::codec::displayText(v); }

void Field::checkRange(double v) const {
  if (min_ == 0 && max_ == 0) return;
  if (v < min_ || v > max_)
    throw FieldRangeError(QStringLiteral("%1 ist kein gültiger Wert für das Feld '%2'. Der erlaubte Bereich ist %3 bis %4.")
                              .arg(textOf(v), name_, textOf(min_), textOf(max_)));
}

QVariant Field::converted(const QVariant& v) const {
  const std::optional<QVariant> out = dbf::codec::toKind(v, typeOfKind(kind_), kind_ == FieldKind::Text ? size_ : 0);
  if (!out) {
    const QString text = dbf::codec::displayText(v);
    switch (kind_) {
      case FieldKind::Date: noDate(text);
      case FieldKind::Boolean:
        throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Boolescher Wert.").arg(text));
      default: noNumber(text);
    }
  }
  if ((kind_ == FieldKind::Number || kind_ == FieldKind::Calculated) && !out->isNull()) checkRange(out->toDouble());
  return *out;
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

QString Field::asString() const { return dataSet_->fieldText(*this); }
void Field::setAsString(const QString& s) { setValue(s); }

double Field::asFloat() const {
  const QVariant v = value();
  // (a null double holds 0, which is what an empty number reads as)
  if (v.typeId() == QMetaType::Double) return *static_cast<const double*>(v.constData());
  if (v.isNull() || !v.isValid()) return 0;
  if (v.typeId() == QMetaType::QString) {
    const std::optional<QVariant> n = dbf::codec::parseNumber(v.toString());
    if (!n) noNumber(v.toString());
    return n->isNull() ? 0 : n->toDouble();
  }
  if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
  if (isNumeric(v)) return v.toDouble();
  throw DatabaseError(QStringLiteral("Feld '%1' kann nicht als Zahl gelesen werden.").arg(name_));
}
void Field::setAsFloat(double v) { setValue(v); }

int Field::asInteger() const {
  const double d = asFloat();
  // A whole number in range is its own rounding (most stored numbers are).
  if (d >= -2147483648.0 && d <= 2147483647.0 && d == double(int(d))) return int(d);
  return rt::Round(d);
}
void Field::setAsInteger(int v) { setValue(double(v)); }

QDate Field::asDate() const {
  const QVariant v = value();
  if (v.typeId() == QMetaType::QDate) return *static_cast<const QDate*>(v.constData());
  if (v.typeId() == QMetaType::QString) {
    const std::optional<QVariant> d = dbf::codec::parseDate(v.toString());
    if (!d) noDate(v.toString());
    return d->toDate();
  }
  return QDate();
}
void Field::setAsDate(const QDate& d) { setValue(d.isValid() ? QVariant(d) : QVariant()); }

bool Field::asBoolean() const {
  const QVariant v = value();
  if (v.typeId() == QMetaType::Bool) return *static_cast<const bool*>(v.constData());  // false when null
  if (v.isNull() || !v.isValid()) return false;
  if (v.typeId() == QMetaType::Bool) return v.toBool();
  if (isNumeric(v)) return v.toDouble() != 0;
  const std::optional<QVariant> b = dbf::codec::parseLogical(dbf::codec::text(v));
  return b && b->toBool();
}
void Field::setAsBoolean(bool b) {
  if (kind_ == FieldKind::Text)
    setValue(b ? QStringLiteral("T") : QStringLiteral("F"));
  else
    setValue(b);
}

QByteArray Field::asBytes() const {
  QVariant v = value();
  if (v.typeId() == QMetaType::QByteArray) return rt::movedOut<QByteArray>(v);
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
