#include <gtest/gtest.h>

#include <clocale>
#include <limits>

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
