#pragma once

// A lender's loan export: a CSV file whose header row names the columns
// name, account, payment, payments, start and final (in any order, letter
// case and surrounding blanks ignored, other columns ignored) and whose other
// rows are one booklet each. It is read row by row, keeping only the six
// columns, so that a file of any length or width takes little memory.

#include <string>
#include <string_view>
#include <vector>

#include "files/csv_reader.hpp"
#include "records/booklet.hpp"
#include "records/customer_address.hpp"

namespace kestrano {

struct LoanCsvError {
  long line = 0;  // the physical line (from 1) its row starts on
  std::string message;

  bool operator==(const LoanCsvError&) const = default;
};

// The longest of the six fields, in bytes with the blanks around it; the
// other columns are passed over, however long.
constexpr size_t mostLoanFieldBytes = 4096;

// Every amount of cents up to this one comes back the same from single
// precision, the booklet's number of the payment; some larger ones do not.
constexpr long mostCentsHeldExactly = 13'107'200;  // 131,072.00

// The rows of a loan export, one after another. Blanks around a field are
// dropped, quoted or not, and only the final payment may be left empty. The
// fields become what the entry screen makes of the same typed text:
//   name, account  texts in code page 437, no longer than a typed line
//                  (a double quote becomes an apostrophe)
//   payment        an amount of at least 0.01 with at most two decimals:
//                  99.99, 1,234.50 or $1,234.50; refused when single precision
//                  cannot hold it to the cent
//   payments       a whole number from 1 to 32767
//   start          a day of the calendar written MM/DD/YY, M/D/YY, MM/DD/YYYY,
//                  M/D/YYYY or YYYY-MM-DD, years 1969 to 2068; it becomes
//                  MM/DD/YY, and the due dates step its month and year and copy its day
//   final          empty (the last coupon shows no amount), or an amount
//                  checked as the payment is, kept as it is written
// The reserved fields and fileName stay empty. The customer's address may
// come in the columns address1, address2, city, state and zip (any of them,
// each may be empty), texts as the name is.
class LoanCsvReader {
 public:
  // The file's bytes: UTF-8 (ASCII included), with or without a byte order mark.
  explicit LoanCsvReader(ByteSource source);

  enum class Row { booklet, faulty, end };

  // The next row with something in it: its booklet, or its faults added to
  // `errors`; or the end of the file. A file without a usable header row
  // gives that row's faults, then its end.
  Row next(Booklet& booklet, std::vector<LoanCsvError>& errors);
  // The address of the row `next` gave last (empty when the file has none).
  const CustomerAddress& address() const { return address_; }
  // A row whose name and address have a line longer than this is refused:
  // they go in an envelope's window (0: no such check).
  void limitMailingLines(size_t columns) { mailingColumns_ = columns; }

 private:
  bool readHeader(std::vector<LoanCsvError>& errors);

  CsvReader csv_;
  CsvRow row_;
  bool started_ = false;
  bool ended_ = false;
  size_t width_ = 0;  // how many fields the header, and so every row, has
  size_t mailingColumns_ = 0;
  CustomerAddress address_;
};

struct LoanCsv {
  std::vector<Booklet> booklets;     // in file order; none when there are errors
  std::vector<LoanCsvError> errors;  // every one of the file, in line order
};

// Every row of a file held in memory.
LoanCsv readLoanCsv(std::string_view bytes);

// "FILE:LINE: what is wrong", as the error is shown.
std::string errorText(std::string_view fileName, const LoanCsvError& error);

}  // namespace kestrano
