/*
 * Checks the file name question that saving and loading share, along with the directory list shown
 * after an empty answer. A first empty answer brings the list and a second prompt; a second empty
 * answer goes back to the menu. The listing can be replaced through `t.disk`, while saved files
 * land in the test's own directory `t.dir`. Checks queued with `at` look at the screen between
 * keystrokes, so they must be queued before `run`.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "rules/number_text.hpp"
#include "screens/booklet_flow.hpp"
#include "screens/directory_list.hpp"
#include "screens/screens.hpp"

namespace kestrano {
namespace {

using test::answer;
using test::padRow;
using test::TestApp;

// The disk lists these entries and 1457664 bytes free instead of the directory's.
void listOnly(TestApp& t, std::vector<DirectoryEntry> entries) {
  t.disk.entries = std::move(entries);
  t.disk.free = 1457664;
}

// Takes a snapshot of a directory as "name=content" strings, so that a changed byte shows up as
// well as an added or removed file. The set makes the order of the directory walk irrelevant.
// Subdirectories are entered as "?" and not descended into.
std::set<std::string> filesIn(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.insert(entry.path().filename().string() + "=" +
                 (entry.is_regular_file() ? test::readFile(entry.path().string()) : "?"));
  }
  return names;
}

// A short name fills 12 columns, 8 of them before the extension, and 6 more hold "<DIR> " or
// blanks, which makes 18. A longer name pushes the rest to the right and the text is padded to the
// next multiple of 18: "customer-file.txt" needs 17 + 6 = 23 columns and so gets 36.
TEST(DirectoryList, EachEntryTakes18ColumnsOrAsManySlotsAsItNeeds) {
  const std::pair<DirectoryEntry, std::string> cases[] = {
      {{"KQSETUP", false}, "KQSETUP           "},
      {{"A.TXT", false}, "A       .TXT      "},
      {{"BOOKS", true}, "BOOKS       <DIR> "},
      {{"OLD.B", true}, "OLD     .B  <DIR> "},
      {{"12345678.123", false}, "12345678.123      "},
      {{".profile", false}, ".profile          "},  // a leading dot starts no extension
      {{"a.b.c", false}, "a.b     .c        "},     // the extension follows the last dot
      {{"booklet.", false}, "booklet .         "},
      {{"customer-file.txt", false}, "customer-file.txt      " + std::string(13, ' ')},
      {{"x.booklet", true}, "x       .booklet<DIR> " + std::string(14, ' ')},
  };
  for (const auto& [entry, text] : cases) EXPECT_EQ(directoryEntryText(entry), text) << entry.name;
  // Beyond four slots the entry fills whole rows.
  EXPECT_EQ(directoryEntryText({std::string(75, 'n'), false}).size(), 160u);
}

TEST(FileNamePrompt, TheAnswerIsReadAsAnItemAndUsedAsTheFileName) {
  const std::pair<std::string, std::string> cases[] = {
      {"mybook", "mybook"},
      {"  mybook", "mybook"},
      {"\tmybook", "mybook"},
      {"mybook,second part", "mybook"},
      {"\"my,book\" and more", "my,book"},
      {"my book  ", "my book  "},
      {"MiXeD", "MiXeD"},
  };
  for (const auto& c : cases) {
    const std::string& typed = c.first;  // named, as a lambda below takes it
    TestApp t;
    t.useDeliveredSetup();
    t.app.booklet = test::sampleBooklet();
    t.terminal.type(typed);
    t.terminal.at([&] {
      EXPECT_EQ(t.row(12), padRow(std::string(17, ' ') + "Enter Filename: " + typed)) << typed;
      // The prompt starts in column 18 and is 16 characters long, so the answer begins in column
      // 34.
      EXPECT_EQ(t.console.column(), 34 + static_cast<int>(typed.size()));
    });
    t.terminal.pressEnter();
    t.terminal.at([&] { EXPECT_EQ(t.text(10, 31, 13), "P) Print Book") << typed; });
    t.run(saveBooklet);
    // The booklet keeps the name as it was read, not as it was typed: cut at an unquoted comma,
    // but with its trailing spaces and its case.
    EXPECT_EQ(t.app.booklet.fileName, c.second);
    EXPECT_EQ(t.dir.read(c.second), test::sampleFile) << typed;
  }
}

TEST(FileNamePrompt, AnEmptyAnswerShowsTheListAndASecondPrompt) {
  TestApp t;
  t.useDeliveredSetup();
  // Six entries at four to a row fill row 2 and run on into row 3, which puts the free bytes on
  // row 4.
  listOnly(t, {{"KQSETUP", false},
               {"BOOKS", true},
               {"SMITH", false},
               {"JONES.BK", false},
               {"LPT1", false},
               {"OLD", true}});
  t.terminal.pressEnter();
  t.terminal.at([&] {
    EXPECT_EQ(t.row(1), std::string(80, ' '));
    EXPECT_EQ(t.row(2),
              padRow("KQSETUP           BOOKS       <DIR> SMITH             JONES   .BK       "));
    EXPECT_EQ(t.row(3), padRow("LPT1              OLD         <DIR> "));
    EXPECT_EQ(t.row(4), padRow(numberText(1457664, 16) + "Bytes free"));
    EXPECT_EQ(t.row(4).substr(0, 19), " 1457664 Bytes free");
    EXPECT_EQ(t.row(5), padRow(std::string(79, '-')));
    EXPECT_EQ(t.row(6), padRow("Enter Filename: "));
    EXPECT_EQ(t.console.row(), 6);
    EXPECT_EQ(t.console.column(), 17);
  });
  // A name that differs from a listed one only in case leads straight on to the next screen, with
  // no question in between.
  answer(t, "smith");
  t.terminal.at([&] { EXPECT_EQ(t.text(10, 31, 13), "P) Print Book"); });
  t.run(saveBooklet);
  EXPECT_EQ(t.app.booklet.fileName, "smith");
  EXPECT_TRUE(std::filesystem::exists(t.dir.file("smith")));
}

TEST(FileNamePrompt, ALongListScrollsAndAnEmptyOneShowsJustTheFreeBytes) {
  {
    TestApp t;
    t.useDeliveredSetup();
    std::vector<DirectoryEntry> entries;
    // 100 entries make 25 rows. With the blank row, the free bytes, the rule and the prompt that
    // is 29 rows, and the prompt ends on row 24, so five rows have scrolled off and F17 heads the
    // screen.
    for (int i = 1; i <= 100; ++i) entries.push_back({"F" + std::to_string(i), false});
    listOnly(t, entries);
    t.terminal.pressEnter();
    t.terminal.at([&] {
      EXPECT_EQ(t.row(24), padRow("Enter Filename: "));
      EXPECT_EQ(t.row(23), padRow(std::string(79, '-')));
      EXPECT_EQ(t.row(22).substr(0, 19), " 1457664 Bytes free");
      EXPECT_EQ(t.row(21),
                padRow("F97               F98               F99               F100              "));
      EXPECT_EQ(t.row(1).substr(0, 4),
                "F17 ");  // the blank row and the first four rows of entries scrolled away
    });
    t.run(loadBooklet);
  }
  {
    TestApp t;
    t.useDeliveredSetup();
    listOnly(t, {});
    t.disk.free = 0;
    t.terminal.pressEnter();
    t.terminal.at([&] {
      // An empty list still takes up a row of its own, so the free bytes stand on row 3 rather
      // than row 2.
      EXPECT_EQ(t.row(2), std::string(80, ' '));
      EXPECT_EQ(t.row(3), padRow(" 0 Bytes free"));
      EXPECT_EQ(t.row(4), padRow(std::string(79, '-')));
      EXPECT_EQ(t.row(5), padRow("Enter Filename: "));
    });
    t.run(loadBooklet);
  }
}

TEST(FileNamePrompt, TheRealDirectoryIsListedWithItsFreeBytes) {
  TestApp t;
  t.useDeliveredSetup();
  std::filesystem::create_directory(t.dir.file("sub"));
  t.terminal.pressEnter();
  t.terminal.at([&] {
    const std::string row2 = t.row(2);
    // The order in which a real directory is read is not fixed, so either entry may come first.
    const bool setupFirst = row2.substr(0, 18) == "KQSETUP           ";
    EXPECT_EQ(row2.substr(setupFirst ? 18 : 0, 18), "sub         <DIR> ");
    EXPECT_EQ(row2.substr(setupFirst ? 0 : 18, 18), "KQSETUP           ");
    const std::string row3 = t.row(3);
    EXPECT_EQ(row3[0], ' ');
    // The free space depends on the machine, so only its sign and the text after the number are
    // checked.
    EXPECT_GT(std::stod(row3.substr(1)), 0);
    EXPECT_EQ(row3.substr(row3.find(' ', 1), 12), " Bytes free ");
  });
  t.terminal.pressEnter();
  EXPECT_EQ(t.run(loadBooklet), -1);
}

TEST(FileNamePrompt, EnterTwiceReturnsToTheMenuWithoutTouchingTheDisk) {
  const ScreenFn screens[] = {saveBooklet, loadBooklet};
  for (ScreenFn screen : screens) {
    TestApp t;
    t.useDeliveredSetup();
    t.app.booklet = test::sampleBooklet();
    t.app.booklet.fileName = "earlier";
    // A file under the earlier name is put in place so that a save wrongly made under that name
    // would alter the snapshot.
    t.dir.write("earlier", "old bytes");
    const auto before = filesIn(t.dir.path());
    t.terminal.pressEnter();
    t.terminal.pressEnter();
    t.terminal.at([&] { EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet"); });
    t.run(screen);
    EXPECT_EQ(t.app.booklet.fileName, "");
    EXPECT_EQ(filesIn(t.dir.path()), before);
    EXPECT_FALSE(t.app.trapOn);
    // The empty answer also replaces the earlier file name, so the booklet must equal the
    // untouched sample.
    Booklet expected = test::sampleBooklet();
    EXPECT_EQ(t.app.booklet, expected);
  }
}

TEST(FileNamePrompt, AFailingListGoesToTheErrorDisplayAndTheMenuWithTheTrapOff) {
  for (bool trapOn : {false, true}) {
    TestApp t;
    t.useDeliveredSetup();
    t.app.booklet = test::sampleBooklet();
    t.app.trapOn = trapOn;
    // Makes the listing fail with error 72, which the display must then report by number.
    t.disk.failList = 72;
    t.terminal.pressEnter();
    t.terminal.at([&] {
      EXPECT_EQ(t.row(25), padRow("Error No. 72  has occured. [ENTER] for menu.? "));
      EXPECT_EQ(t.errorTonePairs(), 1);
    });
    t.terminal.pressEnter();
    t.terminal.at([&] { EXPECT_EQ(t.text(5, 21, 21), "1) Create New Booklet"); });
    EXPECT_EQ(t.run(saveBooklet), -1);  // not ended by the error
    Booklet expected = test::sampleBooklet();
    // The name was already emptied by the first answer, before the listing failed.
    expected.fileName = "";
    EXPECT_EQ(t.app.booklet, expected);
  }
}

}  // namespace
}  // namespace kestrano
