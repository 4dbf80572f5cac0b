#include "platform/rt/NumText.h"

#include <QByteArray>

#include <locale.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

// What "%.*Lf" prints for x, for the numbers reports hold: |x| below 2^63
// and at most 18 decimals. The binary value m * 2^e times 10^d is exact in
// 128 bits; it is rounded to an integer to nearest, ties to even (glibc's
// rounding of the exact value in the default mode). False outside that
// range, where the caller prints it.
bool printFixed(long double x, int decimals, char* out, int& length) {
  if (decimals > 18) return false;
  unsigned char bytes[sizeof(long double)];
  std::memcpy(bytes, &x, sizeof bytes);
  std::uint64_t mant = 0;
  std::memcpy(&mant, bytes, 8);
  const int top = bytes[8] | ((bytes[9] & 0x7F) << 8);  // biased exponent
  const bool negative = (bytes[9] & 0x80) != 0;
  unsigned __int128 q = 0;
  if (mant == 0 && top != 0) return false;  // not a zero the processor makes
  if (mant != 0) {
    if (top == 0 || top == 0x7FFF || !(mant >> 63)) return false;  // subnormal, inf, nan, unnormal
    const int shift = 16383 + 63 - top;  // x = mant / 2^shift
    if (shift < 1) return false;            // |x| >= 2^63
    if (shift <= 127) {
      static constexpr std::uint64_t kPow10[] = {1ull,
                                                 10ull,
                                                 100ull,
                                                 1000ull,
                                                 10000ull,
                                                 100000ull,
                                                 1000000ull,
                                                 10000000ull,
                                                 100000000ull,
                                                 1000000000ull,
                                                 10000000000ull,
                                                 100000000000ull,
                                                 1000000000000ull,
                                                 10000000000000ull,
                                                 100000000000000ull,
                                                 1000000000000000ull,
                                                 10000000000000000ull,
                                                 100000000000000000ull,
                                                 1000000000000000000ull};
      const unsigned __int128 n = static_cast<unsigned __int128>(mant) * kPow10[decimals];
      q = n >> shift;
      const unsigned __int128 rest = n - (q << shift);
      const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
      if (rest > half || (rest == half && (q & 1))) ++q;
    }
    // else |x| < 2^-64: below half of the last place of 18 decimals, so 0
  }
  char digits[48];
  int k = 0;
  do {
    digits[k++] = char('0' + int(q % 10));
    q /= 10;
  } while (q != 0 || k <= decimals);
  int len = 0;
  if (negative) out[len++] = '-';
  for (int i = k - 1; i >= 0; --i) {
    out[len++] = digits[i];
    if (i == decimals && decimals > 0) out[len++] = '.';
  }
  length = len;
  return true;
}

}  // namespace

QString fixed(long double x, int width, int decimals) {
  if (decimals < 0) decimals = 0;
  QString s;
  char quick[64];
  int quickLength = 0;
  if (printFixed(x, decimals, quick, quickLength)) {
    s = QString::fromLatin1(quick, quickLength);
    if (quick[0] == '-') {  // no "-0.00", as below
      bool allZero = true;
      for (int i = 1; i < quickLength; ++i)
        if (quick[i] >= '1' && quick[i] <= '9') allZero = false;
      if (allZero) s.remove(0, 1);
    }
  } else if (std::isnan(x)) {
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
