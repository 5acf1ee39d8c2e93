#include "records/amount_text.hpp"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <vector>

namespace kestrano {
namespace {

// The whole number of cents, rounded from the exact single-precision value
// (a third decimal of 5 or more rounds the magnitude up), as decimal digits.
std::string centsDigits(float value) {
  // A float times 100 needs at most 31 significant bits: the product is exact.
  const double cents = std::round(std::fabs(static_cast<double>(value) * 100.0));
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, cents, std::chars_format::fixed, 0);
  std::string digits(buffer, result.ptr);
  if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
  return digits;
}

// The integer digits in groups of three, the rightmost first.
std::vector<std::string> groupsFromRight(const std::string& digits) {
  std::vector<std::string> groups;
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
    if (need > remaining) return need - remaining;
    remaining -= need;
  }
  if (negative && remaining < 1) return 1;
  return 0;
}

}  // namespace

std::string amountText(float value) {
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = std::copysign(FLT_MAX, value);
  const std::string digits = centsDigits(value);
  const std::string whole = digits.substr(0, digits.size() - 2);
  // An amount that rounds to 0.00 shows no sign.
  const bool negative = value < 0 && digits.find_first_not_of('0') != std::string::npos;
  const auto groups = groupsFromRight(whole);

  int positions = 6;
  std::string marks;
  while (const int missing = missingPositions(groups, negative, positions)) {
    positions += missing;
    marks += '%';
  }
  std::string number = negative ? "-" : "";
  for (size_t i = groups.size(); i-- > 0;) {
    number += groups[i];
    if (i > 0) number += ',';
  }
  number += "." + digits.substr(digits.size() - 2);
  const size_t width = static_cast<size_t>(positions) + 3;
  return "$" + marks + std::string(width > number.size() ? width - number.size() : 0, ' ') + number;
}

}  // namespace kestrano
