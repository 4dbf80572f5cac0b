// Paradox field values: decoding record bytes and encoding values with the
// refusals of PxFile.h.
#include "platform/px/PxCodec.h"

#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rt/Variant.h"

namespace px::codec {

namespace {

// 1.1.0001 is day 1; QDate counts Julian days (1.1.0001 is 1721426).
constexpr qint64 kDayOffset = 1721425;
// A Time counts milliseconds from midnight. A Timestamp counts them from one day before 1.1.0001,
// so dividing it by this constant gives the day number and the remainder gives the time of day.
constexpr qint64 kMsPerDay = 86400000;

// The first byte is the most significant. n is at most 8, or the leading bytes would be shifted
// out.
quint64 bigEndian(const uchar* p, int n) {
  quint64 v = 0;
  for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
  return v;
}
void putBigEndian(uchar* p, int n, quint64 v) {
  for (int i = n - 1; i >= 0; --i) {
    p[i] = uchar(v & 0xFF);
    v >>= 8;
  }
}
// A field of zero bytes is blank. The integer and floating-point encodings set the top bit for a
// value of 0, so a stored 0 differs from a blank.
bool allZero(const uchar* p, int n) {
  for (int i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// Whole numbers: two's complement with the sign bit inverted.
qint64 decodeInt(const uchar* p, int n) {
  // The XOR restores plain two's complement, and a set sign bit then takes 2^(8n) off. For n = 2,
  // the bytes 80 05 give 5, and 7F FF gives 0xFFFF, that is 65535 - 65536 = -1.
  const quint64 top = quint64(1) << (8 * n - 1);
  const quint64 raw = bigEndian(p, n) ^ top;
  return (raw & top) ? qint64(raw) - qint64(top << 1) : qint64(raw);
}
void encodeInt(uchar* p, int n, qint64 v) {
  const quint64 top = quint64(1) << (8 * n - 1);
  // Cuts the sign extension of a negative value down to n bytes. The case n == 8 is separate
  // because top << 1 would be 0 there. For n = 2, -1 is masked to 0xFFFF and stored as 7F FF.
  const quint64 mask = n == 8 ? ~quint64(0) : (top << 1) - 1;
  putBigEndian(p, n, (quint64(v) & mask) ^ top);
}

// Doubles: sign bit set for positive values, every bit inverted for negative.
double decodeDouble(const uchar* p) {
  quint64 raw = bigEndian(p, 8);
  // A set top bit marks a positive value and only that bit is cleared; otherwise all 64 bits are
  // turned back, which also restores the sign bit.
  raw = (raw & (quint64(1) << 63)) ? raw & ~(quint64(1) << 63) : ~raw;
  double d;
  std::memcpy(&d, &raw, 8);
  return d;
}
void encodeDouble(uchar* p, double d) {
  quint64 raw;
  std::memcpy(&raw, &d, 8);
  // 1.0 (3FF0 and zeros) is stored as BFF0 and zeros, -1.0 (BFF0 and zeros) as 400F followed by FF
  // bytes. Compared byte by byte, stored values therefore sort in numeric order.
  raw = (raw & (quint64(1) << 63)) ? ~raw : raw | (quint64(1) << 63);
  putBigEndian(p, 8, raw);
}

QString fieldLabel(const FieldDef& f) { return QStringLiteral("Feld %1").arg(f.name); }

QString typeText(const FieldDef& f) { return QString(QLatin1Char(typeLetter(f.type))); }

QString invalid(const FieldDef& f, const QVariant& v) {
  // The three texts go into one arg call, so a value that itself contains "%3" is not replaced in
  // turn.
  return QStringLiteral("%1: Der Wert „%2“ ist für ein Feld vom Typ %3 ungültig.")
      .arg(fieldLabel(f), v.toString(), typeText(f));
}

// The text form used for Paradox fields. It differs from dbf::codec::text in logicals, which are
// "J" and "N" here.
QString plainText(const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("J") : QStringLiteral("N");
    default: return v.toString();
  }
}

// encode asks this before it looks at the field type, so its later cases can rely on text that has
// at least one character other than a blank.
bool isBlank(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return true;
  if (v.typeId() == QMetaType::QString) return v.toString().trimmed().isEmpty();
  if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isEmpty();
  return false;
}

// A number from a value: numbers as they are, text with ',' or '.'.
bool toNumber(const QVariant& v, double& out) {
  // Stays false when the type has no conversion to double; out is then not set and must not be
  // used.
  bool ok = false;
  switch (v.typeId()) {
    case QMetaType::QString: {
      QString s = v.toString().trimmed();
      s.replace(QLatin1Char(','), QLatin1Char('.'));
      out = QLocale::c().toDouble(s, &ok);
      break;
    }
    case QMetaType::Bool:
      out = v.toBool() ? 1 : 0;
      ok = true;
      break;
    case QMetaType::QDate:
    case QMetaType::QByteArray:
      return false;
    default:
      if (v.canConvert<double>()) out = v.toDouble(&ok);
  }
  // Infinity and NaN are refused here, so the encoders behind this call get finite numbers only.
  return ok && std::isfinite(out);
}

// The text's bytes in the code page; the message when a character is missing.
QString encodeText(const FieldDef& f, const QString& s, rt::CodePage cp, QByteArray& out) {
  // One byte per UTF-16 unit: the result has as many bytes as the text has units, which is why
  // encode can compare s.size() with the field width beforehand.
  out.resize(s.size());
  for (int i = 0; i < s.size(); ++i) {
    const char16_t c = s[i].unicode();
    const uchar b = rt::encodeChar(c, cp);
    // A '?' from encodeChar counts as a missing character unless the text has a '?' there. Zero is
    // refused because decode ends an Alpha text at the first zero byte, and half of a surrogate
    // pair has no byte of its own.
    if (c == 0 || (b == '?' && c != u'?') || QChar::isSurrogate(c)) {
      // Takes both halves of a surrogate pair, so that the message shows the character itself.
      const QString ch = QChar::isHighSurrogate(c) && i + 1 < s.size() ? s.mid(i, 2) : QString(QChar(c));
      return QStringLiteral("%1: Das Zeichen „%2“ gibt es in der Code-Seite %3 der Tabelle nicht.")
          .arg(fieldLabel(f), c == 0 ? QStringLiteral("\\0") : ch, codePageName(cp));
    }
    out[i] = char(b);
  }
  return {};
}

// Gives an invalid date when nothing fits, numbers included; the caller has to test it.
QDate dateFrom(const QVariant& v) {
  if (v.typeId() == QMetaType::QDate) return v.toDate();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    for (const QString& fmt : {QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"),
                               QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")}) {
      const QDate d = QDate::fromString(s, fmt);
      if (d.isValid()) return d;
    }
  }
  return {};
}

QTime timeFrom(const QVariant& v) {
  if (v.typeId() == QMetaType::QTime) return v.toTime();
  if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().time();
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    // The whole text must match, so the order only matters for speed: "12:30" fails the first two
    // formats and is taken by the third.
    for (const QString& fmt : {QStringLiteral("HH:mm:ss.zzz"), QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm")}) {
      const QTime t = QTime::fromString(s, fmt);
      if (t.isValid()) return t;
    }
  }
  return {};
}

// Keeps the date and the clock time as they are and merely labels them UTC, without converting
// from another zone. decode builds its result in UTC too, so a value comes back with the same
// reading.
QDateTime dateTimeFrom(const QVariant& v) {
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime t = v.toDateTime();
    return QDateTime(t.date(), t.time(), Qt::UTC);
  }
  if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0), Qt::UTC);
  if (v.typeId() == QMetaType::QString) {
    const QString s = v.toString().trimmed();
    for (const QString& fmt : {QStringLiteral("dd.MM.yyyy HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"),
                               QStringLiteral("yyyy-MM-ddTHH:mm:ss"), QStringLiteral("yyyy-MM-dd HH:mm:ss")}) {
      QDateTime t = QDateTime::fromString(s, fmt);
      if (t.isValid()) return QDateTime(t.date(), t.time(), Qt::UTC);
    }
  }
  return {};
}

QVariant decodeBcd(const FieldDef& f, const uchar* p) {
  if (p[0] == 0) return {};
  const bool negative = !(p[0] & 0x80);
  // Digits of a negative value are stored with their four bits inverted: 1250 appears as the
  // nibbles E D A F, and a leading 0 as F.
  const uchar flip = negative ? 0x0F : 0x00;
  const int decimals = std::min(f.size, kMaxBcdDecimals);
  // Whole digits exact up to 18 of them; beyond, as near as a long double is.
  quint64 whole = 0;
  long double wide = 0;
  int digits = 0;
  for (int i = 0; i < 32; ++i) {
    const uchar byte = p[1 + i / 2];
    // Even i takes the high half of a byte, odd i the low half; 32 digits fill the bytes 1 to 16.
    const int digit = ((i % 2 ? byte : byte >> 4) & 0x0F) ^ flip;
    if (digit > 9) return QVariant();  // not a BCD value: read as blank
    // Leading zeros are not counted, so a small value in the 32 places stays in the exact integer
    // path.
    if (digits == 0 && digit == 0) continue;
    // The 19th digit moves the sum gathered so far from whole to wide, and later digits go on in
    // wide. whole would overflow in a longer number.
    if (++digits <= 18)
      whole = whole * 10 + quint64(digit);
    else
      wide = (digits == 19 ? (long double)whole : wide) * 10 + digit;
  }
  static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10,
                                  1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21,
                                  1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32};
  // The point is not stored with the digits; its place comes from the field definition. The digits
  // 1250 with 2 decimals give 12.5.
  const double v = digits <= 18 ? double(whole) / kPow10[decimals] : double(wide / kPow10[decimals]);
  return negative ? -v : v;
}

QString encodeBcd(const FieldDef& f, double d, uchar* dst) {
  const int decimals = f.size;
  // Rounds to the field's decimals and yields the digits in one step: 12.5 with 2 decimals is
  // "12.50", then "1250" once the point is gone.
  const QByteArray text = QByteArray::number(std::fabs(d), 'f', decimals);
  QByteArray digits = text;
  digits.replace('.', QByteArray());
  while (digits.size() > 1 && digits.startsWith('0')) digits.remove(0, 1);
  // The zeros in front were removed first, so only digits that matter count against the 32 places.
  if (digits.size() > 32)
    return QStringLiteral("%1: Der Wert %2 hat mehr als %3 Stellen vor dem Komma.")
        .arg(fieldLabel(f), QString::number(d, 'g', 17))
        .arg(32 - decimals);
  digits = QByteArray(32 - digits.size(), '0') + digits;
  // A value that rounds to nothing loses its sign: -0.001 with 2 decimals has only zero digits and
  // is stored as a positive 0.
  const bool negative = d < 0 && digits.count('0') != 32;
  uchar out[17] = {};
  out[0] = uchar((negative ? 0x00 : 0x80) | decimals);
  for (int i = 0; i < 32; ++i) {
    int digit = digits[i] - '0';
    if (negative) digit ^= 0x0F;
    out[1 + i / 2] |= uchar(i % 2 ? digit : digit << 4);
  }
  // The field is built aside and copied at the end, so dst is untouched when the value is refused.
  std::memcpy(dst, out, 17);
  return {};
}

}  // namespace

// 1.1.0001 is day 1 and 31.12.9999 is day 3652059. dateOfDay is the inverse.
qint64 dayNumber(const QDate& d) { return d.toJulianDay() - kDayOffset; }
QDate dateOfDay(qint64 day) { return QDate::fromJulianDay(day + kDayOffset); }

QString codePageName(rt::CodePage cp) {
  switch (cp) {
    case rt::CodePage::Dos437: return QStringLiteral("DOS 437");
    case rt::CodePage::Dos850: return QStringLiteral("DOS 850");
    case rt::CodePage::Windows1252: break;
  }
  return QStringLiteral("Windows-1252");
}

QVariant decode(const FieldDef& f, const uchar* p, rt::CodePage cp) {
  switch (f.type) {
    case FieldType::Alpha: {
      // A text that fills the whole field has no zero byte behind it, hence the test against
      // f.size first.
      int n = 0;
      while (n < f.size && p[n]) ++n;
      QString s(n, Qt::Uninitialized);
      QChar* out = s.data();
      for (int i = 0; i < n; ++i) out[i] = QChar(p[i] < 0x80 ? char16_t(p[i]) : rt::decodeByte(p[i], cp));
      return rt::movedIn(std::move(s));
    }
    case FieldType::Short:
      if (p[0] == 0 && p[1] == 0) return {};
      return int(decodeInt(p, 2));
    case FieldType::Long:
    case FieldType::AutoInc:
      if (allZero(p, 4)) return {};
      return int(decodeInt(p, 4));
    case FieldType::Date: {
      if (allZero(p, 4)) return {};
      // The years 1 to 9999, told by the day number (asking a date its year
      // takes a calendar computation).
      static const qint64 first = QDate(1, 1, 1).toJulianDay(), last = QDate(9999, 12, 31).toJulianDay();
      const QDate d = dateOfDay(decodeInt(p, 4));
      // A day outside the range is read as blank, not reported as an error.
      return d.toJulianDay() >= first && d.toJulianDay() <= last ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
      if (allZero(p, 4)) return {};
      const qint64 ms = decodeInt(p, 4);
      // The last valid value is 86399999, one millisecond before midnight; anything else is read
      // as blank.
      if (ms < 0 || ms >= kMsPerDay) return {};
      return QTime::fromMSecsSinceStartOfDay(int(ms));
    }
    case FieldType::Money:
    case FieldType::Number:
      if (allZero(p, 8)) return {};
      return decodeDouble(p);
    case FieldType::Timestamp: {
      if (allZero(p, 8)) return {};
      const double ms = decodeDouble(p);
      // The range runs from the start of day 1 up to, but not including, the day after 31.12.9999.
      // It is checked before the cast to qint64, which is undefined for NaN and for values too
      // large.
      if (!std::isfinite(ms) || ms < kMsPerDay || ms >= 3652060.0 * kMsPerDay) return {};
      const qint64 whole = qint64(std::floor(ms));
      // Noon on 1.1.0001 is stored as 129600000: the quotient is day 1 and the remainder 43200000
      // ms is 12:00.
      const QDate day = dateOfDay(whole / kMsPerDay);
      return QDateTime(day, QTime::fromMSecsSinceStartOfDay(int(whole % kMsPerDay)), Qt::UTC);
    }
    case FieldType::Logical:
      if (p[0] == 0) return {};
      // encode writes 0x81 for true and 0x80 for false; the top bit only tells a value from a
      // blank.
      return (p[0] & 0x7F) != 0;
    case FieldType::Bcd:
      return decodeBcd(f, p);
    case FieldType::Bytes:
      // The true length of a value is not stored: a shorter one comes back filled with zeros to
      // f.size bytes, and one of zeros only comes back as blank.
      if (allZero(p, f.size)) return {};
      return QByteArray(reinterpret_cast<const char*>(p), f.size);
    // Memo, Graphic and Ole have no case here; their contents go through blobValue.
    default:
      return {};
  }
}

// Returns an empty string on success and otherwise the message for the user. Each case makes its
// checks before it writes, so a refused value leaves dst as it was.
QString encode(const FieldDef& f, const QVariant& v, rt::CodePage cp, uchar* dst) {
  const int n = recordBytes(f);
  if (isBlank(v)) {
    std::memset(dst, 0, size_t(n));
    return {};
  }
  switch (f.type) {
    case FieldType::Alpha: {
      const QString s = plainText(v);
      if (s.size() > f.size)
        return QStringLiteral("%1: Der Text ist %2 Zeichen lang, das Feld fasst %3 Zeichen.")
            .arg(fieldLabel(f))
            .arg(s.size())
            .arg(f.size);
      QByteArray b;
      const QString why = encodeText(f, s, cp, b);
      if (!why.isEmpty()) return why;
      std::memset(dst, 0, size_t(n));
      std::memcpy(dst, b.constData(), size_t(b.size()));
      return {};
    }
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoInc: {
      double d = 0;
      if (!toNumber(v, d)) return invalid(f, v);
      // A fraction is refused, not rounded: 2.5 does not become 2 or 3.
      if (d != std::trunc(d))
        return QStringLiteral("%1: Der Wert %2 ist keine ganze Zahl.").arg(fieldLabel(f), QString::number(d, 'g', 15));
      // The range is symmetric on purpose of the format's blank: -32768 would be stored as 00 00,
      // which decode reads as an empty field. The same holds for the lowest 32-bit number.
      const qint64 limit = f.type == FieldType::Short ? 32767 : 2147483647;
      if (d < -double(limit) || d > double(limit))
        return QStringLiteral("%1: Der Wert %2 passt nicht in ein Feld vom Typ %3 (ganze Zahlen von %4 bis %5).")
            .arg(fieldLabel(f), QString::number(d, 'f', 0), typeText(f))
            .arg(-limit)
            .arg(limit);
      encodeInt(dst, n, qint64(d));
      return {};
    }
    case FieldType::Money:
    case FieldType::Number: {
      double d = 0;
      if (!toNumber(v, d)) return invalid(f, v);
      encodeDouble(dst, d);
      return {};
    }
    case FieldType::Bcd: {
      double d = 0;
      if (!toNumber(v, d)) return invalid(f, v);
      return encodeBcd(f, d, dst);
    }
    case FieldType::Date: {
      const QDate d = dateFrom(v);
      if (!d.isValid() || d.year() < 1 || d.year() > 9999) return invalid(f, v);
      encodeInt(dst, 4, dayNumber(d));
      return {};
    }
    case FieldType::Time: {
      const QTime t = timeFrom(v);
      if (!t.isValid()) return invalid(f, v);
      encodeInt(dst, 4, t.msecsSinceStartOfDay());
      return {};
    }
    case FieldType::Timestamp: {
      const QDateTime t = dateTimeFrom(v);
      if (!t.isValid() || t.date().year() < 1 || t.date().year() > 9999) return invalid(f, v);
      // The sum stays below 2^53 for every year up to 9999, so a double holds each millisecond
      // exactly.
      encodeDouble(dst, double(dayNumber(t.date())) * kMsPerDay + t.time().msecsSinceStartOfDay());
      return {};
    }
    case FieldType::Logical: {
      bool b = false;
      if (v.typeId() == QMetaType::Bool) {
        b = v.toBool();
      } else if (v.typeId() == QMetaType::QString) {
        // at(0) needs a character; isBlank has already taken out text that is empty after
        // trimming.
        const QChar c = v.toString().trimmed().at(0).toUpper();
        if (c == u'T' || c == u'Y' || c == u'J')
          b = true;
        else if (c == u'F' || c == u'N')
          b = false;
        else
          return invalid(f, v);
      } else {
        double d = 0;
        if (!toNumber(v, d)) return invalid(f, v);
        b = d != 0;
      }
      dst[0] = b ? 0x81 : 0x80;
      return {};
    }
    case FieldType::Bytes: {
      const QByteArray b = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toLatin1();
      if (b.size() > f.size)
        return QStringLiteral("%1: %2 Bytes passen nicht in das Feld (%3 Bytes).")
            .arg(fieldLabel(f))
            .arg(b.size())
            .arg(f.size);
      std::memset(dst, 0, size_t(n));
      // The rest of the field keeps the zeros set just before.
      std::memcpy(dst, b.constData(), size_t(b.size()));
      return {};
    }
    default:
      return invalid(f, v);
  }
}

// Only a null value means no contents here; blank text is encoded like any other. out is cleared
// first and again after a failed encoding, so no partly encoded text is left with a message.
QString blobBytes(const FieldDef& f, const QVariant& v, rt::CodePage cp, QByteArray& out) {
  out = QByteArray();
  if (!v.isValid() || v.isNull()) return {};
  if (f.type == FieldType::Graphic || f.type == FieldType::Ole)
    return QStringLiteral("%1: Felder vom Typ %2 werden nur gelesen.").arg(fieldLabel(f), typeText(f));
  // Bytes given for a Memo skip the character check and are taken as already encoded.
  if (f.type == FieldType::Memo && v.typeId() != QMetaType::QByteArray) {
    const QString why = encodeText(f, plainText(v), cp, out);
    if (!why.isEmpty()) out = QByteArray();
    return why;
  }
  out = v.typeId() == QMetaType::QByteArray ? v.toByteArray() : rt::encode(plainText(v), cp);
  return {};
}

QVariant blobValue(const FieldDef& f, const QByteArray& stored, rt::CodePage cp) {
  if (stored.isEmpty()) return {};
  switch (f.type) {
    case FieldType::Memo: return rt::decode(stored, cp);
    // The first 8 stored bytes are not part of the value handed out; contents of 8 bytes or fewer
    // give an empty array.
    case FieldType::Graphic: return stored.size() > 8 ? stored.mid(8) : QByteArray();
    default: return stored;
  }
}

}  // namespace px::codec
