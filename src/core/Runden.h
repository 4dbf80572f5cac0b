// The 6-byte store rounding for hot loops. runden6(x) has the value of
// rt::store(x) (nearest 40-bit significand, ties to even; below 2^-128 -> +0;
// above the range, inf or NaN -> rt::OverflowError) without calling the math
// library: with 2^E <= |x| < 2^(E+1), adding C = 1.5 * 2^(E+24) moves the
// last place of the 64-bit extended sum to 2^(E-39), the last place of a
// 40-bit value of that binade, so the FPU itself rounds (to nearest, ties to
// even) and subtracting C gives the rounded x. E comes from x converted to
// double; where that conversion rounds up into the next binade, x lies so
// close to 2^(E+1) that both roundings give 2^(E+1).
// The result stays a long double for the next step; make the stored Real6
// with rt::store, which leaves it as it is.
#pragma once

#include <bit>
#include <cstdint>

#include "platform/rt/Errors.h"

inline long double runden6(long double x) {
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(static_cast<double>(x));
  const int feld = int((bits >> 52) & 0x7FF);
  if (feld == 0x7FF) throw rt::OverflowError();  // inf, NaN, or beyond double
  const int E = feld - 1023;
  if (E < -129) return 0.0L;                     // zero, or far below 2^-128
  if (E > 126) throw rt::OverflowError();        // at least 2^127
  const long double C =
      std::bit_cast<double>((std::uint64_t(E + 24 + 1023) << 52) | (std::uint64_t{1} << 51));
  const long double summe = x + C;
  const long double r = summe - C;
  const long double betrag = r < 0 ? -r : r;
  if (betrag < 0x1p-128L) return 0.0L;
  if (betrag >= 0x1p127L) throw rt::OverflowError();
  return r;
}
