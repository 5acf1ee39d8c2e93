// Fuzz target: the loan CSV reader takes any bytes. Rows come the same however
// the bytes arrive; rows read without a fault come back the same when written
// again with every field quoted. A file gives
// booklets or errors, never both; its errors stand on lines the file has, in
// order; its booklets are ones the printer can use, and they read back the
// same when written out again in UTF-8 with the columns in another order.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "files/csv_reader.hpp"
#include "files/loan_csv.hpp"
#include "records/money.hpp"
#include "rules/cp437.hpp"

namespace {

using namespace kestrano;

void require(bool holds) {
  if (!holds) std::abort();
}

// Lines end in CR LF, LF or CR, as the reader counts them.
long lineCount(std::string_view text) {
  long lines = 1;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))) {
      ++lines;
    }
  }
  return lines;
}

std::string quoted(std::string_view field) {
  std::string out = "\"";
  for (char c : field) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out + "\"";
}

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + quoted(fields[i]);
  return line + "\r\n";
}

// The rows of a source that gives a few bytes a call.
std::vector<CsvRow> rowsInPieces(std::string_view text) {
  std::string_view rest = text;
  size_t piece = 0;
  CsvReader reader([&](char* buffer, size_t size) {
    const size_t count = std::min({rest.size(), size, piece++ % 7 + 1});
    std::copy_n(rest.data(), count, buffer);
    rest.remove_prefix(count);
    return count;
  });
  std::vector<CsvRow> rows;
  CsvRow row;
  while (reader.next(row)) rows.push_back(row);
  return rows;
}

void checkRows(std::string_view text) {
  const std::vector<CsvRow> rows = readCsvRows(text);
  require(rowsInPieces(text) == rows);
  const long lines = lineCount(text);
  long previous = 0;
  bool faulty = false;
  for (const CsvRow& row : rows) {
    require(row.line > previous && row.line <= lines && !row.fields.empty() &&
            row.width >= row.fields.size());
    previous = row.line;
    faulty = faulty || !row.fault.empty();
  }
  if (faulty) return;
  std::string again;
  for (const CsvRow& row : rows) again += csvLine(row.fields);
  const std::vector<CsvRow> reread = readCsvRows(again);
  require(reread.size() == rows.size());
  for (size_t i = 0; i < rows.size(); ++i) require(reread[i].fields == rows[i].fields);
}

// Byte 255 shows as a blank; the no-break space is the character that reads back to it.
std::string utf8Of(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    out += static_cast<std::uint8_t>(c) == 255 ? std::string("\u00A0")
                                               : utf8FromCp437(std::string_view(&c, 1));
  }
  return out;
}

bool printable(const std::string& text) {
  if (text.size() > 255) return false;
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 32 || byte == 127 || c == '"') return false;
  }
  return true;
}

bool usableDate(const std::string& date) {
  if (date.size() != 8 || date[2] != '/' || date[5] != '/') return false;
  const int month = (date[0] - '0') * 10 + (date[1] - '0');
  return month >= 1 && month <= 12;
}

// The amount to the cent, as the coupons print it: what the file had.
std::string amountText(float amount) {
  const Cents cents = roundToCents(amount);
  return cents.whole + "." + cents.decimals;
}

void checkLoans(std::string_view text) {
  const LoanCsv result = readLoanCsv(text);
  require(result.errors.empty() || result.booklets.empty());
  const long lines = lineCount(text);
  long previous = 1;
  for (const LoanCsvError& error : result.errors) {
    require(error.line >= previous && error.line <= lines && !error.message.empty());
    previous = error.line;
  }
  std::string again = " FINAL,Start,payments,notes,payment,account,name\n";
  for (const Booklet& b : result.booklets) {
    require(printable(b.customerName) && printable(b.account) && printable(b.finalPayment));
    require(!b.customerName.empty() && !b.account.empty());
    require(b.paymentCount >= 1 && usableDate(b.startDate) && b.regularPayment > 0);
    again += csvLine({utf8Of(b.finalPayment), b.startDate, std::to_string(b.paymentCount), "",
                      amountText(b.regularPayment), utf8Of(b.account), utf8Of(b.customerName)});
  }
  const LoanCsv reread = readLoanCsv(again);
  require(reread.errors.empty() && reread.booklets == result.booklets);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkRows(text);
  checkLoans(text);
  return 0;
}
