/*
 * Reads a loan file row by row into booklets with addresses, or into error messages that carry a
 * line number. The first call of next reads the header, which fixes where the known columns stand
 * and tells the CSV reader to keep just those, so that later rows can be indexed by Column. Each
 * row then goes through readBooklet, where one RowCheck gathers the faults, so a row with several
 * bad fields reports them together. readLoanCsv runs the same reader over a whole file and gives
 * back no booklets once there is an error.
 */
#include "files/loan_csv.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "files/csv_reader.hpp"
#include "files/loan_csv_forms.hpp"
#include "files/utf8_to_cp437.hpp"
#include "records/money.hpp"
#include "rules/answers.hpp"
#include "rules/number_text.hpp"
#include "rules/rounding.hpp"

namespace kestrano {
namespace {

// The values index columnNames and the kept fields of a row, so the order carries meaning:
// readBooklet lets the columns from finalColumn on be empty, and walks address1Column to zipColumn
// as one run.
enum Column {
  nameColumn,
  accountColumn,
  paymentColumn,
  paymentsColumn,
  startColumn,
  finalColumn,
  address1Column,  // the address's columns, each one optional
  address2Column,
  cityColumn,
  stateColumn,
  zipColumn,
};
// In the order of Column, and in lower case because readHeader folds a header's names before it
// compares them.
constexpr std::array<std::string_view, 11> columnNames = {
    "name",     "account",  "payment", "payments", "start", "final",
    "address1", "address2", "city",    "state",    "zip"};
// The first six names must stand in the header. That includes final, although its fields may be
// empty.
constexpr size_t requiredColumns = 6;

// The largest std::int16_t, the type of the booklet's payment count.
constexpr std::int16_t mostPayments = 32767;

// Folds the ASCII letters alone, whatever the locale, and so leaves the bytes of a UTF-8 character
// as they are.
std::string foldLower(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

// At least four hexadecimal digits: 9 gives U+0009, and a larger code takes as many digits as it
// needs.
std::string codePoint(char32_t ch) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(ch));
  return text;
}

std::string centsText(const std::string& whole, const std::string& decimals) {
  return groupThousands(whole) + "." + decimals;
}

// A header field longer than this names none of the six columns.
constexpr size_t mostHeaderFieldBytes = 256;

// Adding 100 keeps the leading zero of the cents: 1205 gives 5 + 100 = 105, then "05", and so
// 12.05. The amount must not be negative.
std::string heldText(long cents) {
  const std::string digits = std::to_string(cents % 100 + 100);
  return centsText(std::to_string(cents / 100), digits.substr(1));
}

// The separator, other than a comma, that a header's fields hold: its name, or none.
const char* otherSeparator(const std::vector<std::string>& fields) {
  for (const std::string& field : fields) {
    if (field.find(';') != std::string::npos) return "semicolons";
    if (field.find('\t') != std::string::npos) return "tabs";
  }
  return nullptr;
}

// The checks of one row, each fault an error on the row's line.
class RowCheck {
 public:
  RowCheck(long line, std::vector<LoanCsvError>& errors) : line_(line), errors_(errors) {}

  // Speaks of this row alone, while the list of errors may already hold the faults of earlier
  // rows.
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
    // The first fault found ends the check of the field and gives an empty text. The length is
    // tested after the conversion, so it counts printed characters and not the bytes of their
    // UTF-8 form.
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
      // A char may be signed; without the cast the code page's bytes from 128 up could be negative
      // and be refused as control codes.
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
    if (converted.bytes.size() > longestAnswer) {
      fail(column, "is longer than " + std::to_string(longestAnswer) + " characters");
      return {};
    }
    return storedText(converted.bytes);
  }

  // An amount of money that the booklet's single-precision number holds to the cent.
  float amount(Column column, std::string_view value) {
    const std::optional<WrittenAmount> written = writtenAmount(value);
    if (!written) {
      fail(column, "is not an amount of money (write it 1234.50, 1,234.50 or $1,234.50)");
      return 0;
    }
    if (written->decimals.size() > 2) {
      fail(column, "has more than two decimals");
      return 0;
    }
    // Brings the decimals to exactly two digits: none gives "00", and "5" gives "500", cut to
    // "50".
    const std::string decimals = (written->decimals + "00").substr(0, 2);
    // Tested before the sign, so -0.00 is reported as 0 and not as negative.
    if (written->whole == "0" && decimals == "00") {
      fail(column, "is 0: an amount is at least 0.01");
      return 0;
    }
    if (written->negative) {
      fail(column, "is negative");
      return 0;
    }
    // The amount makes the trip to single precision and back, and its digits are compared. Near
    // 131,072 neighbouring values lie 1/64 apart, so 131072.01 is held as 131072.015625, comes
    // back as 131,072.02 and is refused.
    const float held = singleAnswer(written->whole + "." + decimals);
    const Cents back = roundToCents(held);
    if (back.whole != written->whole || back.decimals != decimals) {
      fail(column, "is " + centsText(written->whole, decimals) +
                       ", which a booklet cannot hold to the cent (it would become " +
                       centsText(back.whole, back.decimals) + "; every amount up to " +
                       heldText(mostCentsHeldExactly) + " is held to the cent)");
      return 0;
    }
    return held;
  }

  std::int16_t count(Column column, std::string_view value) {
    // The number's text must be as long as the field, which refuses anything written after the
    // number; the comparison with floor refuses 12.5.
    const std::string number = leadingNumberText(value);
    const double count = numberAnswer(value);
    if (number.empty() || number.size() != value.size() || count != std::floor(count)) {
      fail(column, "is not a whole number");
    } else if (count < 1) {
      fail(column, "is less than 1");
    } else if (count > mostPayments) {
      fail(column, "is more than " + std::to_string(mostPayments));
    } else {
      // The range is settled before this call, because toInt16 would bring a count that is too
      // large into range without a word.
      return toInt16(count);
    }
    return 0;
  }

  // The booklet's MM/DD/YY. The due dates are worked out on that text; its
  // two-digit year stands for one of 1969 to 2068, as POSIX reads one, so
  // that no two years a file may give are the same in the booklet (and every
  // fourth year of them, 2000 included, is a leap year, as 00 is taken).
  std::string date(Column column, std::string_view value) {
    const std::optional<WrittenDate> written = writtenDate(value);
    if (!written) {
      fail(column, "is not a date written MM/DD/YY, M/D/YY, MM/DD/YYYY, M/D/YYYY or YYYY-MM-DD");
      return {};
    }
    // Only a four-digit year can fall outside the range; a two-digit one is taken as it stands.
    if (written->fullYear && (written->year < 1969 || written->year > 2068)) {
      fail(column, "has the year " + std::to_string(written->year) +
                       ": a booklet's two-digit year stands for 1969 to 2068");
      return {};
    }
    const int month = written->month;
    const int day = written->day;
    constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is tested before it indexes monthDays. The table gives February 29 days, and the
    // last condition takes the 29th away in other years: 2023 % 4 is 3, so 02/29/2023 is refused,
    // while 02/29/2024 stands.
    const bool exists = month >= 1 && month <= 12 && day >= 1 && day <= monthDays[month - 1] &&
                        !(month == 2 && day == 29 && written->year % 4 != 0);
    if (!exists) {
      fail(column, "is not a day of the calendar");
      return {};
    }
    // Keeps a leading zero, so 3/7/2025 becomes 03/07/25.
    const auto twoDigits = [](int number) {
      return std::string{static_cast<char>('0' + number / 10 % 10),
                         static_cast<char>('0' + number % 10)};
    };
    return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(written->year % 100);
  }

 private:
  long line_;
  std::vector<LoanCsvError>& errors_;
  bool failed_ = false;
};

// True only when the row has no fault. On false the booklet and address may be untouched or filled
// in part, so the caller must not use them.
bool readBooklet(const CsvRow& row, size_t width, size_t mailingColumns, Booklet& booklet,
                 CustomerAddress& address, std::vector<LoanCsvError>& errors) {
  RowCheck check(row.line, errors);
  if (!row.fault.empty()) {
    check.fail(row.fault);
    return false;
  }
  if (row.width != width) {
    // A comma or a line break outside quotes shifts every field after it.
    const auto fields = [](size_t n) {
      return std::to_string(n) + (n == 1 ? " field" : " fields");
    };
    check.fail("the row has " + fields(row.width) + "; the header has " + std::to_string(width));
    return false;
  }
  // Views into row.fields, good only while the row stays unchanged. The fields come in the order
  // of Column, whatever their order in the file.
  std::array<std::string_view, columnNames.size()> values;
  for (size_t c = 0; c < values.size(); ++c) values[c] = trimBlanks(row.fields[c]);
  // Tells whether a field can be checked further. The size is that of the field with its blanks,
  // before trimming. An empty final payment or address part also gives true, so those callers test
  // for emptiness themselves.
  const auto given = [&](Column column) {
    if (row.fields[column].size() > mostLoanFieldBytes) {
      check.fail(column,
                 "is longer than " + groupThousands(std::to_string(mostLoanFieldBytes)) + " bytes");
      return false;
    }
    if (!values[column].empty() || column >= finalColumn) return true;
    check.fail(column, "is empty");
    return false;
  };
  // The caller may pass the same booklet for every row, so nothing of the last one may remain. A
  // fault in one field does not stop the checks of the next.
  booklet = Booklet();
  if (given(nameColumn)) booklet.customerName = check.text(nameColumn, values[nameColumn]);
  if (given(accountColumn)) booklet.account = check.text(accountColumn, values[accountColumn]);
  if (given(paymentColumn)) {
    booklet.regularPayment = check.amount(paymentColumn, values[paymentColumn]);
  }
  if (given(paymentsColumn)) {
    booklet.paymentCount = check.count(paymentsColumn, values[paymentsColumn]);
  }
  if (given(startColumn)) booklet.startDate = check.date(startColumn, values[startColumn]);
  // The final payment's text goes on the last coupon as it is written.
  if (given(finalColumn) && !values[finalColumn].empty()) {
    // Called for its faults alone; the number is dropped, and a text such as $1,234.50 keeps its
    // sign and comma.
    check.amount(finalColumn, values[finalColumn]);
    if (check.passed()) booklet.finalPayment = check.text(finalColumn, values[finalColumn]);
  }
  address = CustomerAddress();
  // In the order of the address columns: cityColumn - address1Column is 2, the place of city.
  std::string* parts[] = {&address.line1, &address.line2, &address.city, &address.state,
                          &address.zip};
  for (int c = address1Column; c <= zipColumn; ++c) {
    const auto column = static_cast<Column>(c);
    if (given(column) && !values[column].empty())
      *parts[c - address1Column] = check.text(column, values[column]);
  }
  // On a cover the name and address go in an envelope's window.
  if (mailingColumns > 0 && check.passed() && !address.empty()) {
    // Stops at the first line that is too long, so a row gets one such error at most.
    for (const std::string& line : mailingLines(booklet.customerName, address)) {
      if (line.size() > mailingColumns) {
        check.fail("the name and address have a line of " + std::to_string(line.size()) +
                   " characters, longer than the " + std::to_string(mailingColumns) +
                   " an envelope's window shows: \"" + line.substr(0, 24) + "...\"");
        break;
      }
    }
  }
  return check.passed();
}

}  // namespace

// The places of the wanted columns are unknown until the header is read, so every field is kept at
// first; readHeader then narrows this.
LoanCsvReader::LoanCsvReader(ByteSource source) : csv_(std::move(source)) {
  csv_.keepEvery(mostHeaderFieldBytes);
}

bool LoanCsvReader::readHeader(std::vector<LoanCsvError>& errors) {
  // Looks for the UTF-16 byte order marks before a row is read, so the user gets this advice and
  // not a list of missing columns.
  if (csv_.startsWith("\xFF\xFE") || csv_.startsWith("\xFE\xFF")) {
    errors.push_back({1, "the file is UTF-16 text; save it as UTF-8"});
    return false;
  }
  // Left in place, the UTF-8 mark would become part of the first column's name, which would then
  // match nothing.
  if (csv_.startsWith("\xEF\xBB\xBF")) csv_.skip(3);
  // Passes over blank rows, but stops at one with a fault so that the fault is reported.
  bool found = false;
  while (!found && csv_.next(row_)) found = !row_.blank || !row_.fault.empty();
  if (!found) {
    errors.push_back({1, "the file has no header row naming the columns"});
    return false;
  }
  if (!row_.fault.empty()) {
    errors.push_back({row_.line, row_.fault});
    return false;
  }
  constexpr size_t none = static_cast<size_t>(-1);
  // For each known column, its place in the file's rows, or none.
  std::array<size_t, columnNames.size()> at{};
  at.fill(none);
  std::array<bool, columnNames.size()> twice{};
  for (size_t i = 0; i < row_.fields.size(); ++i) {
    if (row_.fields[i].size() > mostHeaderFieldBytes) continue;
    const std::string name = foldLower(trimBlanks(row_.fields[i]));
    for (size_t c = 0; c < columnNames.size(); ++c) {
      if (name != columnNames[c]) continue;
      if (at[c] == none) {
        at[c] = i;
      } else {
        twice[c] = true;
      }
    }
  }
  // One known name is enough to show that commas do separate the fields, so a semicolon inside
  // some other column's name then does no harm.
  if (std::all_of(at.begin(), at.begin() + requiredColumns,
                  [](size_t place) { return place == none; })) {
    // A spreadsheet saved with another separator gives one field of the six names.
    if (const char* separator = otherSeparator(row_.fields)) {
      errors.push_back({row_.line, "the header's columns are separated by " +
                                       std::string(separator) +
                                       ", not commas: save the file as comma-separated values"});
      return false;
    }
  }
  // The list may hold errors from before, so only its growth counts. The loop runs to its end to
  // name every missing or repeated column at once.
  const size_t before = errors.size();
  for (size_t c = 0; c < columnNames.size(); ++c) {
    const std::string quoted = "\"" + std::string(columnNames[c]) + "\"";
    if (at[c] == none && c < requiredColumns)
      errors.push_back({row_.line, "the header has no column " + quoted});
    // A repeated address column is refused too, although a missing one is not.
    if (twice[c]) errors.push_back({row_.line, "the header names the column " + quoted + " twice"});
  }
  if (errors.size() != before) return false;
  width_ = row_.width;
  // From the next row on, field c is the column with that value in Column. An address column the
  // header lacks is passed as none.
  csv_.keepOnly(std::vector<size_t>(at.begin(), at.end()), mostLoanFieldBytes);
  return true;
}

LoanCsvReader::Row LoanCsvReader::next(Booklet& booklet, std::vector<LoanCsvError>& errors) {
  // The header is read on the first call. When it is unusable, that call adds its errors and
  // answers end, so a caller must look at the errors after the end as well.
  if (!started_) {
    started_ = true;
    ended_ = !readHeader(errors);
  }
  while (!ended_ && csv_.next(row_)) {
    if (row_.blank && row_.fault.empty()) continue;
    return readBooklet(row_, width_, mailingColumns_, booklet, address_, errors) ? Row::booklet
                                                                                 : Row::faulty;
  }
  ended_ = true;
  return Row::end;
}

LoanCsv readLoanCsv(std::string_view bytes) {
  LoanCsvReader reader(bytesOf(bytes));
  LoanCsv result;
  Booklet booklet;
  for (;;) {
    const LoanCsvReader::Row row = reader.next(booklet, result.errors);
    if (row == LoanCsvReader::Row::end) break;
    if (row == LoanCsvReader::Row::booklet) result.booklets.push_back(booklet);
  }
  // One faulty row empties the whole result, so that part of a file is not taken for all of it.
  if (!result.errors.empty()) result.booklets.clear();
  return result;
}

std::string errorText(std::string_view fileName, const LoanCsvError& error) {
  return std::string(fileName) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace kestrano
