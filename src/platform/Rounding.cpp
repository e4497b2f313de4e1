/*
 * RoundHalfEven turns a double into the nearest int, with NaN giving 0 and values past the int
 * range clamped; MulDiv scales a*b/c in 64-bit arithmetic.
 */
#include "platform/Rounding.h"

#include <cmath>
#include <cstdlib>
#include <limits>

int RoundHalfEven(double value) {
  if (std::isnan(value)) return 0;
  const double r = std::nearbyint(value); // default rounding mode: ties to even
  if (r >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  const long long num = static_cast<long long>(a) * b;
  long long q = num / c;
  const long long r = num % c;
  // Halves round away from zero: 7*1/2 has q 3 and r 1, giving 4; -7*1/2 has q -3 and r -1, giving
  // -4.
  if (2 * std::llabs(r) >= std::llabs(static_cast<long long>(c)))
    q += ((num < 0) != (c < 0)) ? -1 : 1;
  return static_cast<int>(q);
}
