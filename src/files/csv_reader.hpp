#pragma once

// Comma-separated values as RFC 4180 writes them, read row by row from a
// stream of bytes, so that a file of any length is never held whole.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

// Where the bytes come from: up to `size` of them into `buffer`, 0 at the end.
using ByteSource = std::function<size_t(char* buffer, size_t size)>;

struct CsvRow {
  long line = 0;                    // the physical line (from 1) the row starts on
  std::vector<std::string> fields;  // the fields kept (see CsvReader::keepOnly)
  std::string fault;                // what is wrong with the row; empty when nothing
  size_t width = 0;                 // how many fields the row has, kept or not
  bool blank = false;  // every field is empty or blanks, as below a spreadsheet's table

  bool operator==(const CsvRow&) const = default;
};

// An empty line is a row of one empty field. A field that starts with a
// double quote (blanks before it are dropped) runs to the closing one, a
// doubled double quote in it standing for one; it may hold commas and line
// breaks, and blanks may follow it. An unquoted field is kept as it is,
// blanks and stray double quotes included. Lines end in CR LF, LF or CR; the
// last one need not end.
class CsvReader {
 public:
  // A row of more fields is at fault: it is read to its end, none of it kept.
  static constexpr size_t mostFields = 16384;

  explicit CsvReader(ByteSource source);

  // Whether the text begins with `prefix`; skip() passes over so many bytes.
  bool startsWith(std::string_view prefix);
  void skip(size_t count);

  // From the next row on, every field is kept (as at first), each to at
  // most `fieldBytes` + 1 bytes, so that a longer one can be told.
  void keepEvery(size_t fieldBytes);

  // From the next row on, only the fields numbered (from 0) in `columns` are
  // kept, in that order (a column the row lacks gives an empty field), each
  // to at most `fieldBytes` + 1 bytes, so that a longer one can be told.
  void keepOnly(std::vector<size_t> columns, size_t fieldBytes);

  // The next row into `row`; false at the end of the text.
  bool next(CsvRow& row);

 private:
  bool atEnd();
  char peek(size_t ahead = 0);
  bool fill(size_t wanted);
  void skipLineBreak(std::string* into);
  bool atFieldEnd();
  void readField(std::string* into, CsvRow& row);
  void readQuoted(std::string* into, CsvRow& row);
  void keep(std::string* into, char c);

  ByteSource source_;
  std::string buffer_;
  size_t at_ = 0;
  bool ended_ = false;
  long line_ = 1;
  bool keepAll_ = true;
  std::vector<std::pair<size_t, size_t>> kept_;  // (column, place in fields), by column
  size_t fieldBytes_ = static_cast<size_t>(-1);
};

// Every row of a text held in memory, every field kept.
std::vector<CsvRow> readCsvRows(std::string_view text);

// A source that gives the bytes of a text held in memory.
ByteSource bytesOf(std::string_view text);

}  // namespace kestrano
