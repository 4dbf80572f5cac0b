// The conversion of dBASE field values between kinds, stored bytes and text.
#include "platform/dbf/FieldCodec.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>
#include <cstring>

#include "platform/rt/Variant.h"

namespace dbf::codec {

namespace {

// Turns field values into the bytes of a table record and back. Writing starts in encode, where
// toKind brings the value to the kind of the field, going through text and the parse functions
// when its type does not match, and the result is laid out in the field's width. Reading starts in
// decode, which tries plainNumber first for numbers and reports damaged bytes by a flag. Memo
// contents go through memoBytes and memoValue instead. No state is kept between calls; an engaged
// null QVariant is an empty value, nullopt a refusal.
bool isInteger(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
      return true;
    default:
      return false;
  }
}

bool isNumber(const QVariant& v) {
  return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

bool isEmpty(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString numberText(const QVariant& v, QChar separator) {
  // Unsigned 64-bit values are taken first, because toLongLong would turn those from 2^63 up
  // negative.
  if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong) return QString::number(v.toULongLong());
  if (isInteger(v)) return QString::number(v.toLongLong());
  const double d = v.toDouble();
  // A whole number goes through qint64, so 100000.0 gives "100000" and -0.0 gives "0". The bound
  // keeps the cast in range; from 1e15 on the 15-digit form takes over, and 1.5e15 becomes
  // "1.5e+15".
  if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
  QString s = QString::number(d, 'g', 15);
  if (separator != QLatin1Char('.')) s.replace(QLatin1Char('.'), separator);
  return s;
}

QString textWith(const QVariant& v, QChar separator) {
  if (isEmpty(v)) return QString();
  switch (v.typeId()) {
    case QMetaType::QString:
      return v.toString();
    case QMetaType::QDate:
      return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd.MM.yyyy")) : QString();
    case QMetaType::Bool:
      return v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QByteArray:
      return rt::fromAnsi(v.toByteArray());
    default:
      if (isNumber(v)) return numberText(v, separator);
      return v.toString();
  }
}

// Wider than isEmpty: text of nothing but blanks and an empty byte array count as well. encode
// leaves the field blank for all of these.
bool isBlank(const QVariant& v) {
  if (isEmpty(v)) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return false;
}

}  // namespace

// One pass from left to right gathers the digits in m without the point and counts those after it:
// "  -12.50" ends with m = 1250 and decimals = 2, so the result is -(1250 / 100) = -12.5.
std::optional<double> plainNumber(const char* p, int len) {
  // Clinger's fast path: with at most 15 digits the digits are one exact
  // integer below 2^53 and the power of ten is exact, so one division is
  // correctly rounded, as the general parse is.
  static constexpr double kTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                    1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  int i = 0;
  while (i < len && p[i] == ' ') ++i;
  const bool negative = i < len && p[i] == '-';
  if (negative) ++i;
  qint64 m = 0;
  int digits = 0;
  int decimals = -1;  // digits after the point; -1 while there is none
  for (; i < len && p[i] != ' '; ++i) {
    const char c = p[i];
    if (c >= '0' && c <= '9') {
      // Leading zeros count too, so 16 digits go to the general parse even when the value is
      // small.
      if (++digits > 15) return std::nullopt;
      m = m * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    } else if (c == '.' && decimals < 0) {
      decimals = 0;
    } else {
      return std::nullopt;
    }
  }
  while (i < len && p[i] == ' ') ++i;
  // i < len means that something follows the closing blanks, as in "1 2"; decimals == 0 means a
  // point with no digit after it, as in "5.".
  if (i < len || digits == 0 || decimals == 0) return std::nullopt;
  const double d = decimals > 0 ? double(m) / kTen[decimals] : double(m);
  return negative ? -d : d;
}

bool isMemoType(char type) { return type == 'M' || type == 'B' || type == 'G'; }

QString text(const QVariant& v) { return textWith(v, QLatin1Char('.')); }
QString displayText(const QVariant& v) { return textWith(v, QLatin1Char(',')); }

std::optional<QVariant> parseNumber(const QString& text) {
  QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  // "3,5" becomes "3.5". Thousands separators are not understood: "1.234,5" becomes "1.234.5",
  // which the parse refuses.
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  const double d = QLocale::c().toDouble(t, &ok);
  if (!ok || !std::isfinite(d)) return std::nullopt;
  return d;
}

std::optional<QVariant> parseDate(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  // The whole text has to match a format; the first one that gives a valid date wins.
  for (const char* format : {"dd.MM.yyyy", "d.M.yyyy", "yyyy-MM-dd", "yyyyMMdd"}) {
    const QDate d = QDate::fromString(t, QLatin1String(format));
    if (d.isValid()) return d;
  }
  return std::nullopt;
}

std::optional<QVariant> parseLogical(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QVariant();
  switch (t.at(0).toUpper().unicode()) {
    case u'T': case u'Y': case u'J': return true;
    case u'F': case u'N': return false;
    case u'?': return QVariant();
    default: return std::nullopt;
  }
}

// In each case a value that already has a fitting type is handled before the way through text. A
// double sent through text would keep only 15 significant digits.
std::optional<QVariant> toKind(const QVariant& v, char type, int length) {
  if (isEmpty(v)) return QVariant();
  switch (type) {
    case 'C': {
      QString s = text(v);
      // The cut counts UTF-16 units. encode passes no length and cuts the encoded bytes itself.
      if (length > 0 && s.size() > length) s.truncate(length);
      return s;
    }
    case 'M':
      return text(v);
    case 'N':
    case 'F':
      if (isNumber(v)) {
        const double d = v.toDouble();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
      }
      // The text of a logical is "T" or "F", which parseNumber would refuse.
      if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
      return parseNumber(text(v));
    case 'D':
      if (v.typeId() == QMetaType::QDate) return v.toDate().isValid() ? v : QVariant();
      if (v.typeId() == QMetaType::QDateTime) {
        const QDate d = v.toDateTime().date();
        return d.isValid() ? QVariant(d) : QVariant();
      }
      // Numbers must be stopped before the text step: 20240131 would turn into "20240131", match
      // yyyyMMdd and pass as 31.01.2024.
      if (isNumber(v) || v.typeId() == QMetaType::Bool) return std::nullopt;
      return parseDate(text(v));
    case 'L':
      if (v.typeId() == QMetaType::Bool) return v;
      if (isNumber(v)) return v.toDouble() != 0;
      return parseLogical(text(v));
    case 'B':
    case 'G':
      if (v.typeId() == QMetaType::QByteArray) return v;
      return rt::toAnsi(text(v));
    default:
      return std::nullopt;
  }
}

namespace {

QVariant invalid(bool& ok) {
  ok = false;
  return {};
}

}  // namespace

// Length of a stored text without its trailing blanks and NULs. Fields are
// mostly padding, so whole words of blanks are skipped first.
int textLength(const char* p, int n) {
  constexpr quint64 kBlanks = 0x2020202020202020ull;
  // Compares the last 8 bytes at a time; memcpy is used because the address need not be aligned. A
  // word holding a NUL ends this loop and is left to the byte loop. With "ABC" in 20 bytes, n goes
  // 20, 12, 4 here and then to 3.
  while (n >= 8) {
    quint64 w;
    std::memcpy(&w, p + n - 8, 8);
    if (w != kBlanks) break;
    n -= 8;
  }
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == '\0')) --n;
  return n;
}

QString decodeText(const FieldDef& f, const char* p, rt::CodePage cp) {
  return rt::decode(p, textLength(p, f.length), cp);
}

// A null result with ok still true is an empty field; only ok == false marks damaged bytes.
QVariant decode(const FieldDef& f, const char* p, rt::CodePage cp, bool& ok) {
  ok = true;
  const int len = f.length;
  auto blank = [&] {
    for (int i = 0; i < len; ++i)
      if (p[i] != ' ' && p[i] != '\0') return false;
    return true;
  };
  switch (f.type) {
    case 'C':
      return rt::movedIn(decodeText(f, p, cp));
    case 'N':
    case 'F': {
      // Most of the work is saved when this succeeds. A blank field has no digits, so it falls
      // through to the blank test and then to the slower parse.
      if (const std::optional<double> d = plainNumber(p, len)) return *d;
      if (blank()) return QVariant();
      QByteArray s = QByteArray(p, len).trimmed();
      // dBASE fills a field with '*' when the value did not fit its width:
      // there is no value to read.
      if (s.count('*') == s.size()) return QVariant();
      s.replace(',', '.');
      bool parsed = false;
      const double d = s.toDouble(&parsed);
      if (!parsed || !std::isfinite(d)) return invalid(ok);
      return d;
    }
    case 'D': {
      if (blank()) return QVariant();
      bool zeros = true;
      for (int i = 0; i < len; ++i)
        if (p[i] != '0' && p[i] != ' ') zeros = false;
      // A date of zeros, with or without blanks between them, is read as empty, not as damaged.
      if (zeros) return QVariant();
      // num subtracts '0' without looking, so the digits are checked first. Eight bytes are read
      // whatever f.length says; a D field must be at least that wide.
      for (int i = 0; i < 8; ++i)
        if (p[i] < '0' || p[i] > '9') return invalid(ok);
      // For "20240131", num(0, 4) is 2024, num(4, 2) is 1 and num(6, 2) is 31.
      auto num = [&](int from, int n) {
        int v = 0;
        for (int i = from; i < from + n; ++i) v = v * 10 + (p[i] - '0');
        return v;
      };
      const QDate date(num(0, 4), num(4, 2), num(6, 2));
      if (!date.isValid()) return invalid(ok);
      return date;
    }
    case 'L':
      switch (p[0]) {
        case 'T': case 't': case 'Y': case 'y': case 'J': case 'j': return true;
        case 'F': case 'f': case 'N': case 'n': return false;
        case ' ': case '?': case '\0': return QVariant();
        default: return invalid(ok);
      }
    default:
      return invalid(ok);
  }
}

std::optional<QVariant> decode(const FieldDef& f, const char* p, rt::CodePage cp) {
  bool ok = false;
  QVariant v = decode(f, p, cp, ok);
  if (!ok) return std::nullopt;
  return v;
}

// The field is blanked before anything else, so dst holds blanks, not its former bytes, when the
// value is refused.
Status encode(const FieldDef& f, const QVariant& v, rt::CodePage cp, char* dst) {
  std::memset(dst, ' ', size_t(f.length));
  if (isBlank(v)) return Status::Ok;
  const std::optional<QVariant> k = toKind(v, f.type);
  if (!k) return Status::Invalid;
  if (k->isNull()) return Status::Ok;
  switch (f.type) {
    case 'C': {
      const QByteArray b = rt::encode(k->toString(), cp);
      // A longer text is cut to the field without an error; a shorter one keeps the blanks set
      // above behind it.
      std::memcpy(dst, b.constData(), size_t(std::min<qsizetype>(b.size(), f.length)));
      return Status::Ok;
    }
    case 'N':
    case 'F': {
      const QByteArray s = QByteArray::number(k->toDouble(), 'f', f.decimals);
      // The width is tested after rounding to f.decimals. With length 6 and 2 decimals, 3.5
      // becomes "3.50" and starts at dst + 2, while 1234.5 needs 7 bytes and is refused.
      if (s.size() > f.length) return Status::DoesNotFit;
      std::memcpy(dst + f.length - s.size(), s.constData(), size_t(s.size()));
      return Status::Ok;
    }
    case 'D': {
      const QDate date = k->toDate();
      if (date.year() < 1 || date.year() > 9999) return Status::DoesNotFit;
      const QByteArray s = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
      std::memcpy(dst, s.constData(), 8);
      return Status::Ok;
    }
    case 'L':
      dst[0] = k->toBool() ? 'T' : 'F';
      return Status::Ok;
    default:
      return Status::Invalid;
  }
}

// Tests isEmpty, not isBlank, so a text made of blanks still reaches the encoder and is not
// dropped here.
QByteArray memoBytes(const FieldDef& f, const QVariant& v, rt::CodePage cp) {
  if (isEmpty(v)) return {};
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
  if (f.type == 'M') return rt::encode(text(v), cp);
  // Meant for B and G: toKind has a result for every value of these two, which is why it is
  // dereferenced unchecked. Another field type could give nullopt here.
  return toKind(v, f.type)->toByteArray();
}

QVariant memoValue(const FieldDef& f, QByteArray bytes, rt::CodePage cp) {
  if (f.type == 'M') return rt::movedIn(rt::decode(bytes, cp));
  return rt::movedIn(std::move(bytes));
}

}  // namespace dbf::codec
