// Every byte a person can type into a text comes back from the file: the
// writers give the readers nothing that would end a text or the file early.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "files/booklet_file.hpp"
#include "files/setup_format.hpp"
#include "support/memory_files.hpp"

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

template <typename Record>
void expectEveryByteRoundTrips(const std::vector<std::function<std::string&(Record&)>>& fields,
                               void (*write)(ItemWriter&, const Record&),
                               void (*read)(ItemReader&, Record&)) {
  for (size_t f = 0; f < fields.size(); ++f) {
    for (const std::string& text : everyByte()) {
      Record record;
      fields[f](record) = text;
      MemoryOutput out;
      ItemWriter writer(out);
      write(writer, record);
      Record back;
      MemoryInput in(out.written);
      ItemReader reader(in);
      read(reader, back);
      Record expected = record;
      fields[f](expected) = asStored(text);
      EXPECT_TRUE(back == expected) << "field " << f << ", bytes from " << int(uint8_t(text[0]));
      // The record is whole: the next field after the text still reads.
      EXPECT_EQ(fields[f](back), asStored(text)) << "field " << f;
    }
  }
}

TEST(TextItems, EveryByteInEveryBookletTextComesBack) {
  std::vector<std::function<std::string&(Booklet&)>> fields = {
      [](Booklet& b) -> std::string& { return b.customerName; },
      [](Booklet& b) -> std::string& { return b.account; },
      [](Booklet& b) -> std::string& { return b.startDate; },
      [](Booklet& b) -> std::string& { return b.finalPayment; },
  };
  for (size_t i = 0; i < 5; ++i) {
    fields.push_back([i](Booklet& b) -> std::string& { return b.reservedTexts[i]; });
  }
  expectEveryByteRoundTrips<Booklet>(fields, writeBookletFile, readBookletFile);
}

TEST(TextItems, EveryByteInEverySetupTextComesBack) {
  std::vector<std::function<std::string&(SetupRecord&)>> fields = {
      [](SetupRecord& s) -> std::string& { return s.companyName; },
      [](SetupRecord& s) -> std::string& { return s.companyAddress; },
      [](SetupRecord& s) -> std::string& { return s.companyCityStateZip; },
      [](SetupRecord& s) -> std::string& { return s.companyPhone; },
      [](SetupRecord& s) -> std::string& { return s.printCutLine; },
      [](SetupRecord& s) -> std::string& { return s.spareFlag; },
      [](SetupRecord& s) -> std::string& { return s.lateChargeDisclosure; },
  };
  for (size_t i = 0; i < 5; ++i) {
    fields.push_back([i](SetupRecord& s) -> std::string& { return s.spareTexts[i]; });
  }
  for (size_t i = 0; i < 6; ++i) {
    fields.push_back([i](SetupRecord& s) -> std::string& { return s.disclosureLines[i]; });
  }
  expectEveryByteRoundTrips<SetupRecord>(fields, writeSetupFile, readSetupFile);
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
