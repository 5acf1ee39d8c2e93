#pragma once

#include <cstdint>

namespace kestrano {

// The program's one rule for making a whole number: the nearest integer, an
// exact half going to the even neighbour. NaN gives 0.
double roundHalfEven(double value);

// roundHalfEven, then brought into the 16-bit signed range (nearest end).
std::int16_t toInt16(double value);

// roundHalfEven, then brought into the int range (for colours and columns).
int toInt(double value);

// The nearest single-precision value; beyond the range, the largest finite
// value of the same sign.
float toSingle(double value);

}  // namespace kestrano
