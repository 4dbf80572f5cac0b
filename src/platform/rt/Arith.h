// Checked extended-precision arithmetic.
//
// The old run time raised an exception for division by zero, the square root
// or logarithm of an invalid argument and overflow. These helpers do the same
// on Linux, where the FPU does not trap: each checks its operands or result and
// throws DivByZeroError, InvalidOpError or OverflowError (platform/rt/Errors.h).
#pragma once

#include <cstdint>

namespace rt {

long double div(long double a, long double b);  // b == 0 -> DivByZeroError
long double sqrt(long double x);                // x < 0 -> InvalidOpError
long double ln(long double x);                  // x <= 0 -> InvalidOpError
long double exp(long double x);                 // result not finite -> OverflowError
// Throws OverflowError when x is infinite or NaN; returns x otherwise. For
// results of +, -, * that may have overflowed.
long double checked(long double x);

// Round to the nearest whole number, halves to the even neighbour (38.5 -> 38,
// 13.5 -> 14, -2.5 -> -2). Trunc cuts toward zero. Both give a 32-bit signed
// result (the old Longint) and raise RangeError outside that range.
std::int32_t Round(long double x);
std::int32_t Trunc(long double x);

}  // namespace rt
