// Pascal-style number text: the fixed-point output "x:w:d" that every report
// and table writer uses, whole numbers "i:w", and the reading of numbers typed
// by the person or found in files ("Val").
#pragma once

#include <QString>
#include <cstdint>

namespace rt {

// x with d decimals (d >= 0; no decimal point when d == 0), decimal point ".",
// right-aligned in a field of w characters; a text longer than w widens the
// field. x is rounded to d decimals from its exact binary value, a tie going to
// the even digit (as the old run time's BCD store did: 0.125 with 2 decimals is
// "0.12", 0.375 is "0.38"). A negative value that rounds to zero is printed
// without a minus sign ("0.00"), so a column of numbers shows no "-0.00".
QString fixed(long double x, int width, int decimals);

// i right-aligned in w characters (widening when longer).
QString fixedInt(long long i, int width);

// Reads a number the way Val does: leading blanks are skipped, then an optional
// sign, digits, an optional '.' with digits, an optional exponent (E or e,
// optional sign, digits); nothing may follow. Returns 0 on success, otherwise
// the 1-based position of the first character that could not be read (the
// length + 1 when the text ends too early). The value is left 0 on error.
int parseReal(const QString& text, long double& value);
int parseInt(const QString& text, long long& value);  // digits only, 32-bit range

}  // namespace rt
