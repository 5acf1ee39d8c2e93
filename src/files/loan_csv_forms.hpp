#pragma once

// The forms in which loan systems and spreadsheets write an amount of money
// and a date, read apart into their numbers.

#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

std::string_view trimBlanks(std::string_view text);  // spaces and tabs at either end

// An amount as written, without its dollar sign and thousands commas.
struct WrittenAmount {
  bool negative = false;  // -5.00, -$5.00, $-5.00 or (5.00)
  std::string whole;      // digits without leading zeros, "0" for none
  std::string decimals;   // the digits after the point, as many as written
};

// 99.99, 1,234.50 or $1,234.50, perhaps negative; nothing when written otherwise.
std::optional<WrittenAmount> writtenAmount(std::string_view text);

// A date as written: MM/DD/YY, M/D/YY, MM/DD/YYYY, M/D/YYYY or YYYY-MM-DD,
// whether or not the day is one of the calendar.
struct WrittenDate {
  int month = 0;
  int day = 0;
  int year = 0;
  bool fullYear = false;  // four digits
};

std::optional<WrittenDate> writtenDate(std::string_view text);

}  // namespace kestrano
