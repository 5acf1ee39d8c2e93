#include "records/due_dates.hpp"

namespace kestrano {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// The whole number a text of at most two characters begins with, after its
// leading blanks; 0 when it begins with no digit. Two characters leave no room
// for an exponent: a sign, digits, a point and digits, the fraction rounded to
// the nearest whole number, an exact half to the even one, as everywhere else.
int leadingWholeNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int whole = 0;
  while (i < text.size() && isDigit(text[i])) whole = whole * 10 + (text[i++] - '0');
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (i < text.size() && isDigit(text[i])) {
      const int first = text[i++] - '0';
      bool beyondHalf = false;
      while (i < text.size() && isDigit(text[i])) beyondHalf |= text[i++] != '0';
      if (first > 5 || (first == 5 && (beyondHalf || whole % 2 == 1))) ++whole;
    }
  }
  return negative ? -whole : whole;
}

void putTwoDigits(char*& out, int value) {
  *out++ = static_cast<char>('0' + value / 10);
  *out++ = static_cast<char>('0' + value % 10);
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
  char text[8];  // at most "mm/dd/yy": short enough for the string to need no allocation
  char* out = text;
  putTwoDigits(out, month);
  *out++ = '/';
  for (char c : day) *out++ = c;
  *out++ = '/';
  putTwoDigits(out, year);
  return std::string(text, static_cast<size_t>(out - text));
}

}  // namespace kestrano
