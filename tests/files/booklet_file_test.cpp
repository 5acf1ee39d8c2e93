/*
 * Writes booklets to strings, reads strings into booklets, and compares both with a sample whose
 * exact bytes are known. The form has three CR LF lines: five booklet fields, five reserved
 * numbers, then the final payment with five reserved texts. The helpers work in memory, while the
 * last case saves and loads through a disk folder.
 */
#include "files/booklet_file.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <filesystem>

#include "rules/device_error.hpp"
#include "support/disk_folder.hpp"
#include "support/error_code.hpp"
#include "support/memory_files.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano {
namespace {

using test::MemoryInput;
using test::MemoryOutput;

using test::sampleBooklet;
using test::sampleFile;

std::string written(const Booklet& booklet) {
  MemoryOutput out;
  ItemWriter writer(out);
  writeBookletFile(writer, booklet);
  return out.written;
}

// The booklet to read into is taken by value, so the caller's own stays as it was. If the reader
// throws, the partly filled copy is lost, which is why the case of two lines calls readBookletFile
// itself.
Booklet read(const std::string& bytes, Booklet into = {}) {
  MemoryInput in(bytes);
  ItemReader reader(in);
  readBookletFile(reader, into);
  return into;
}

// Comparing bits is stricter than == on floats, which takes 0 and -0 as equal.
std::uint32_t bitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

TEST(BookletFile, TheSampleIsWrittenByteForByteAndReadBackBitForBit) {
  EXPECT_EQ(written(sampleBooklet()), sampleFile);
  const Booklet back = read(sampleFile);
  EXPECT_EQ(back, sampleBooklet());
  EXPECT_EQ(bitsOf(back.regularPayment), bitsOf(99.99f));
}

TEST(BookletFile, EveryFieldRoundTripsTheReservedOnesIncluded) {
  Booklet b = sampleBooklet();
  b.customerName = "  O'BRIEN, JOHN  ";  // commas, leading and trailing blanks
  b.account = ",";
  b.finalPayment = "";
  b.regularPayment = 0.1f;
  // The lowest value a signed 16-bit count holds.
  b.paymentCount = -32768;
  b.reservedNumbers = {1.5f, -2.25f, 1e-7f, 3.4e38f, 0};
  b.reservedTexts = {"A", "", "B, C", " D ", "E"};
  const std::string bytes = written(b);
  const Booklet back = read(bytes);
  EXPECT_EQ(back, b);
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(bitsOf(back.reservedNumbers[i]), bitsOf(b.reservedNumbers[i]));
  EXPECT_EQ(bitsOf(back.regularPayment), bitsOf(0.1f));
}

TEST(BookletFile, NumbersTakeTheirFileForm) {
  struct Case {
    float payment;
    const char* text;
  };
  // A whole number is written without a point, and a fraction below one without a leading zero.
  const Case cases[] = {{0, "0"}, {-5, "-5"}, {125.5f, "125.5"}, {0.5f, ".5"}, {100, "100"}};
  for (const auto& c : cases) {
    Booklet b;
    b.regularPayment = c.payment;
    const std::string line = written(b).substr(0, written(b).find('\r'));
    EXPECT_EQ(line, std::string("\"\",\"\",") + c.text + ",0,\"\"") << c.payment;
  }
}

TEST(BookletFile, ABookletNeverLoadedWritesZerosAndEmptyReservedTexts) {
  const std::string bytes = written(sampleBooklet());
  // Adding 2 steps over the CR and LF to the first byte of the second line.
  const size_t second = bytes.find("\r\n") + 2;
  EXPECT_EQ(bytes.substr(second), "0,0,0,0,0\r\n\"130.25\",\"\",\"\",\"\",\"\",\"\"\r\n");
}

TEST(BookletFile, AFileWithoutItsFinalLineEndReads) {
  const std::string bytes = sampleFile.substr(0, sampleFile.size() - 2);
  EXPECT_EQ(read(bytes), sampleBooklet());
}

// The reader fills the booklet in place, in file order. The five fields of the first line and the
// five numbers of the second are in when the third line is found missing, so the final payment and
// the reserved texts keep their old values.
TEST(BookletFile, AFileOfTwoLinesFailsWith62AfterTenFieldsWereReplaced) {
  Booklet before;
  before.finalPayment = "OLD FINAL";
  before.reservedTexts[0] = "OLD TEXT";
  const std::string twoLines =
      "\"NEW NAME\",\"NEW ACCOUNT\",5,7,\"02/01/92\"\r\n"
      "1,2,3,4,5\r\n";
  MemoryInput in(twoLines);
  ItemReader reader(in);
  Booklet b = before;
  // Stays 0 if nothing is thrown, so a read that wrongly succeeds fails the check on the code.
  int code = 0;
  try {
    readBookletFile(reader, b);
  } catch (const DeviceError& e) {
    code = e.code;
  }
  EXPECT_EQ(code, errorCode::inputPastEnd);
  EXPECT_EQ(b.customerName, "NEW NAME");
  EXPECT_EQ(b.account, "NEW ACCOUNT");
  EXPECT_EQ(b.regularPayment, 5);
  EXPECT_EQ(b.paymentCount, 7);
  EXPECT_EQ(b.startDate, "02/01/92");
  EXPECT_EQ(b.reservedNumbers, (std::array<float, 5>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b.finalPayment, "OLD FINAL");
  EXPECT_EQ(b.reservedTexts[0], "OLD TEXT");
}

TEST(BookletFile, NumbersBeyondTheFieldsAreBroughtToTheNearestEnd) {
  struct Case {
    const char* payment;
    const char* count;
    float regularPayment;
    std::int16_t paymentCount;
  };
  // FLT_MAX is about 3.4E+38, so 1E+39 lies beyond it, as 40000 lies beyond 32767.
  const Case cases[] = {
      {"1E+39", "40000", FLT_MAX, 32767},
      {"-1E+39", "-40000", -FLT_MAX, -32768},
      {"1.5", "12.5", 1.5f, 12},  // a half to the even neighbour
      {"2", "13.5", 2, 14},
  };
  for (const auto& c : cases) {
    const std::string bytes = std::string("\"\",\"\",") + c.payment + "," + c.count +
                              ",\"\"\r\n0,0,0,0,0\r\n\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
    const Booklet b = read(bytes);
    EXPECT_EQ(b.regularPayment, c.regularPayment) << c.payment;
    EXPECT_EQ(b.paymentCount, c.paymentCount) << c.count;
  }
}

// On a disk: saved and loaded back whole; a save that fails part-way leaves
// the old file and nothing else, and a missing file is error 53.
TEST(BookletFileOnADisk, SavedWholeOrNotAtAll) {
  test::DiskFolder f;
  const Booklet sample = sampleBooklet(12);
  saveBookletFile(f.disk, "LOAN", sample);
  EXPECT_EQ(f.dir.read("LOAN"), sampleFile);
  Booklet loaded;
  loadBookletFile(f.disk, "LOAN", loaded);
  EXPECT_EQ(loaded, sample);

  Booklet changed = sample;
  changed.customerName = "SOMEONE ELSE";
  f.disk.failWrite = 2;  // the second of the three lines
  f.disk.code = errorCode::diskFull;
  EXPECT_EQ(test::errorCodeOf([&] { saveBookletFile(f.disk, "LOAN", changed); }),
            errorCode::diskFull);
  EXPECT_EQ(f.dir.read("LOAN"), sampleFile);
  const std::filesystem::directory_iterator entries(f.dir.path());
  // The one entry is LOAN itself; a partly written file left under another name would make the
  // count 2.
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);

  EXPECT_EQ(test::errorCodeOf([&] { loadBookletFile(f.disk, "NONE", loaded); }), 53);
}

}  // namespace
}  // namespace kestrano
