/*
 * Checks the setup format on bytes in memory, item by item and as whole records, and then loading
 * and saving in a real folder. One example file serves both the record tests and the disk tests,
 * as valid input and as the old content a save must keep. Errors are compared as numbers, with 0
 * for a call that succeeded. Items carry no names, so they must be read in the order they were
 * written.
 */
#include "files/setup_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <filesystem>

#include "files/setup_format.hpp"
#include "rules/device_error.hpp"
#include "support/disk_folder.hpp"
#include "support/error_code.hpp"
#include "support/memory_files.hpp"

namespace kestrano {
namespace {

using test::errorCodeOf;

using test::MemoryInput;
using test::MemoryOutput;

// Other tests lean on this layout: one cuts the file at its last 196, and another lets the third
// of its seven lines fail.
const std::string exampleFile =
    "7,0,15,0,15,0,0,34,46,67,72,59,0\r\n"
    "\"MY LOAN COMPANY\",\"1 MAIN STREET\",\"\",\"\"\r\n"
    "\"Y\",\"\"\r\n"
    "\"\",\"\",\"\",\"\",\"\",\"$5.00\"\r\n"
    "0,0,0,0,0,10\r\n"
    "\"PAY BY THE DUE DATE\",\"THANK YOU\",\"\",\"\",\"\",\"\"\r\n"
    "196\r\n";

SetupRecord readAll(const std::string& bytes) {
  MemoryInput in(bytes);
  ItemReader reader(in);
  SetupRecord setup;
  readSetupFile(reader, setup);
  return setup;
}

std::string writeAll(const SetupRecord& setup) {
  MemoryOutput out;
  ItemWriter writer(out);
  writeSetupFile(writer, setup);
  return out.written;
}

TEST(SetupFile, TheExampleReadsIntoItsValuesAndIsWrittenBackByteForByte) {
  const SetupRecord s = readAll(exampleFile);
  EXPECT_EQ(s.normalForeground, 7);
  EXPECT_EQ(s.normalBackground, 0);
  EXPECT_EQ(s.highlightForeground, 15);
  EXPECT_EQ(s.frameForeground, 15);
  EXPECT_EQ(s.paymentNumberTab, 34);
  EXPECT_EQ(s.accountTab, 46);
  EXPECT_EQ(s.paymentDueTab, 67);
  EXPECT_EQ(s.lateChargeTab, 72);
  EXPECT_EQ(s.dueDateTab, 59);
  EXPECT_EQ(s.companyName, "MY LOAN COMPANY");
  EXPECT_EQ(s.companyAddress, "1 MAIN STREET");
  EXPECT_EQ(s.companyCityStateZip, "");
  EXPECT_EQ(s.printCutLine, "Y");
  EXPECT_EQ(s.spareFlag, "");
  EXPECT_EQ(s.lateChargeDisclosure, "$5.00");
  EXPECT_EQ(s.addressWindowTab, 10);
  EXPECT_EQ(s.disclosureLines[0], "PAY BY THE DUE DATE");
  EXPECT_EQ(s.disclosureLines[1], "THANK YOU");
  EXPECT_EQ(s.disclosureLines[5], "");
  EXPECT_EQ(s.lineStyleChar, 196);
  EXPECT_EQ(writeAll(s), exampleFile);
}

TEST(SetupFile, AnyRecordWithoutDoubleQuotesComesBackFieldForField) {
  SetupRecord s;
  s.normalForeground = 15;
  s.normalBackground = 9;
  // The single nearest to 0.1 is slightly larger; the writer puts it out as .1000000014901161,
  // with sixteen digits and no zero before the point.
  s.spareNumber1 = 0.1f;
  s.spareNumbers = {-2.5f, 1e-20f, FLT_MAX, 3, 0};
  s.paymentNumberTab = -5;
  s.dueDateTab = 32767;
  s.companyName = "SMITH, JONES AND SONS";  // a comma inside a text
  s.companyAddress = "  blanks around  ";
  s.spareFlag = "X";
  s.spareTexts = {"a", "", "\xc4\xb3\x01", std::string(255, 'w'), "line\tfeed"};
  s.disclosureLines[2] = "  ";
  s.lineStyleChar = 45;
  const std::string bytes = writeAll(s);
  EXPECT_NE(bytes.find(",.1000000014901161,"), std::string::npos);
  EXPECT_EQ(readAll(bytes), s);
  EXPECT_EQ(writeAll(readAll(bytes)), bytes);
}

TEST(ItemReader, ReadsItemsByTheFormatsRules) {
  MemoryInput in(
      "  \"quoted, with comma\"  ,plain text  ,\r\n"  // blanks before and after items
      "\r\n"                                          // an empty line: one empty item
      "34.5,35.5,-40000,12abc,\"7\"\n"                // integers half to even; out of range; junk
      "\n\r\n\nlf-cr\x1a");                           // LF CR line ends; byte 26 ends the file
  ItemReader r(in);
  EXPECT_EQ(r.readText(), "quoted, with comma");
  EXPECT_EQ(r.readText(), "plain text  ");
  EXPECT_EQ(r.readText(), "");
  EXPECT_EQ(r.readText(), "");
  // A tie goes to the even neighbour: 34.5 gives 34 and 35.5 gives 36, where rounding half up
  // would give 35 and 36.
  EXPECT_EQ(r.readInt16(), 34);
  EXPECT_EQ(r.readInt16(), 36);
  EXPECT_EQ(r.readInt16(), -32768);
  EXPECT_EQ(r.readInt16(), 12);
  EXPECT_EQ(r.readInt16(), 0);  // a text where a number is expected reads as 0
  // "lf-cr" ends at the byte 26, inside the item.
  EXPECT_EQ(errorCodeOf([&] { r.readText(); }), 62);
}

TEST(ItemReader, EndOfFileIsAnErrorOnlyWhereAnItemIsExpected) {
  {
    MemoryInput in("\"last\"");  // no line end after the last item
    ItemReader r(in);
    // The closing quote already completes the item, so the file may end right behind it; the 62
    // comes from asking for another.
    EXPECT_EQ(r.readText(), "last");
    EXPECT_EQ(errorCodeOf([&] { r.readText(); }), 62);
  }
  {
    MemoryInput in("12");  // the end of the file ends a number item
    ItemReader r(in);
    EXPECT_EQ(r.readInt16(), 12);
    EXPECT_EQ(errorCodeOf([&] { r.readSingle(); }), 62);
  }
  {
    MemoryInput in("unquoted");  // the end of the file inside a text item
    ItemReader r(in);
    // Unlike the number above, an unquoted text is not complete at the end of the file, so its
    // letters are not returned.
    EXPECT_EQ(errorCodeOf([&] { r.readText(); }), 62);
  }
  {
    MemoryInput in("\"never closed");
    ItemReader r(in);
    EXPECT_EQ(errorCodeOf([&] { r.readText(); }), 62);
  }
}

TEST(ItemReader, AnItemStopsAfter255Characters) {
  MemoryInput in("\"" + std::string(255, 'a') + "bc\",next\r\n");
  ItemReader r(in);
  EXPECT_EQ(r.readText(), std::string(255, 'a'));
  // This item begins with b and not with a quote, so the quote after c is an ordinary character.
  EXPECT_EQ(r.readText(), "bc\"");  // the rest begins the next item, up to the comma
  EXPECT_EQ(r.readText(), "next");
}

TEST(ItemReader, NumbersBeyondTheirFieldsComeToTheNearestEnd) {
  // The largest single is about 3.4e38, so 1e39 lies past it, and 1e400 lies past the range of a
  // double too. The last value is the single nearest to 0.05, written in decimal.
  MemoryInput in("1e39,-1e39,1e400,99999999999,5.000000074505806E-2");
  ItemReader r(in);
  EXPECT_EQ(r.readSingle(), FLT_MAX);
  EXPECT_EQ(r.readSingle(), -FLT_MAX);
  EXPECT_EQ(r.readSingle(), FLT_MAX);
  EXPECT_EQ(r.readInt16(), 32767);
  EXPECT_EQ(r.readSingle(), 0.05f);
}

// The setup file in a folder of its own, on a disk that can fail.
struct SetupFolder : test::DiskFolder {
  // Filled by load and written by save, so the tests load first and change fields before they
  // save.
  SetupRecord setup;
  int load() {
    return errorCodeOf([&] { loadSetupFile(disk, "KQSETUP", setup); });
  }
  int save() {
    return errorCodeOf([&] { saveSetupFile(disk, "KQSETUP", setup); });
  }
};

TEST(LoadSetupFile, AMissingOrShortFileIsAnError) {
  SetupFolder f;
  EXPECT_EQ(f.load(), 53);
  // Cuts the file just before its last number: six whole lines remain, and the read fails on the
  // missing seventh.
  f.dir.write("KQSETUP", exampleFile.substr(0, exampleFile.rfind("196")));
  EXPECT_EQ(f.load(), 62);
  f.dir.write("KQSETUP", exampleFile);
  EXPECT_EQ(f.load(), 0);
  EXPECT_EQ(f.setup.companyName, "MY LOAN COMPANY");
}

TEST(SaveSetupFile, AFailedSaveLeavesTheOldFileAndNoOther) {
  SetupFolder f;
  f.dir.write("KQSETUP", exampleFile);
  ASSERT_EQ(f.load(), 0);
  // The name stands on the second line, ahead of the write that fails, yet the old file must not
  // show it.
  f.setup.companyName = "NEW NAME";
  f.disk.failWrite = 3;  // the third of the seven lines
  f.disk.code = errorCode::diskFull;
  EXPECT_EQ(f.save(), errorCode::diskFull);
  EXPECT_EQ(f.dir.read("KQSETUP"), exampleFile);
  const std::filesystem::directory_iterator entries(f.dir.path());
  EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);  // no temporary file is left
}

TEST(SaveSetupFile, KeepsTheFilesPermissionsAndRefusesAReadOnlyOne) {
  SetupFolder f;
  f.dir.write("KQSETUP", exampleFile);
  ASSERT_EQ(f.load(), 0);
  chmod(f.dir.file("KQSETUP").c_str(), 0640);
  EXPECT_EQ(f.save(), 0);
  struct stat st {};
  stat(f.dir.file("KQSETUP").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(f.dir.read("KQSETUP"), exampleFile);
  chmod(f.dir.file("KQSETUP").c_str(), 0444);
  EXPECT_EQ(f.save(), 75);
}

TEST(SaveSetupFile, WritesThroughALinkAndReportsADiskFull) {
  SetupFolder f;
  f.dir.write("real", exampleFile);
  ASSERT_EQ(symlink("real", f.dir.file("KQSETUP").c_str()), 0);
  ASSERT_EQ(f.load(), 0);
  f.setup.lineStyleChar = 45;
  EXPECT_EQ(f.save(), 0);
  // A save that put a new file under this name would replace the link and leave the old content in
  // "real".
  EXPECT_TRUE(std::filesystem::is_symlink(f.dir.file("KQSETUP")));
  EXPECT_NE(f.dir.read("real").find("\r\n45\r\n"), std::string::npos);

  std::filesystem::remove(f.dir.file("KQSETUP"));
  // On Linux each write to /dev/full fails for lack of space, so this error comes from the system
  // and not from the simulated disk.
  ASSERT_EQ(symlink("/dev/full", f.dir.file("KQSETUP").c_str()), 0);
  EXPECT_EQ(f.save(), 61);
}

}  // namespace
}  // namespace kestrano
