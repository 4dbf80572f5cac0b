#include "platform/rt/Real6.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/rt/Errors.h"

namespace rt {

Real6 Real6::round(long double x) {
  // Works on the bits of the x87 extended value (64-bit significand with an
  // explicit leading bit): the library calls this replaces (ilogb, scalbn,
  // nearbyint) cost over 100 ns per store, and the evaluation stores after
  // nearly every operation.
  if (!std::isfinite(x)) throw OverflowError();
  if (x == 0.0L) return Real6(0.0);
  std::uint64_t mant = 0;
  std::uint16_t signExp = 0;
  std::memcpy(&mant, &x, sizeof mant);
  std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&x) + sizeof mant, sizeof signExp);
  const bool neg = (signExp & 0x8000u) != 0;
  int e = (signExp & 0x7FFF) - 16383;  // |x| in [2^e, 2^(e+1))
  if ((mant >> 63) == 0) return Real6(0.0);  // subnormal extended: far below 2^-128
  // Keep 40 significant bits, ties to even.
  std::uint64_t keep = mant >> 24;
  const std::uint64_t rest = mant & 0xFFFFFFu;
  if (rest > 0x800000u || (rest == 0x800000u && (keep & 1u) != 0)) {
    ++keep;
    if ((keep >> 40) != 0) {
      keep >>= 1;
      ++e;
    }
  }
  if (e < -128) return Real6(0.0);
  if (e > 126) throw OverflowError();
  // The same value as a double: 39 fraction bits moved to the top of 52.
  const std::uint64_t bits = (static_cast<std::uint64_t>(neg) << 63) |
                             (static_cast<std::uint64_t>(e + 1023) << 52) |
                             ((keep & ((std::uint64_t{1} << 39) - 1)) << 13);
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return Real6(v);
}

Real6 Real6::fromBytes(const unsigned char* b) noexcept {
  return fromBytes(Real6Bytes{b[0], b[1], b[2], b[3], b[4], b[5]});
}

void Real6::toBytes(unsigned char* out) const noexcept {
  const Real6Bytes b = toBytes();
  for (int i = 0; i < 6; ++i) out[i] = b[i];
}

Real6Bytes Real6::toBytes() const noexcept {
  Real6Bytes b{};
  if (v_ == 0.0) return b;
  int e = 0;
  const double f = std::frexp(std::fabs(v_), &e);  // f in [0.5, 1)
  // v = f * 2^e = 1.m * 2^(e-1)
  const auto m = static_cast<std::uint64_t>(std::ldexp(f, 40));  // exact: 40 bits
  b[0] = static_cast<std::uint8_t>(e - 1 + 129);
  std::uint64_t bits = m & ((std::uint64_t{1} << 39) - 1);
  if (std::signbit(v_)) bits |= std::uint64_t{1} << 39;
  for (int i = 1; i <= 5; ++i) {
    b[i] = static_cast<std::uint8_t>(bits & 0xFF);
    bits >>= 8;
  }
  return b;
}

}  // namespace rt
