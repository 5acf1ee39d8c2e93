#include "files/csv_reader.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrano {

void PrintTo(const CsvRow& row, std::ostream* os) {
  *os << row.line << ":";
  for (const auto& field : row.fields) *os << " [" << field << "]";
  if (!row.fault.empty()) *os << " (" << row.fault << ")";
}

namespace {

struct RowsCase {
  std::string text;
  std::vector<CsvRow> rows;
};

TEST(CsvReader, FieldsAndTheLinesTheirRowsStartOn) {
  const RowsCase cases[] = {
      {"", {}},
      {"a,b\n", {{1, {"a", "b"}, ""}}},
      {"a,b", {{1, {"a", "b"}, ""}}},
      {"a,\n,b,", {{1, {"a", ""}, ""}, {2, {"", "b", ""}, ""}}},
      {"\n\r\n\r", {{1, {""}, ""}, {2, {""}, ""}, {3, {""}, ""}}},
      {"x\r\ny\rz\n", {{1, {"x"}, ""}, {2, {"y"}, ""}, {3, {"z"}, ""}}},
      // Line breaks in quotes are kept as written and counted.
      {"\"a\nb\",\"c\r\n\rd\"\ne", {{1, {"a\nb", "c\r\n\rd"}, ""}, {5, {"e"}, ""}}},
      {"\"\"\"q\"\"\",\"\",\"a,b\"", {{1, {"\"q\"", "", "a,b"}, ""}}},
      // Blanks before an opening quote and after a closing one are dropped;
      // those of an unquoted field are kept, and so are its stray quotes.
      {"  \"a\"  , b ,c\"d\" ", {{1, {"a", " b ", "c\"d\" "}, ""}}},
      {" \t", {{1, {" \t"}, ""}}},
      {"\"a\"b,c\nd",
       {{1, {"a", "c"}, "text follows the closing quote of a field"}, {2, {"d"}, ""}}},
      {"a\n\"b\nc",
       {{1, {"a"}, ""},
        {2, {"b\nc"}, "a quoted field is not closed before the end of the file"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(readCsvRows(c.text), c.rows) << c.text;
}

}  // namespace
}  // namespace kestrano
