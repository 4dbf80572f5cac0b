// The 6-byte real: the form in which the system stores every number.
//
// Layout (6 bytes): byte 0 is the binary exponent biased by 129, 0 meaning the
// value zero; bytes 1..5 hold the mantissa, least significant byte first, with
// an implied leading 1 bit; the top bit of byte 5 is the sign. So the value is
//   (-1)^s * 1.m * 2^(b0 - 129),   m = 39 stored bits.
// Range: 2^-128 (01 00 00 00 00 00) up to (2 - 2^-39) * 2^126 (FF FF FF FF FF 7F).
//
// Real6 holds a double that is exactly such a value. The only ways to make one
// are Real6::round (the store rounding: nearest value, ties to even) and
// Real6::fromBytes, so a store without rounding does not compile.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the evaluation needs the x87 80-bit long double (64-bit significand)");

namespace rt {

using Real6Bytes = std::array<std::uint8_t, 6>;

class Real6 {
 public:
  constexpr Real6() noexcept = default;

  // Nearest 6-byte value to x, ties to even. A result below 2^-128 in
  // magnitude becomes +0 (a negative zero too); above the largest value, and
  // for inf/NaN, OverflowError is raised.
  static Real6 round(long double x);
  static constexpr Real6 fromBytes(const Real6Bytes& b) noexcept;
  static Real6 fromBytes(const unsigned char* b) noexcept;

  Real6Bytes toBytes() const noexcept;
  void toBytes(unsigned char* out) const noexcept;

  constexpr double value() const noexcept { return v_; }
  constexpr long double ext() const noexcept { return v_; }

  // Exact comparison of stored values (no tolerance).
  friend constexpr bool operator==(Real6 a, Real6 b) noexcept { return a.v_ == b.v_; }

  static constexpr Real6 largest() noexcept;
  static constexpr Real6 smallest() noexcept;  // 2^-128

 private:
  explicit constexpr Real6(double v) noexcept : v_(v) {}
  double v_ = 0.0;
};

namespace detail {
constexpr double pow2(int e) noexcept {
  double r = 1.0;
  if (e >= 0) {
    for (int i = 0; i < e; ++i) r *= 2.0;
  } else {
    for (int i = 0; i < -e; ++i) r *= 0.5;
  }
  return r;
}
}  // namespace detail

constexpr Real6 Real6::fromBytes(const Real6Bytes& b) noexcept {
  if (b[0] == 0) return Real6(0.0);
  std::uint64_t m = 0;
  for (int i = 5; i >= 1; --i) m = (m << 8) | b[i];
  const bool neg = (m >> 39) & 1u;
  m = (m & ((std::uint64_t{1} << 39) - 1)) | (std::uint64_t{1} << 39);
  const double v = static_cast<double>(m) * detail::pow2(b[0] - 129 - 39);
  return Real6(neg ? -v : v);
}

constexpr Real6 Real6::largest() noexcept {
  return fromBytes(Real6Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F});
}
constexpr Real6 Real6::smallest() noexcept {
  return fromBytes(Real6Bytes{0x01, 0, 0, 0, 0, 0});
}

namespace detail {
[[noreturn]] void throwOverflow();
}  // namespace detail

inline Real6 Real6::round(long double x) {
  // Works on the bits of the x87 extended value (64-bit significand with an
  // explicit leading bit): the library calls this replaces (ilogb, scalbn,
  // nearbyint) cost over 100 ns per store, and the evaluation stores after
  // nearly every operation.
  if (x == 0.0L) return Real6(0.0);
  std::uint64_t mant = 0;
  std::uint16_t signExp = 0;
  std::memcpy(&mant, &x, sizeof mant);
  std::memcpy(&signExp, reinterpret_cast<const unsigned char*>(&x) + sizeof mant, sizeof signExp);
  const bool neg = (signExp & 0x8000u) != 0;
  if ((signExp & 0x7FFF) == 0x7FFF) detail::throwOverflow();  // inf, NaN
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
  if (e > 126) detail::throwOverflow();
  // The same value as a double: 39 fraction bits moved to the top of 52.
  const std::uint64_t bits = (static_cast<std::uint64_t>(neg) << 63) |
                             (static_cast<std::uint64_t>(e + 1023) << 52) |
                             ((keep & ((std::uint64_t{1} << 39) - 1)) << 13);
  double v = 0.0;
  std::memcpy(&v, &bits, sizeof v);
  return Real6(v);
}

// Rounds an extended result to a stored value. Shorthand for Real6::round.
inline Real6 store(long double x) { return Real6::round(x); }

// The absent-value markers. KeinReal is the 6-byte value nearest 1.7e38;
// always compare against this constant, never against the literal 1.7e38.
inline constexpr Real6 KeinReal = Real6::fromBytes(Real6Bytes{0xFF, 0x67, 0x3C, 0x9E, 0xC9, 0x7F});
inline constexpr long KeinInt = -1;

}  // namespace rt
