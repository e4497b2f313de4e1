#pragma once

// 80-bit extended-precision floats as the component stream stores them:
// bytes 0-7 the significand with its explicit leading bit, bytes 8-9 the
// sign and the exponent biased by 16383, little-endian.

#include <array>
#include <cstdint>

using TFloat80Bytes = std::array<uint8_t, 10>;

// Exact: every double is an extended value.
TFloat80Bytes DoubleToFloat80(double value);
// Rounds to nearest, ties to even; too large gives infinity, too small zero
// or a denormal. Unnormal and pseudo-denormal encodings are read by value;
// any encoding with the maximum exponent other than infinity is a NaN.
double Float80ToDouble(const TFloat80Bytes& bytes);
