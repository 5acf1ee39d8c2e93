/*
 * Takes amounts and dates apart by their characters alone and gives nothing for a form it does not
 * know. An amount loses its parentheses, sign and dollar mark in turn before the rest is split at
 * the point; a date is told by its dashes or slashes. Neither trims the outer blanks itself, so "
 * 5" is refused.
 */
#include "files/loan_csv_forms.hpp"

namespace kestrano {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number of a run of `least` to `most` digits.
std::optional<int> digitsOf(std::string_view text, size_t least, size_t most) {
  // The callers' bounds keep empty runs out and allow four digits at most, so the number cannot
  // overflow an int.
  if (text.size() < least || text.size() > most) return std::nullopt;
  int number = 0;
  for (char c : text) {
    if (!isDigit(c)) return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<WrittenAmount> writtenAmount(std::string_view text) {
  WrittenAmount amount;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
    amount.negative = true;
    text = trimBlanks(text.substr(1, text.size() - 2));
  }
  // Runs before and after the dollar sign to take both -$5 and $-5. Once the amount is negative, a
  // further minus stays in the text and fails as a non-digit, so (-5) and --5 are refused.
  const auto takeSign = [&] {
    if (!amount.negative && !text.empty() && text.front() == '-') {
      amount.negative = true;
      text = trimBlanks(text.substr(1));
    }
  };
  takeSign();
  if (!text.empty() && text.front() == '$') text = trimBlanks(text.substr(1));
  takeSign();
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : fraction) {
    if (!isDigit(c)) return std::nullopt;
  }
  size_t group = 0;  // digits since the last comma
  bool grouped = false;
  for (char c : whole) {
    if (c == ',') {
      // 1,234 passes with groups of 1 and 3; 1234,567 fails here on its group of 4, and 12,34
      // after the loop on a last group of 2.
      if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
    } else if (isDigit(c)) {
      if (c != '0' || !amount.whole.empty()) amount.whole.push_back(c);
      ++group;
    } else {
      return std::nullopt;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  if (amount.whole.empty()) amount.whole = "0";
  amount.decimals = fraction;
  return amount;
}

std::optional<WrittenDate> writtenDate(std::string_view text) {
  std::optional<int> month, day, year;
  bool fullYear = true;
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    year = digitsOf(text.substr(0, 4), 4, 4);
    month = digitsOf(text.substr(5, 2), 2, 2);
    day = digitsOf(text.substr(8, 2), 2, 2);
  } else {
    const size_t first = text.find('/');
    const size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    month = digitsOf(text.substr(0, first), 1, 2);
    day = digitsOf(text.substr(first + 1, second - first - 1), 1, 2);
    const std::string_view yearText = text.substr(second + 1);
    fullYear = yearText.size() == 4;
    // A year of three digits leaves `year` empty and is refused below; 24 stays 24 with fullYear
    // false, its century left open.
    if (fullYear || yearText.size() == 2) year = digitsOf(yearText, 2, 4);
  }
  if (!month || !day || !year) return std::nullopt;
  return WrittenDate{*month, *day, *year, fullYear};
}

}  // namespace kestrano
