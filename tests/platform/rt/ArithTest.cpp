#include <gtest/gtest.h>

#include <cmath>

#include "platform/rt/Arith.h"
#include "platform/rt/Errors.h"

namespace {

TEST(Arith, FaultsRaiseNamedExceptions) {
  EXPECT_THROW(rt::div(1, 0), rt::DivByZeroError);
  EXPECT_THROW(rt::div(0, 0), rt::DivByZeroError);
  EXPECT_THROW(rt::div(1e4000L, 1e-4000L), rt::OverflowError);
  EXPECT_THROW(rt::sqrt(-1e-30L), rt::InvalidOpError);
  EXPECT_THROW(rt::ln(0), rt::InvalidOpError);
  EXPECT_THROW(rt::ln(-1), rt::InvalidOpError);
  EXPECT_THROW(rt::exp(20000), rt::OverflowError);
  EXPECT_THROW(rt::checked(INFINITY), rt::OverflowError);
  EXPECT_EQ(rt::div(1, 4), 0.25L);
  EXPECT_EQ(rt::sqrt(0), 0.0L);
  EXPECT_EQ(rt::sqrt(2.25L), 1.5L);
  EXPECT_EQ(rt::exp(-20000), 0.0L);  // underflow is no error
}

TEST(Arith, RoundHalvesToEvenAndTruncCutsTowardZero) {
  struct Case {
    long double x;
    std::int32_t round, trunc;
  };
  const Case cases[] = {
      {38.5L, 38, 38}, {13.5L, 14, 13}, {-2.5L, -2, -2}, {2.5L, 2, 2},   {3.5L, 4, 3},
      {-0.5L, 0, 0},   {0.49L, 0, 0},   {-2.7L, -3, -2}, {2.7L, 3, 2},   {-3.5L, -4, -3},
      {2147483646.5L, 2147483646, 2147483646}, {-2147483648.4L, -2147483648, -2147483647 - 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(rt::Round(c.x), c.round);
    EXPECT_EQ(rt::Trunc(c.x), c.trunc);
  }
}

TEST(Arith, RoundAndTruncCheckTheRange) {
  EXPECT_THROW(rt::Round(2147483647.5L), rt::RangeError);  // rounds to 2^31
  EXPECT_THROW(rt::Round(-2147483648.6L), rt::RangeError);
  EXPECT_THROW(rt::Trunc(2147483648.0L), rt::RangeError);
  EXPECT_THROW(rt::Round(NAN), rt::RangeError);
  EXPECT_THROW(rt::Trunc(INFINITY), rt::RangeError);
  EXPECT_EQ(rt::Trunc(2147483647.9L), 2147483647);
}

}  // namespace
