#include "core/Runden.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

#include "platform/rt/Real6.h"

namespace {

// The reference: what rt::store gives, or that it raised.
bool gleichWieStore(long double x) {
  bool refFehler = false, fehler = false;
  long double ref = 0, r = 0;
  try {
    ref = rt::store(x).ext();
  } catch (const rt::OverflowError&) {
    refFehler = true;
  }
  try {
    r = runden6(x);
  } catch (const rt::OverflowError&) {
    fehler = true;
  }
  if (refFehler || fehler) return refFehler == fehler;
  return ref == r && std::signbit(ref) == std::signbit(r);
}

TEST(Runden, EdgesLikeStore) {
  const long double eps40 = 0x1p-39L;  // one unit in the last stored place of 1.x
  const long double faelle[] = {
      0.0L, -0.0L, 1.0L, -1.0L, 0.1L, -0.1L, 1.7e38L, -1.7e38L,
      1.0L + eps40 / 2,                      // tie, even neighbour below
      1.0L + eps40 + eps40 / 2,              // tie, even neighbour above
      1.0L + eps40 / 2 + 0x1p-63L,           // just above the tie
      2.0L - eps40 / 4,                      // rounds up across the binade
      0x1p-128L, 0x1p-129L, -0x1p-129L, 0x1p-128L * (1 - 0x1p-45L),  // underflow edge
      0x1p126L * (2 - 0x1p-39L), 0x1p127L, -0x1p127L,
      0x1p126L * (2 - 0x1p-41L),             // rounds up past the largest value
      1e-4000L, 1e4000L, INFINITY, -INFINITY, NAN,
  };
  for (long double x : faelle) EXPECT_TRUE(gleichWieStore(x)) << double(x);
}

TEST(Runden, RandomValuesLikeStore) {
  std::mt19937_64 gen(123);
  std::uniform_int_distribution<int> ex(-140, 140);
  std::uniform_real_distribution<double> man(-2.0, 2.0);
  for (int n = 0; n < 200000; ++n) {
    const long double x = std::ldexp((long double)man(gen) + (long double)man(gen) * 0x1p-40L, ex(gen));
    ASSERT_TRUE(gleichWieStore(x)) << double(x);
  }
}

TEST(Runden, TiesAndNearTiesLikeStore) {
  // A 40-bit value plus half its last place, exactly, and a 64-bit step
  // either side: the cases where rounding direction and parity matter.
  std::mt19937_64 gen(7);
  std::uniform_int_distribution<int> ex(-135, 130);
  for (int n = 0; n < 100000; ++n) {
    const std::uint64_t m = (gen() >> 24) | (std::uint64_t{1} << 39);  // 40 bits
    const int e = ex(gen);
    const long double halb = std::ldexp(1.0L, e - 40);
    const long double basis = std::ldexp((long double)m, e - 39);
    const long double vz = (n & 1) ? -1.0L : 1.0L;
    for (long double x : {basis + halb, basis + halb + halb * 0x1p-23L, basis + halb - halb * 0x1p-23L})
      ASSERT_TRUE(gleichWieStore(vz * x)) << double(x) << " e=" << e;
  }
}

}  // namespace
