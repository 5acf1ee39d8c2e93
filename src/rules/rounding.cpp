/*
 * Converts doubles to narrower types without leaving their range. toInt16 and toInt round through
 * roundHalfEven and then clamp, while toSingle clamps to the finite floats; NaN becomes 0 before
 * any cast sees it.
 */
#include "rules/rounding.hpp"

#include <cfloat>
#include <cmath>
#include <limits>

namespace kestrano {

double roundHalfEven(double value) {
  if (std::isnan(value)) return 0.0;
  // 2.5 gives 2 and 3.5 gives 4.
  return std::nearbyint(value);  // the default rounding mode is to nearest, ties to even
}

std::int16_t toInt16(double value) {
  const double r = roundHalfEven(value);
  // The ends are tested before the cast, because casting an out-of-range double to an integer is
  // undefined.
  if (r <= -32768.0) return std::numeric_limits<std::int16_t>::min();
  if (r >= 32767.0) return std::numeric_limits<std::int16_t>::max();
  return static_cast<std::int16_t>(r);
}

int toInt(double value) {
  const double r = roundHalfEven(value);
  if (r <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  if (r >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  return static_cast<int>(r);
}

float toSingle(double value) {
  if (std::isnan(value)) return 0.0f;
  if (value >= static_cast<double>(FLT_MAX)) return FLT_MAX;
  if (value <= -static_cast<double>(FLT_MAX)) return -FLT_MAX;
  return static_cast<float>(value);
}

}  // namespace kestrano
