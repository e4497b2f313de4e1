/*
 * Converts between doubles and the ten-byte extended format by working on the raw bits, never on
 * long double. Widening is exact: it rebiases the exponent, makes the leading significand bit
 * explicit and normalises double denormals. Narrowing first normalises the significand. It then
 * rounds to the number of bits a double holds at that exponent, which is fewer in the denormal
 * range.
 */
#include "document/Float80.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

TFloat80Bytes DoubleToFloat80(double value) {
  uint64_t bits;
  std::memcpy(&bits, &value, 8);
  const bool negative = bits >> 63;
  const int exp = int((bits >> 52) & 0x7FF);
  const uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
  uint64_t mant = 0;
  int exp80 = 0;
  if (exp == 0x7FF) {
    exp80 = 0x7FFF;
    mant = uint64_t(1) << 63;
    if (frac) mant |= (uint64_t(1) << 62) | (frac << 11); // quiet NaN, payload kept
  } else if (exp != 0) {
    exp80 = exp - 1023 + 16383;
    mant = (uint64_t(1) << 63) | (frac << 11);
  } else if (frac != 0) { // double denormal: normal as an extended value
    const int lead = std::countl_zero(frac);
    mant = frac << lead;
    // frac counts units of 2^-1074, so after the shift the leading bit's exponent is -1074 + 63 -
    // lead; frac 1 gives lead 63 and exp80 15309.
    exp80 = -1074 + 63 - lead + 16383;
  }
  const uint16_t se = uint16_t((negative ? 0x8000 : 0) | exp80);
  TFloat80Bytes out;
  for (int i = 0; i < 8; ++i)
    out[i] = uint8_t(mant >> (8 * i));
  out[8] = uint8_t(se);
  out[9] = uint8_t(se >> 8);
  return out;
}

double Float80ToDouble(const TFloat80Bytes& b) {
  uint64_t mant = 0;
  for (int i = 0; i < 8; ++i)
    mant |= uint64_t(b[i]) << (8 * i);
  const uint16_t se = uint16_t(b[8] | (b[9] << 8));
  const bool negative = se & 0x8000;
  const int exp80 = se & 0x7FFF;
  const double sign = negative ? -1.0 : 1.0;
  if (exp80 == 0x7FFF) {
    if (mant == (uint64_t(1) << 63)) return sign * std::numeric_limits<double>::infinity();
    return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
  }
  if (mant == 0) return sign * 0.0;
  // value = mant * 2^e; exponent 0 uses the same scale as exponent 1.
  int e = (exp80 == 0 ? 1 : exp80) - 16383 - 63;
  const int lead = std::countl_zero(mant);
  mant <<= lead;
  e -= lead;
  const int top = e + 63; // exponent of the leading bit
  if (top > 1023) return sign * std::numeric_limits<double>::infinity();
  int keep = 53;
  // Each step of top below -1022 keeps one bit fewer: top -1074, the smallest denormal, keeps 1
  // bit (shift 63), and top -1075 keeps none (shift 64).
  if (top < -1022) keep = 53 - (-1022 - top); // double denormal range
  const int shift = 64 - keep;
  if (shift > 64) return sign * 0.0; // below half the smallest denormal
  uint64_t q;
  if (shift == 64) {
    q = mant > (uint64_t(1) << 63) ? 1 : 0; // exactly half rounds to even 0
  } else {
    q = mant >> shift;
    const uint64_t rest = mant & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    // A carry that makes q 2^53 still comes out right, since ldexp then lands on the next power of
    // two, or on infinity.
    if (rest > half || (rest == half && (q & 1))) ++q;
  }
  return sign * std::ldexp(double(q), e + shift);
}
