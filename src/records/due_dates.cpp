#include "records/due_dates.hpp"

#include "console/number_text.hpp"
#include "console/rounding.hpp"

namespace kestrano {
namespace {

// The whole number a short text begins with, after its leading blanks; 0 when
// it begins with no digit.
int leadingWholeNumber(std::string_view text) {
  const size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return 0;
  return toInt(leadingNumber(text.substr(start)));
}

std::string twoDigits(int value) {
  return std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

std::string nextDueDate(std::string_view date) {
  const std::string_view monthPart = date.size() < 2 ? date : date.substr(0, 2);
  const std::string_view yearPart = date.size() < 2 ? date : date.substr(date.size() - 2);
  int month = leadingWholeNumber(monthPart);
  int year = leadingWholeNumber(yearPart);

  if (month == 12) {
    month = 1;
    year = year < 99 ? year + 1 : 0;
  } else if (month <= 11) {
    ++month;
  }
  if (month < 1 || month > 12 || year < 0) return std::string(date);

  const std::string_view day = date.size() > 3 ? date.substr(3, 2) : std::string_view();
  return twoDigits(month) + "/" + std::string(day) + "/" + twoDigits(year);
}

}  // namespace kestrano
