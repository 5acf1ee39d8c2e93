#include "records/due_dates.hpp"

#include <utility>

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

bool twoDigits(std::string_view text) {
  return text.size() == 2 && isDigit(text[0]) && isDigit(text[1]);
}

// A date in the form nextDueDate gives, whose next one keeps its day
// characters: month and year two digits each, a valid month, and the day
// characters (between the slashes) what nextDueDate will copy again.
bool settled(std::string_view date) {
  if (date.size() < 6 || date[2] != '/' || date[date.size() - 3] != '/') return false;
  if (!twoDigits(date.substr(0, 2)) || !twoDigits(date.substr(date.size() - 2))) return false;
  const int month = (date[0] - '0') * 10 + (date[1] - '0');
  if (month < 1 || month > 12) return false;
  return date.substr(3, 2) == date.substr(3, date.size() - 6);
}

}  // namespace

std::string dueDateAfter(std::string_view date, long steps) {
  std::string current(date);
  for (; steps > 0 && !settled(current); --steps) {
    std::string next = nextDueDate(current);
    if (next == current) return current;  // a date with no next text stays as it is
    current = std::move(next);
  }
  if (steps <= 0) return current;
  const int month = (current[0] - '0') * 10 + (current[1] - '0');
  const size_t yearAt = current.size() - 2;
  const int year = (current[yearAt] - '0') * 10 + (current[yearAt + 1] - '0');
  const long months = (year * 12L + month - 1 + steps) % 1200;
  char* out = current.data();
  putTwoDigits(out, static_cast<int>(months % 12 + 1));
  out = current.data() + yearAt;
  putTwoDigits(out, static_cast<int>(months / 12));
  return current;
}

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
