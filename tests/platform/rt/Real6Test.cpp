#include <gtest/gtest.h>

#include <cmath>

#include "platform/rt/Errors.h"
#include "platform/rt/Real6.h"

using rt::Real6;
using rt::Real6Bytes;

namespace {

struct Vector {
  const char* what;
  long double value;
  Real6Bytes bytes;
};

const Vector kVectors[] = {
    {"zero", 0.0L, {0, 0, 0, 0, 0, 0}},
    {"one", 1.0L, {0x81, 0, 0, 0, 0, 0}},
    {"minus one", -1.0L, {0x81, 0, 0, 0, 0, 0x80}},
    {"half", 0.5L, {0x80, 0, 0, 0, 0, 0}},
    {"tenth", 0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"five", 5.0L, {0x83, 0, 0, 0, 0, 0x20}},
    {"twenty-five", 25.0L, {0x85, 0, 0, 0, 0, 0x48}},
    {"minus 25", -25.0L, {0x85, 0, 0, 0, 0, 0xC8}},
    {"no value 1.7e38", 1.7e38L, {0xFF, 0x67, 0x3C, 0x9E, 0xC9, 0x7F}},
    {"smallest 2^-128", 0x1p-128L, {0x01, 0, 0, 0, 0, 0}},
    {"largest", (0x1p40L - 1) * 0x1p87L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
};

TEST(Real6, RoundsToTheExpectedBytesAndBack) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.what);
    const Real6 r = Real6::round(v.value);
    EXPECT_EQ(r.toBytes(), v.bytes);
    EXPECT_EQ(Real6::fromBytes(v.bytes), r);
    EXPECT_EQ(Real6::fromBytes(v.bytes).toBytes(), v.bytes);
  }
}

TEST(Real6, NoValueMarkerIsTheNearestValueTo1_7e38) {
  EXPECT_EQ(Real6::round(1.7e38L), rt::KeinReal);
  // The marker is not the double literal: comparing against 1.7e38 would miss it.
  EXPECT_NE(rt::KeinReal.value(), 1.7e38);
  EXPECT_EQ(rt::KeinInt, -1);
}

TEST(Real6, TiesGoToTheEvenMantissa) {
  const long double ulp1 = 0x1p-39L;  // spacing of values in [1, 2)
  // 1 + ulp/2 lies halfway between 1 (even) and 1 + ulp (odd): goes down.
  EXPECT_EQ(Real6::round(1.0L + ulp1 / 2).value(), 1.0);
  // 1 + 3ulp/2 lies between 1 + ulp (odd) and 1 + 2ulp (even): goes up.
  EXPECT_EQ(Real6::round(1.0L + 3 * ulp1 / 2).ext(), 1.0L + 2 * ulp1);
  // Just above the tie goes up.
  EXPECT_EQ(Real6::round(1.0L + ulp1 / 2 + 0x1p-60L).ext(), 1.0L + ulp1);
  // Carry into the exponent.
  EXPECT_EQ(Real6::round(2.0L - ulp1 / 4).value(), 2.0);
}

TEST(Real6, UnderflowStoresPositiveZero) {
  for (long double x : {0x1p-129L, -0x1p-129L, 1e-40L, -1e-40L, -0.0L}) {
    SCOPED_TRACE(static_cast<double>(x));
    const Real6 r = Real6::round(x);
    EXPECT_EQ(r.toBytes(), (Real6Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(std::signbit(r.value()));
  }
  // A value that rounds up to the smallest magnitude is kept.
  EXPECT_EQ(Real6::round(0x1p-128L * (1 - 0x1p-45L)), Real6::smallest());
}

TEST(Real6, OverflowRaises) {
  const long double largest = Real6::largest().ext();
  EXPECT_EQ(Real6::round(largest + 0x1p85L), Real6::largest());  // rounds down
  EXPECT_THROW(Real6::round(largest + 0x1p86L), rt::OverflowError);  // tie to even: up
  EXPECT_THROW(Real6::round(0x1p127L), rt::OverflowError);
  EXPECT_THROW(Real6::round(-0x1p127L), rt::OverflowError);
  EXPECT_THROW(Real6::round(INFINITY), rt::OverflowError);
  EXPECT_THROW(Real6::round(NAN), rt::OverflowError);
}

TEST(Real6, RunningSumRoundedEveryStepDiffersFromOneFinalRounding) {
  const Real6 tenth = Real6::round(0.1L);
  Real6 stepwise;
  long double extended = 0;
  for (int i = 0; i < 10; ++i) {
    stepwise = rt::store(stepwise.ext() + tenth.ext());
    extended += tenth.ext();
  }
  EXPECT_EQ(rt::store(extended).value(), 1.0);
  EXPECT_NE(stepwise.value(), 1.0);
  EXPECT_NEAR(stepwise.value(), 1.0, 1e-11);
}

TEST(Real6, EveryExponentByteDecodesAndReencodes) {
  for (int e = 1; e <= 255; ++e) {
    const Real6Bytes b{static_cast<std::uint8_t>(e), 0x12, 0x34, 0x56, 0x78, 0x9A};
    EXPECT_EQ(Real6::fromBytes(b).toBytes(), b) << e;
  }
  // Exponent byte 0 means zero whatever the mantissa bytes hold.
  EXPECT_EQ(Real6::fromBytes(Real6Bytes{0, 1, 2, 3, 4, 0x85}).value(), 0.0);
}

}  // namespace
