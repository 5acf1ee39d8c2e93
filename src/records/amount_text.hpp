#pragma once

#include <string>

namespace kestrano {

// The edit screen's text of a regular payment: "$" and a field of 9
// characters (6 integer positions with thousands commas, the point and two
// decimals), right-aligned; a "%" in front for each time the integer part
// ran short of positions and the field was widened.
std::string amountText(float value);

}  // namespace kestrano
