/*
 * Rounds amounts to cents on their exact binary value and lays them out as text. moneyText and
 * amountText both start from roundToCents, which uses integer arithmetic below 2^53 and the
 * written-out decimal expansion from there on. They differ in layout: moneyText pads in front of
 * the dollar sign, amountText behind it.
 */
#include "records/money.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

#include "rules/number_text.hpp"

namespace kestrano {

namespace {

// The integer digits in groups of three, the rightmost first.
std::vector<std::string> groupsFromRight(const std::string& digits) {
  std::vector<std::string> groups;
  // The test keeps the unsigned `end` from wrapping below 0. "1234567" gives "567", "234", "1".
  for (size_t end = digits.size(); end > 0; end = end > 3 ? end - 3 : 0) {
    const size_t start = end > 3 ? end - 3 : 0;
    groups.push_back(digits.substr(start, end - start));
  }
  return groups;
}

// Positions missing when the groups (each after the first with its comma) and
// the minus sign are laid out from the right in `positions`; 0 when they fit.
int missingPositions(const std::vector<std::string>& groups, bool negative, int positions) {
  int remaining = positions;
  for (size_t i = 0; i < groups.size(); ++i) {
    const int need = static_cast<int>(groups[i].size()) + (i > 0 ? 1 : 0);
    // Reports only the shortfall of the first group that does not fit; amountText widens the field
    // by it and asks again.
    if (need > remaining) return need - remaining;
    remaining -= need;
  }
  if (negative && remaining < 1) return 1;
  return 0;
}

// Rounds a magnitude's exact decimal expansion, written out in full.
Cents centsByExpansion(double magnitude) {
  Cents cents;
  char buf[1500];
  const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed, 1100);
  std::string exact(buf, res.ptr);
  const size_t point = exact.find('.');
  std::string digits = exact.substr(0, point) + exact.substr(point + 1, 2);
  if (exact[point + 3] >= '5') {  // half a cent or more: away from zero
    if (addOne(digits)) digits.insert(digits.begin(), '1');
  }
  cents.decimals = digits.substr(digits.size() - 2);
  cents.whole = digits.substr(0, digits.size() - 2);
  const size_t firstNonZero = cents.whole.find_first_not_of('0');
  cents.whole = firstNonZero == std::string::npos ? "0" : cents.whole.substr(firstNonZero);
  return cents;
}

}  // namespace

Cents roundToCents(double amount) {
  const double magnitude = std::fabs(amount);
  Cents cents;
  // Below this limit the exponent is at most 53, so the shift is never negative.
  if (magnitude < 9007199254740992.0) {  // 2^53: the exact value is m / 2^shift with m < 2^53
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    const std::uint64_t scaled = mantissa * 1000u;  // below 2^63
    // Shifting a 64-bit value by 64 or more is undefined; such a magnitude is below 2^-11, less
    // than a thousandth, so 0 is exact here.
    const std::uint64_t thousandths = shift >= 64 ? 0 : scaled >> shift;
    // The third decimal alone decides, so the bits shifted out do not matter. 0.125 gives 125
    // thousandths, then 12 + 1 = 13 hundredths.
    const std::uint64_t hundredths = thousandths / 10 + (thousandths % 10 >= 5 ? 1 : 0);
    cents.whole = std::to_string(hundredths / 100);
    const auto decimals = static_cast<unsigned>(hundredths % 100);
    cents.decimals = {static_cast<char>('0' + decimals / 10),
                      static_cast<char>('0' + decimals % 10)};
  } else {
    cents = centsByExpansion(magnitude);
  }
  cents.negative = amount < 0 && !(cents.whole == "0" && cents.decimals == "00");
  return cents;
}

std::string groupThousands(std::string_view digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits is left, but not in front of the first.
    if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string moneyText(float amount) {
  const Cents cents = roundToCents(amount);
  std::string text =
      (cents.negative ? "-$" : "$") + groupThousands(cents.whole) + "." + cents.decimals;
  constexpr size_t field = 10;
  // "$99,999.99" just fills the field; "$100,000.00" is 11 characters and gets the "%".
  if (text.size() <= field) return std::string(field - text.size(), ' ') + text;
  return "%" + text;
}

std::string amountText(float value) {
  // Not-a-number and infinity have no digits to lay out, so they become 0 and the largest finite
  // float of the same sign.
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  const Cents cents = roundToCents(value);
  const bool negative = cents.negative;  // an amount that rounds to 0.00 shows no sign
  const auto groups = groupsFromRight(cents.whole);

  int positions = 6;
  std::string marks;
  // 1234567 lacks 1 position for "234" and its comma, then 2 for "1" and its comma: 6 grows to 7,
  // then 9, and the result is "$%%1,234,567.00".
  while (const int missing = missingPositions(groups, negative, positions)) {
    positions += missing;
    marks += '%';
  }
  std::string number = negative ? "-" : "";
  for (size_t i = groups.size(); i-- > 0;) {
    number += groups[i];
    if (i > 0) number += ',';
  }
  number += "." + cents.decimals;
  // The 3 are the point and two decimals.
  const size_t width = static_cast<size_t>(positions) + 3;
  return "$" + marks + std::string(width > number.size() ? width - number.size() : 0, ' ') + number;
}

}  // namespace kestrano
