#include "files/loan_csv.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "console/answers.hpp"
#include "console/console.hpp"
#include "console/number_text.hpp"
#include "console/rounding.hpp"
#include "files/csv_reader.hpp"
#include "files/utf8_to_cp437.hpp"

namespace kestrano {
namespace {

enum Column { nameColumn, accountColumn, paymentColumn, paymentsColumn, startColumn, finalColumn };
constexpr std::array<std::string_view, 6> columnNames = {"name",     "account", "payment",
                                                         "payments", "start",   "final"};

constexpr std::int16_t mostPayments = 32767;

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view trimBlanks(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string foldLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// A row with nothing in it, as spreadsheets write the empty rows below a table.
bool isEmptyRow(const CsvRow& row) {
  if (!row.fault.empty()) return false;
  for (const std::string& field : row.fields) {
    if (!trimBlanks(field).empty()) return false;
  }
  return true;
}

std::string codePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

// The number of an amount written 99.99, 1,234.50 or $1,234.50, without
// its dollar sign and thousands commas; nothing when it is written otherwise.
std::optional<std::string> amountNumber(std::string_view text) {
  if (!text.empty() && text.front() == '$') text = trimBlanks(text.substr(1));
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return std::nullopt;
  for (char c : fraction) {
    if (!isDigit(c)) return std::nullopt;
  }
  std::string number;
  size_t group = 0;  // digits since the last comma
  bool grouped = false;
  for (char c : whole) {
    if (c == ',') {
      if (group == 0 || group > 3 || (grouped && group != 3)) return std::nullopt;
      grouped = true;
      group = 0;
    } else if (isDigit(c)) {
      number.push_back(c);
      ++group;
    } else {
      return std::nullopt;
    }
  }
  if (grouped && group != 3) return std::nullopt;
  return number + "." + std::string(fraction);
}

// Where the six columns stand, and how many fields every row has.
struct Header {
  std::array<size_t, 6> at{};
  size_t width = 0;
};

std::optional<Header> readHeader(const CsvRow& row, std::vector<LoanCsvError>& errors) {
  if (!row.fault.empty()) {
    errors.push_back({row.line, row.fault});
    return std::nullopt;
  }
  constexpr size_t none = static_cast<size_t>(-1);
  Header header;
  header.at.fill(none);
  header.width = row.fields.size();
  std::array<bool, 6> twice{};
  for (size_t i = 0; i < row.fields.size(); ++i) {
    const std::string name = foldLower(trimBlanks(row.fields[i]));
    for (size_t c = 0; c < columnNames.size(); ++c) {
      if (name != columnNames[c]) continue;
      if (header.at[c] == none) {
        header.at[c] = i;
      } else {
        twice[c] = true;
      }
    }
  }
  const size_t before = errors.size();
  for (size_t c = 0; c < columnNames.size(); ++c) {
    const std::string quoted = "\"" + std::string(columnNames[c]) + "\"";
    if (header.at[c] == none) errors.push_back({row.line, "the header has no column " + quoted});
    if (twice[c]) errors.push_back({row.line, "the header names the column " + quoted + " twice"});
  }
  if (errors.size() != before) return std::nullopt;
  return header;
}

// The checks of one row, each fault an error on the row's line.
class RowCheck {
 public:
  RowCheck(int line, std::vector<LoanCsvError>& errors) : line_(line), errors_(errors) {}

  bool passed() const { return !failed_; }

  void fail(std::string message) {
    errors_.push_back({line_, std::move(message)});
    failed_ = true;
  }
  void fail(Column column, std::string_view what) {
    fail("the " + std::string(columnNames[column]) + " field " + std::string(what));
  }

  // A text as the entry screen stores it; the line entry takes no more than
  // a line of code page 437 characters, and control codes would reach the printer.
  std::string text(Column column, std::string_view value) {
    const Cp437Text converted = utf8ToCp437(value);
    if (converted.status == Cp437Text::Status::notUtf8) {
      fail(column, "is not UTF-8 text");
      return {};
    }
    if (converted.status == Cp437Text::Status::noByte) {
      fail(column, "has a character that cannot be printed (" + codePoint(converted.missing) + ")");
      return {};
    }
    for (char c : converted.bytes) {
      const auto byte = static_cast<std::uint8_t>(c);
      if (byte == '\r' || byte == '\n') {
        fail(column, "has a line break");
        return {};
      }
      if (byte < 32 || byte == 127) {
        fail(column, "has a character that cannot be printed (" + codePoint(byte) + ")");
        return {};
      }
    }
    if (converted.bytes.size() > Console::maxLineLength) {
      fail(column, "is longer than " + std::to_string(Console::maxLineLength) + " characters");
      return {};
    }
    return storedText(converted.bytes);
  }

  float amount(Column column, std::string_view value) {
    const std::optional<std::string> number = amountNumber(value);
    if (!number) {
      fail(column, "is not an amount of money");
      return 0;
    }
    return singleAnswer(*number);
  }

  std::int16_t count(Column column, std::string_view value) {
    const std::string number = leadingNumberText(value);
    const double count = numberAnswer(value);
    if (number.empty() || number.size() != value.size() || count != std::floor(count)) {
      fail(column, "is not a whole number");
    } else if (count < 1) {
      fail(column, "is less than 1");
    } else if (count > mostPayments) {
      fail(column, "is more than " + std::to_string(mostPayments));
    } else {
      return toInt16(count);
    }
    return 0;
  }

  // The due dates are worked out on the text: month, day and year each in
  // two digits, and the day is copied to every coupon as it is.
  std::string date(Column column, std::string_view value) {
    const bool written = value.size() == 8 && value[2] == '/' && value[5] == '/' &&
                         isDigit(value[0]) && isDigit(value[1]) && isDigit(value[3]) &&
                         isDigit(value[4]) && isDigit(value[6]) && isDigit(value[7]);
    if (!written) {
      fail(column, "is not a date written MM/DD/YY");
      return {};
    }
    const auto twoDigits = [&](size_t at) {
      return (value[at] - '0') * 10 + (value[at + 1] - '0');
    };
    const int month = twoDigits(0);
    const int day = twoDigits(3);
    const int year = twoDigits(6);
    // 02/29 in every fourth year: 00 is 2000, a leap year.
    constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool exists = month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1] &&
                        !(month == 2 && day == 29 && year % 4 != 0);
    if (!exists) {
      fail(column, "is not a day of the calendar");
      return {};
    }
    return std::string(value);
  }

 private:
  int line_;
  std::vector<LoanCsvError>& errors_;
  bool failed_ = false;
};

std::optional<Booklet> readBooklet(const CsvRow& row, const Header& header,
                                   std::vector<LoanCsvError>& errors) {
  RowCheck check(row.line, errors);
  if (!row.fault.empty()) {
    check.fail(row.fault);
    return std::nullopt;
  }
  if (row.fields.size() != header.width) {
    // A comma or a line break outside quotes shifts every field after it.
    const auto fields = [](size_t n) {
      return std::to_string(n) + (n == 1 ? " field" : " fields");
    };
    check.fail("the row has " + fields(row.fields.size()) + "; the header has " +
               std::to_string(header.width));
    return std::nullopt;
  }
  std::array<std::string_view, 6> values;
  for (size_t c = 0; c < values.size(); ++c) values[c] = trimBlanks(row.fields[header.at[c]]);
  const auto given = [&](Column column) {
    if (!values[column].empty()) return true;
    check.fail(column, "is empty");
    return false;
  };
  Booklet booklet;
  if (given(nameColumn)) booklet.customerName = check.text(nameColumn, values[nameColumn]);
  if (given(accountColumn)) booklet.account = check.text(accountColumn, values[accountColumn]);
  if (given(paymentColumn)) {
    booklet.regularPayment = check.amount(paymentColumn, values[paymentColumn]);
  }
  if (given(paymentsColumn)) {
    booklet.paymentCount = check.count(paymentsColumn, values[paymentsColumn]);
  }
  if (given(startColumn)) booklet.startDate = check.date(startColumn, values[startColumn]);
  if (given(finalColumn)) booklet.finalPayment = check.text(finalColumn, values[finalColumn]);
  if (!check.passed()) return std::nullopt;
  return booklet;
}

bool startsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.substr(0, prefix.size()) == prefix;
}

}  // namespace

LoanCsv readLoanCsv(std::string_view bytes) {
  LoanCsv result;
  if (startsWith(bytes, "\xFF\xFE") || startsWith(bytes, "\xFE\xFF")) {
    result.errors.push_back({1, "the file is UTF-16 text; save it as UTF-8"});
    return result;
  }
  if (startsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);

  const std::vector<CsvRow> rows = readCsvRows(bytes);
  size_t next = 0;
  while (next < rows.size() && isEmptyRow(rows[next])) ++next;
  if (next == rows.size()) {
    result.errors.push_back({1, "the file has no header row naming the columns"});
    return result;
  }
  const std::optional<Header> header = readHeader(rows[next++], result.errors);
  if (!header) return result;

  for (; next < rows.size(); ++next) {
    if (isEmptyRow(rows[next])) continue;
    std::optional<Booklet> booklet = readBooklet(rows[next], *header, result.errors);
    if (booklet) result.booklets.push_back(std::move(*booklet));
  }
  if (!result.errors.empty()) result.booklets.clear();
  return result;
}

std::string errorText(std::string_view fileName, const LoanCsvError& error) {
  return std::string(fileName) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace kestrano
