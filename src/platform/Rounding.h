#pragma once

// The program's rounding rules.

// Round: to the nearest integer, halves to even; saturates at the int range.
int RoundHalfEven(double value);

// a * b / c rounded half away from zero, computed in 64 bits; -1 when c is 0.
int MulDiv(int a, int b, int c);
