#include "files/csv_reader.hpp"

#include <gtest/gtest.h>

#include <ostream>

namespace kestrano {

void PrintTo(const CsvRow& row, std::ostream* os) {
  *os << row.line << ":";
  for (const auto& field : row.fields) *os << " [" << field << "]";
  *os << " (" << row.width << " fields" << (row.blank ? ", blank" : "") << ")";
  if (!row.fault.empty()) *os << " (" << row.fault << ")";
}

namespace {

// A row whose fields were all kept.
CsvRow row(long line, std::vector<std::string> fields, std::string fault = "", bool blank = false) {
  const size_t width = fields.size();
  return {line, std::move(fields), std::move(fault), width, blank};
}

struct RowsCase {
  std::string text;
  std::vector<CsvRow> rows;
};

const RowsCase rowsCases[] = {
    {"", {}},
    {"a,b\n", {row(1, {"a", "b"})}},
    {"a,b", {row(1, {"a", "b"})}},
    {"a,\n,b,", {row(1, {"a", ""}), row(2, {"", "b", ""})}},
    {"\n\r\n\r", {row(1, {""}, "", true), row(2, {""}, "", true), row(3, {""}, "", true)}},
    {"x\r\ny\rz\n", {row(1, {"x"}), row(2, {"y"}), row(3, {"z"})}},
    // Line breaks in quotes are kept as written and counted.
    {"\"a\nb\",\"c\r\n\rd\"\ne", {row(1, {"a\nb", "c\r\n\rd"}), row(5, {"e"})}},
    {"\"\"\"q\"\"\",\"\",\"a,b\"", {row(1, {"\"q\"", "", "a,b"})}},
    // Blanks before an opening quote and after a closing one are dropped;
    // those of an unquoted field are kept, and so are its stray quotes.
    {"  \"a\"  , b ,c\"d\" ", {row(1, {"a", " b ", "c\"d\" "})}},
    {" \t", {row(1, {" \t"}, "", true)}},
    {" , \"\" ,\" \t\"", {row(1, {" ", "", " \t"}, "", true)}},
    {"\"\n\"", {row(1, {"\n"})}},  // a line break is something
    {"\"a\"b,c\nd",
     {row(1, {"a", "c"}, "text follows the closing quote of a field"), row(2, {"d"})}},
    {"a\n\"b\nc",
     {row(1, {"a"}), row(2, {"b\nc"}, "a quoted field is not closed before the end of the file")}},
};

TEST(CsvReader, FieldsAndTheLinesTheirRowsStartOn) {
  for (const auto& c : rowsCases) EXPECT_EQ(readCsvRows(c.text), c.rows) << c.text;
}

// A source that gives one byte a call: every line break, quote and field
// end falls on the edge of what was read.
TEST(CsvReader, TheSameRowsHoweverTheBytesArrive) {
  for (const auto& c : rowsCases) {
    std::string_view rest = c.text;
    CsvReader reader([&rest](char* buffer, size_t) {
      if (rest.empty()) return size_t{0};
      buffer[0] = rest.front();
      rest.remove_prefix(1);
      return size_t{1};
    });
    std::vector<CsvRow> rows;
    CsvRow next;
    while (reader.next(next)) rows.push_back(next);
    EXPECT_EQ(rows, c.rows) << c.text;
  }
  // Longer than the reader's buffer: a quoted field across many reads.
  const std::string big(200000, 'x');
  EXPECT_EQ(readCsvRows("a,\"" + big + "\"\r\nb"),
            (std::vector<CsvRow>{row(1, {"a", big}), row(2, {"b"})}));
}

TEST(CsvReader, KeepsOnlyTheColumnsAskedForAndTellsALongerField) {
  CsvReader reader(
      bytesOf("a,b,c,d\n"
              "1,22,333,4444\n"
              ",,,\"x\"\n"
              "only\n"
              "\"1\n2\",22,3,4\n"));
  CsvRow next;
  ASSERT_TRUE(reader.next(next));
  EXPECT_EQ(next, row(1, {"a", "b", "c", "d"}));
  reader.keepOnly({3, 0, 2}, 3);
  const std::vector<CsvRow> expected = {
      {2, {"4444", "1", "333"}, "", 4, false},  // cut after one byte more than 3
      {3, {"x", "", ""}, "", 4, false},         // something in a column kept
      {4, {"", "only", ""}, "", 1, false},      // columns past the row's end are empty
      {5, {"4", "1\n2", "3"}, "", 4, false},
  };
  for (const CsvRow& want : expected) {
    ASSERT_TRUE(reader.next(next));
    EXPECT_EQ(next, want);
  }
  EXPECT_FALSE(reader.next(next));

  // Something only in a column not kept still makes the row not blank.
  CsvReader other(bytesOf("a,b\n,\" \"\n,x\n"));
  other.keepOnly({0}, 10);
  ASSERT_TRUE(other.next(next));
  ASSERT_TRUE(other.next(next));
  EXPECT_TRUE(next.blank);
  ASSERT_TRUE(other.next(next));
  EXPECT_FALSE(next.blank);
}

TEST(CsvReader, ARowOfTooManyFieldsIsAtFaultAndTheNextIsRead) {
  const std::string most(CsvReader::mostFields - 1, ',');
  const std::string text = "a" + most + "\n" + most + ",\nb,c\n";
  CsvReader reader(bytesOf(text));
  reader.keepOnly({0, 1}, 10);
  CsvRow next;
  ASSERT_TRUE(reader.next(next));
  EXPECT_EQ(next, (CsvRow{1, {"a", ""}, "", CsvReader::mostFields, false}));
  ASSERT_TRUE(reader.next(next));
  EXPECT_EQ(next.fault, "the row has more than 16,384 fields");
  EXPECT_EQ(next.width, CsvReader::mostFields + 1);
  ASSERT_TRUE(reader.next(next));
  EXPECT_EQ(next, (CsvRow{3, {"b", "c"}, "", 2, false}));

  // Every field kept: no more than the most are held.
  const std::vector<CsvRow> rows = readCsvRows(std::string(300000, ','));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].fields.size(), CsvReader::mostFields);
  EXPECT_EQ(rows[0].width, 300001u);
  EXPECT_EQ(rows[0].fault, "the row has more than 16,384 fields");
}

}  // namespace
}  // namespace kestrano
