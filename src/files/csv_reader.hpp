#pragma once

// Comma-separated values as RFC 4180 writes them, read into rows of fields.

#include <string>
#include <string_view>
#include <vector>

namespace kestrano {

struct CsvRow {
  int line = 0;  // the physical line (from 1) the row starts on
  std::vector<std::string> fields;
  std::string fault;  // what is wrong with the row's quoting; empty when nothing

  bool operator==(const CsvRow&) const = default;
};

// Every row of the text in order; an empty line is a row of one empty field.
// A field that starts with a double quote (blanks before it are dropped) runs
// to the closing one, a doubled double quote in it standing for one; it may
// hold commas and line breaks, and blanks may follow it. An unquoted field is
// kept as it is, blanks and stray double quotes included. Lines end in CR LF,
// LF or CR; the last one need not end.
std::vector<CsvRow> readCsvRows(std::string_view text);

}  // namespace kestrano
