// Every byte a person can type into a text comes back from the file: the
// writers give the readers nothing that would end a text or the file early.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/booklet_file.hpp"
#include "files/setup_format.hpp"
#include "support/memory_files.hpp"
#include "support/record_texts.hpp"

namespace kestrano {
namespace {

using test::MemoryInput;
using test::MemoryOutput;

// What the file holds for a text: a double quote as a single quote, byte 26 as a blank.
std::string asStored(const std::string& text) {
  std::string stored = text;
  for (char& ch : stored) {
    if (ch == '"') ch = '\'';
    if (ch == 26) ch = ' ';
  }
  return stored;
}

// The 256 byte values in two texts that each fit an item.
std::vector<std::string> everyByte() {
  std::string low, high;
  for (int b = 0; b < 128; ++b) low.push_back(static_cast<char>(b));
  for (int b = 128; b < 256; ++b) high.push_back(static_cast<char>(b));
  return {low, high};
}

// Each text field of the record's field list, in turn, holds each byte.
template <typename Record>
void expectEveryByteRoundTrips(void (*write)(ItemWriter&, const Record&),
                               void (*read)(ItemReader&, Record&)) {
  Record blank;
  const size_t fields = test::recordTexts(blank).size();
  for (size_t f = 0; f < fields; ++f) {
    for (const std::string& text : everyByte()) {
      Record record;
      *test::recordTexts(record)[f] = text;
      MemoryOutput out;
      ItemWriter writer(out);
      write(writer, record);
      Record back;
      MemoryInput in(out.written);
      ItemReader reader(in);
      read(reader, back);
      Record expected = record;
      *test::recordTexts(expected)[f] = asStored(text);
      EXPECT_TRUE(back == expected) << "field " << f << ", bytes from " << int(uint8_t(text[0]));
      // The record is whole: the next field after the text still reads.
      EXPECT_EQ(*test::recordTexts(back)[f], asStored(text)) << "field " << f;
    }
  }
}

TEST(TextItems, EveryByteInEveryBookletTextComesBack) {
  Booklet booklet;
  EXPECT_EQ(test::recordTexts(booklet).size(), 9u);  // four texts and five reserved ones
  expectEveryByteRoundTrips<Booklet>(writeBookletFile, readBookletFile);
}

TEST(TextItems, EveryByteInEverySetupTextComesBack) {
  SetupRecord setup;
  EXPECT_EQ(test::recordTexts(setup).size(), 18u);  // seven texts, five spare, six disclosure lines
  expectEveryByteRoundTrips<SetupRecord>(writeSetupFile, readSetupFile);
}

TEST(TextItems, ATextLongerThanAnItemIsCutWhereTheReaderWouldCutIt) {
  Booklet booklet;
  booklet.customerName = std::string(300, 'N');
  booklet.account = "A-1";
  MemoryOutput out;
  ItemWriter writer(out);
  writeBookletFile(writer, booklet);
  Booklet back;
  MemoryInput in(out.written);
  ItemReader reader(in);
  readBookletFile(reader, back);
  EXPECT_EQ(back.customerName, std::string(255, 'N'));
  EXPECT_EQ(back.account, "A-1");
}

}  // namespace
}  // namespace kestrano
