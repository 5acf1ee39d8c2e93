#pragma once

// Amounts of money as the program writes them: rounded to cents from the
// exact single-precision value, on the edit screen and on the coupons.

#include <string>
#include <string_view>

namespace kestrano {

// The amount in the printer's "$$####,.##" form: 10 characters, or more
// behind a "%" when it does not fit.
std::string moneyText(float amount);

// The exact value rounded to cents, a remainder of half a cent or more going
// away from zero: the whole part's digits, and the two decimals.
struct Cents {
  bool negative = false;
  std::string whole;     // digits, "0" for a whole part of 0
  std::string decimals;  // two digits
};
Cents roundToCents(double amount);

// Digits grouped by three from the right with commas.
std::string groupThousands(std::string_view digits);

// The edit screen's text of a regular payment: "$" and a field of 9
// characters (6 integer positions with thousands commas, the point and two
// decimals), right-aligned; a "%" in front for each time the integer part
// ran short of positions and the field was widened.
std::string amountText(float value);

}  // namespace kestrano
