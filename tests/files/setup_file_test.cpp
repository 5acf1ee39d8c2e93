#include "screens/setup_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cfloat>
#include <filesystem>

#include "rules/device_error.hpp"
#include "screens/screens.hpp"
#include "support/error_code.hpp"
#include "support/memory_files.hpp"
#include "support/test_app.hpp"

namespace kestrano {
namespace {

using test::errorCodeOf;
using test::TestApp;

using test::MemoryInput;
using test::MemoryOutput;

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
  EXPECT_EQ(r.readText(), "bc\"");  // the rest begins the next item, up to the comma
  EXPECT_EQ(r.readText(), "next");
}

TEST(ItemReader, NumbersBeyondTheirFieldsComeToTheNearestEnd) {
  MemoryInput in("1e39,-1e39,1e400,99999999999,5.000000074505806E-2");
  ItemReader r(in);
  EXPECT_EQ(r.readSingle(), FLT_MAX);
  EXPECT_EQ(r.readSingle(), -FLT_MAX);
  EXPECT_EQ(r.readSingle(), FLT_MAX);
  EXPECT_EQ(r.readInt16(), 32767);
  EXPECT_EQ(r.readSingle(), 0.05f);
}

TEST(LoadSetup, AMissingOrShortFileIsAnError) {
  TestApp t;
  EXPECT_EQ(errorCodeOf([&] { loadSetup(t.app); }), 53);
  t.dir.write("KQSETUP", exampleFile.substr(0, exampleFile.rfind("196")));
  EXPECT_EQ(errorCodeOf([&] { loadSetup(t.app); }), 62);
  t.dir.write("KQSETUP", exampleFile);
  EXPECT_EQ(errorCodeOf([&] { loadSetup(t.app); }), 0);
  EXPECT_EQ(t.app.setup.companyName, "MY LOAN COMPANY");
}

TEST(SaveSetup, WritesTheWholeFileThenEntersTheMainMenu) {
  TestApp t;
  t.dir.write("KQSETUP", exampleFile);
  loadSetup(t.app);
  t.app.setup.companyPhone = "555-0100";
  const Next next = saveSetup(t.app);
  EXPECT_EQ(next.screen, &mainMenu);
  EXPECT_TRUE(t.app.trapOn);
  EXPECT_EQ(t.text(12, 32, 20), "Saving Setup File...");
  std::string expected = exampleFile;
  const std::string oldLine = "\"1 MAIN STREET\",\"\",\"\"";
  expected.replace(expected.find(oldLine), oldLine.size(), "\"1 MAIN STREET\",\"\",\"555-0100\"");
  EXPECT_EQ(t.dir.read("KQSETUP"), expected);
}

TEST(SaveSetup, AFailedSaveLeavesTheOldFileAndReportsTheError) {
  TestApp t;
  t.dir.write("KQSETUP", exampleFile);
  loadSetup(t.app);
  t.app.setup.companyName = "NEW NAME";
  t.disk.failWrite = 3;  // the third of the seven lines
  t.disk.code = errorCode::diskFull;
  t.terminal.at([&] {
    EXPECT_EQ(t.row(25).substr(0, 46), "Error No. 61  has occured. [ENTER] for menu.? ");
    EXPECT_EQ(t.dir.read("KQSETUP"), exampleFile);
  });
  t.terminal.pressEnter();                  // answers the error display
  EXPECT_EQ(t.run(saveSetup), -1);          // ends waiting at the main menu
  EXPECT_EQ(t.text(1, 36, 8), "NEW NAME");  // the record keeps its new values
  EXPECT_EQ(t.dir.read("KQSETUP"), exampleFile);
  EXPECT_FALSE(t.app.trapOn);
  // No temporary file is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(t.dir.path()))
    entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);
}

TEST(SaveSetup, KeepsTheFilesPermissionsAndRefusesAReadOnlyOne) {
  TestApp t;
  t.dir.write("KQSETUP", exampleFile);
  loadSetup(t.app);
  chmod(t.dir.file("KQSETUP").c_str(), 0640);
  saveSetup(t.app);
  struct stat st {};
  stat(t.dir.file("KQSETUP").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  chmod(t.dir.file("KQSETUP").c_str(), 0444);
  EXPECT_EQ(errorCodeOf([&] { saveSetup(t.app); }), 75);
}

TEST(SaveSetup, WritesThroughALinkAndReportsADiskFull) {
  TestApp t;
  t.dir.write("real", exampleFile);
  ASSERT_EQ(symlink("real", t.dir.file("KQSETUP").c_str()), 0);
  loadSetup(t.app);
  t.app.setup.lineStyleChar = 45;
  saveSetup(t.app);
  EXPECT_TRUE(std::filesystem::is_symlink(t.dir.file("KQSETUP")));
  EXPECT_NE(t.dir.read("real").find("\r\n45\r\n"), std::string::npos);

  std::filesystem::remove(t.dir.file("KQSETUP"));
  ASSERT_EQ(symlink("/dev/full", t.dir.file("KQSETUP").c_str()), 0);
  EXPECT_EQ(errorCodeOf([&] { saveSetup(t.app); }), 61);
}

}  // namespace
}  // namespace kestrano
