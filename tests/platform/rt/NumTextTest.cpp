#include <gtest/gtest.h>

#include <locale.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "platform/rt/NumText.h"
#include "platform/rt/Real6.h"

namespace {

TEST(NumText, FixedPointInAField) {
  struct Case {
    long double x;
    int w, d;
    const char* text;
  };
  const Case cases[] = {
      {3.14159L, 8, 3, "   3.142"},
      {12345.678L, 4, 2, "12345.68"},  // does not fit: the field widens
      {-2.5L, 6, 1, "  -2.5"},
      {-2.5L, 0, 1, "-2.5"},
      {7.0L, 0, 5, "7.00000"},
      {0.5L, 6, 0, "     0"},  // no decimals, no point; 0.5 ties to even
      {1.5L, 3, 0, "  2"},
      {0.125L, 0, 2, "0.12"},  // exact tie: even digit
      {0.375L, 0, 2, "0.38"},
      {0.1L, 0, 20, "0.10000000000000000000"},  // long double 0.1 is 0.1000000000000000000013...
      {-0.001L, 6, 2, "  0.00"},  // negative rounding to zero: no sign
      {-0.0L, 5, 1, "  0.0"},
      {-0.0051L, 0, 2, "-0.01"},
      {1e6L, 7, 2, "1000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(rt::fixed(c.x, c.w, c.d), QString::fromLatin1(c.text));
  }
}

// Report numbers are printed without the C library where they can be: the
// text must be the library's for the exact binary value in every case.
// Random values of every magnitude up to 2^64 and below 2^-64, exact ties
// at every number of decimals, stored six-byte values, both signs, zeros.
TEST(NumText, FixedIsTheLibraryTextOfTheExactValue) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
  const locale_t old = uselocale(c);
  auto library = [](long double x, int d) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "%.*Lf", d, x);
    QString s = QString::fromLatin1(buf);
    bool allZero = true;
    for (QChar ch : s)
      if (ch >= QLatin1Char('1') && ch <= QLatin1Char('9')) allZero = false;
    if (allZero && s.startsWith(QLatin1Char('-'))) s.remove(0, 1);
    return s;
  };
  std::mt19937_64 rng(19);
  std::vector<long double> values{0.0L, -0.0L, 1.0L, 0.5L, 2.5L, 1e-19L, 5e-19L, 9.223372036854775807e18L,
                            std::ldexp(1.0L, 63), std::ldexp(1.0L, -64), std::ldexp(1.0L, -70)};
  for (int i = 0; i < 5000; ++i) {
    const long double m = static_cast<long double>(rng() | (1ull << 63));
    values.push_back(std::ldexp(m, int(rng() % 140) - 134));                               // any magnitude
    values.push_back(std::ldexp(static_cast<long double>(2 * (rng() % 5000) + 1), -int(rng() % 40 + 1)));  // ties
    values.push_back(rt::store(std::ldexp(static_cast<long double>(rng() % 2000000) - 1e6L, -int(rng() % 30))).ext());
  }
  int mismatches = 0;
  for (const long double v : values)
    for (const long double x : {v, -v})
      for (int d = 0; d <= 20; ++d) {
        const QString want = library(x, d);
        const QString got = rt::fixed(x, 0, d);
        if (got != want && ++mismatches <= 5)
          ADD_FAILURE() << "decimals " << d << ": " << got.toStdString() << " instead of " << want.toStdString();
      }
  EXPECT_EQ(mismatches, 0);
  uselocale(old);
  freelocale(c);
}

TEST(NumText, SixByteValuesPrintFromTheirExactValue) {
  // The stored 0.1 is slightly above 0.1, the stored 2.675 slightly below
  // 2.675: neither is a decimal tie.
  EXPECT_EQ(rt::fixed(rt::store(0.1L).ext(), 0, 14), QStringLiteral("0.10000000000002"));
  EXPECT_EQ(rt::fixed(rt::store(2.675L).ext(), 0, 2), QStringLiteral("2.67"));
}

TEST(NumText, IgnoresTheProcessLocale) {
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "de_DE"))
    GTEST_SKIP() << "no German locale installed";
  const QString s = rt::fixed(1.5L, 0, 1);
  long double v = 0;
  const int err = rt::parseReal(QStringLiteral("2.25"), v);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(s, QStringLiteral("1.5"));
  EXPECT_EQ(err, 0);
  EXPECT_EQ(v, 2.25L);
}

TEST(NumText, LongTextsAreNotCut) {
  // Many decimals, and the widest extended values: the text is never cut.
  const QString many = rt::fixed(1.0L, 0, 6000);
  EXPECT_EQ(many, QStringLiteral("1.") + QString(6000, QLatin1Char('0')));
  const QString huge = rt::fixed(-std::numeric_limits<long double>::max(), 0, 3);
  EXPECT_EQ(huge.size(), 1 + 4933 + 1 + 3);
  EXPECT_TRUE(huge.startsWith(QStringLiteral("-11897314953572317650")));
  EXPECT_TRUE(huge.endsWith(QStringLiteral(".000")));
}

TEST(NumText, WholeNumbers) {
  EXPECT_EQ(rt::fixedInt(7, 6), QStringLiteral("     7"));
  EXPECT_EQ(rt::fixedInt(-12, 2), QStringLiteral("-12"));
}

TEST(NumText, ReadingNumbersLikeVal) {
  struct Case {
    const char* text;
    int error;
    long double value;
  };
  const Case cases[] = {
      {"1.5", 0, 1.5L},   {"  -2e3", 0, -2000.0L}, {"+7", 0, 7.0L},   {"0.25E-1", 0, 0.025L},
      {"", 1, 0},         {"abc", 1, 0},           {"1.5 ", 4, 0},    {"1.", 3, 0},
      {"1,5", 2, 0},      {"-", 2, 0},             {"1e", 3, 0},      {"  12x", 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    long double v = -99;
    EXPECT_EQ(rt::parseReal(QString::fromLatin1(c.text), v), c.error);
    EXPECT_EQ(v, c.value);
  }
  long long i = 0;
  EXPECT_EQ(rt::parseInt(QStringLiteral(" 42"), i), 0);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(rt::parseInt(QStringLiteral("4.2"), i), 2);
  EXPECT_EQ(rt::parseInt(QStringLiteral("99999999999"), i), 12);  // beyond 32 bits
}

}  // namespace
