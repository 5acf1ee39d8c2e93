#pragma once

// A lender's loan export: a CSV file whose header row names the columns
// name, account, payment, payments, start and final (in any order, letter
// case and surrounding blanks ignored, other columns ignored) and whose other
// rows are one booklet each.

#include <string>
#include <string_view>
#include <vector>

#include "records/booklet.hpp"

namespace kestrano {

struct LoanCsvError {
  int line = 0;  // the physical line (from 1) its row starts on
  std::string message;

  bool operator==(const LoanCsvError&) const = default;
};

struct LoanCsv {
  std::vector<Booklet> booklets;     // in file order; none when there are errors
  std::vector<LoanCsvError> errors;  // every one of the file, in line order
};

// The file's bytes: UTF-8 (ASCII included), with or without a byte order
// mark. Every row is checked before any booklet is given; rows whose fields
// are all empty or blank are passed over. Blanks around a field are dropped,
// quoted or not, and none of the six may be left empty. The fields become
// what the entry screen makes of the same typed text:
//   name, account, final  texts in code page 437, no longer than a typed line
//                         (a double quote becomes an apostrophe)
//   payment               an amount: 99.99, 1,234.50 or $1,234.50
//   payments              a whole number from 1 to 32767
//   start                 MM/DD/YY, a day of the calendar: the due dates step
//                         its month and year and copy its day
// The reserved fields and fileName stay empty.
LoanCsv readLoanCsv(std::string_view bytes);

// "FILE:LINE: what is wrong", as the error is shown.
std::string errorText(std::string_view fileName, const LoanCsvError& error);

}  // namespace kestrano
