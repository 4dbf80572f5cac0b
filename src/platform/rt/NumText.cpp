#include "platform/rt/NumText.h"

#include <QByteArray>

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace rt {

namespace {

// Qt sets the process locale from the environment; number text must not follow
// it (a German locale would print ","). Every conversion runs in the C locale.
class CLocale {
 public:
  CLocale() : loc_(newlocale(LC_ALL_MASK, "C", nullptr)), old_(uselocale(loc_)) {}
  ~CLocale() {
    uselocale(old_);
    freelocale(loc_);
  }
  CLocale(const CLocale&) = delete;
  CLocale& operator=(const CLocale&) = delete;

 private:
  locale_t loc_;
  locale_t old_;
};

}  // namespace

QString fixed(long double x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  QString s;
  if (std::isnan(x)) {
    s = QStringLiteral("NAN");
  } else if (std::isinf(x)) {
    s = x < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
  } else {
    CLocale c;
    // glibc prints the exact binary value rounded in the current rounding
    // mode (to nearest, ties to even).
    // The widest extended value has 4933 digits before the point: the
    // buffer is sized from the text's own length, never cut.
    const int n = std::snprintf(nullptr, 0, "%.*Lf", decimals, x);
    QByteArray buf(n + 1, '\0');
    std::snprintf(buf.data(), size_t(buf.size()), "%.*Lf", decimals, x);
    buf.truncate(n);
    s = QString::fromLatin1(buf);
    if (s.startsWith(QLatin1Char('-'))) {
      bool allZero = true;
      for (QChar ch : s)
        if (ch.isDigit() && ch != QLatin1Char('0')) allZero = false;
      if (allZero) s.remove(0, 1);
    }
  }
  return s.rightJustified(width, QLatin1Char(' '));
}

QString fixedInt(long long i, int width) {
  return QString::number(i).rightJustified(width, QLatin1Char(' '));
}

namespace {

// Scans the Val syntax; returns 0 or the 1-based error position and the ASCII
// text of the number (without leading blanks).
int scanNumber(const QString& t, bool allowFraction, QByteArray& ascii) {
  const int n = int(t.size());
  int i = 0;
  while (i < n && t[i] == QLatin1Char(' ')) ++i;
  auto digit = [&](int k) { return k < n && t[k] >= QLatin1Char('0') && t[k] <= QLatin1Char('9'); };
  const int start = i;
  if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
  if (!digit(i)) return i + 1;
  while (digit(i)) ++i;
  if (allowFraction) {
    if (i < n && t[i] == QLatin1Char('.')) {
      ++i;
      if (!digit(i)) return i + 1;
      while (digit(i)) ++i;
    }
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
      ++i;
      if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
      if (!digit(i)) return i + 1;
      while (digit(i)) ++i;
    }
  }
  if (i < n) return i + 1;
  ascii = t.mid(start).toLatin1();
  return 0;
}

}  // namespace

int parseReal(const QString& text, long double& value) {
  value = 0;
  QByteArray a;
  if (int pos = scanNumber(text, true, a)) return pos;
  CLocale c;
  long double v = std::strtold(a.constData(), nullptr);
  if (!std::isfinite(v)) return int(text.size()) + 1;
  value = v;
  return 0;
}

int parseInt(const QString& text, long long& value) {
  value = 0;
  QByteArray a;
  if (int pos = scanNumber(text, false, a)) return pos;
  errno = 0;
  long long v = std::strtoll(a.constData(), nullptr, 10);
  if (errno != 0 || v < std::numeric_limits<std::int32_t>::min() ||
      v > std::numeric_limits<std::int32_t>::max())
    return int(text.size()) + 1;
  value = v;
  return 0;
}

}  // namespace rt
