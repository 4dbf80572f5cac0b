#include "platform/rt/Real6.h"

#include <cmath>

#include "platform/rt/Errors.h"

namespace rt {

namespace detail {
void throwOverflow() { throw OverflowError(); }
}  // namespace detail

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
