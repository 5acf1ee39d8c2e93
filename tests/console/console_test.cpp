/*
 * Drives a Console over a scripted terminal, a recording speaker and a fake clock, and checks the
 * cells and the cursor it leaves behind. Tests that read keys put them in the script first and
 * then call the reading method, because the call finds its keys there. Screen positions count from
 * 1, rows to 25 and columns to 80, while the strings cut from a row count from 0, so column 60 is
 * index 59. Several tests turn on one state: a scroll that is due after row 24 but made only by
 * the next character.
 */
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "support/error_code.hpp"
#include "support/fakes.hpp"

namespace kestrano {
namespace {

using test::errorCodeOf;
using test::FakeClock;
using test::RecordingSpeaker;
using test::ScriptedTerminal;
using test::Tone;

// Members are built in the order they are declared, so console has to stay below the three fakes
// it is given.
struct ConsoleTest : ::testing::Test {
  ScriptedTerminal terminal;
  RecordingSpeaker speaker;
  FakeClock clock;
  Console console{terminal, speaker, clock};

  std::string row(int r) { return console.screen().rowText(r); }
  std::string rowStart(int r, size_t n) { return row(r).substr(0, n); }
};

TEST_F(ConsoleTest, WriteTextFitsOrStartsANewRow) {
  // Columns 60 to 80 leave 21 cells, too few for 30 characters, so the whole text moves to column
  // 1 of row 4 and the cursor ends at 31.
  const std::string thirty(30, 'x');
  console.writeAt(3, 60, thirty);
  EXPECT_EQ(console.screen().at(3, 60).ch, ' ');
  EXPECT_EQ(rowStart(4, 31), thirty + " ");
  EXPECT_EQ(console.row(), 4);
  EXPECT_EQ(console.column(), 31);

  // Longer than a row: starts where it is and wraps after column 80.
  const std::string ninety = std::string(21, 'a') + std::string(69, 'b');
  // No single row could hold 90 characters, so moving the text down would not help: 21 go into
  // columns 60 to 80 and the other 69 onto row 11.
  console.writeAt(10, 60, ninety);
  EXPECT_EQ(row(10).substr(59), std::string(21, 'a'));
  EXPECT_EQ(rowStart(11, 70), std::string(69, 'b') + " ");

  // A text that just fits ends in column 80; the cursor goes to the next row.
  console.writeAt(20, 71, "0123456789");
  EXPECT_EQ(row(20).substr(70), "0123456789");
  EXPECT_EQ(console.row(), 21);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(ConsoleTest, RowsOneToTwentyFourScrollWhenTheNextCharacterComes) {
  for (int r = 1; r <= 24; ++r) console.writeAt(r, 1, "row" + std::to_string(r));
  console.writeAt(25, 1, "status");
  console.moveTo(24, 1);
  // Writing "row24" again puts the cursor behind text on row 24, so the line end that follows
  // starts from there.
  console.writeText("row24");
  console.lineEnd();  // the scroll is due, not yet made
  EXPECT_EQ(rowStart(1, 4), "row1");
  EXPECT_EQ(console.row(), 24);
  // The first character makes the due scroll: row 1 is lost, "row24" moves up to row 23, and "new"
  // lands on a blanked row 24.
  console.writeText("new");
  EXPECT_EQ(rowStart(1, 4), "row2");
  EXPECT_EQ(rowStart(23, 5), "row24");
  EXPECT_EQ(rowStart(24, 4), "new ");
  EXPECT_EQ(rowStart(25, 6), "status");  // row 25 never scrolls

  // A moveTo cancels a due scroll.
  console.lineEnd();
  console.moveTo(5, 1);
  console.writeText("X");
  EXPECT_EQ(rowStart(1, 4), "row2");
  EXPECT_EQ(rowStart(5, 1), "X");

  // A line end on row 25 goes to row 24, with a scroll due.
  console.writeAt(25, 1, "s");
  console.lineEnd();
  console.writeText("after");
  EXPECT_EQ(rowStart(24, 5), "after");
  EXPECT_EQ(rowStart(23, 3), "new");
  EXPECT_EQ(rowStart(25, 6), "status");
}

TEST_F(ConsoleTest, ScrollBlanksRowTwentyFourInTheCurrentColours) {
  console.setColours(15, 1);
  console.moveTo(24, 1);
  console.lineEnd();
  console.writeText("z");
  // The "z" fills only column 1, so column 80 shows what the scroll itself put there: a blank in
  // foreground 15 on background 1.
  EXPECT_EQ(console.screen().at(24, 80), (Cell{' ', 15, 1}));
}

TEST_F(ConsoleTest, ColoursAndPositionsOutOfRangeAreErrorFive) {
  // Foregrounds run from 0 to 31 and backgrounds from 0 to 15. errorCodeOf gives 0 when nothing is
  // raised, as the call with both upper limits shows.
  EXPECT_EQ(errorCodeOf([&] { console.setColours(32, 0); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.setColours(-1, 0); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.setColours(7, 16); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.moveTo(0, 1); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.moveTo(26, 1); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.moveTo(1, 81); }), 5);
  EXPECT_EQ(errorCodeOf([&] { console.setColours(31, 15); }), 0);
  // Fractions are made whole half to even: 14.5 is 14, 15.5 is 16 (blinking black).
  console.setColours(14.5, 9);
  EXPECT_EQ(console.foreground(), 14);
  console.setColours(15.5, 0.5);
  EXPECT_EQ(console.foreground(), 16);
  EXPECT_EQ(console.background(), 0);
  // The rounding comes before the range check, so 31.5 fails although it is below 32.
  EXPECT_EQ(errorCodeOf([&] { console.setColours(31.5, 0); }), 5);  // 32 once whole
}

TEST_F(ConsoleTest, ClearScreenUsesTheCurrentColoursAndHomesTheCursor) {
  console.setColours(15, 9);
  console.writeAt(10, 10, "x");
  console.clearScreen();
  EXPECT_EQ(console.screen().at(10, 10), (Cell{' ', 15, 9}));
  // Clearing the screen takes in row 25 too, which scrolling leaves alone.
  EXPECT_EQ(console.screen().at(25, 80), (Cell{' ', 15, 9}));
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.column(), 1);
}

TEST_F(ConsoleTest, ClearStatusLineLeavesColumnEighty) {
  console.writeAt(25, 1, std::string(79, 'x'));
  console.moveTo(25, 80);
  console.writeText("y");
  console.clearStatusLine();
  EXPECT_EQ(row(25), std::string(79, ' ') + "y");
}

// Folding covers letters above 127 as well: 132 becomes 142. An extended key has character 0, so
// F1 and the up arrow both read as 0 and can't be told apart here.
TEST_F(ConsoleTest, KeysAreReadAndFolded) {
  terminal.type("q1");
  terminal.press({132, 0});
  terminal.press({0, scanCode::f1});
  terminal.press({0, scanCode::up});
  terminal.type("z");
  EXPECT_EQ(console.readKeyFolded(), 'Q');
  EXPECT_EQ(console.readKeyFolded(), '1');
  EXPECT_EQ(console.readKeyFolded(), 142);
  EXPECT_EQ(console.readKeyFolded(), 0);
  EXPECT_EQ(console.readKey(), 0);
  EXPECT_EQ(console.readKey(), 'z');
  EXPECT_EQ(foldUpper(std::string("a\x94\x81\x82\xa4\x86\x87~")), "A\x99\x9a\x90\xa5\x8f\x80~");
}

TEST_F(ConsoleTest, PollKeyGivesNothingACharacterOrZeroAndTheScanCode) {
  EXPECT_EQ(console.pollKey(), "");
  terminal.type("a");
  terminal.press({0, scanCode::f1});
  EXPECT_EQ(console.pollKey(), "a");
  // The length 2 is needed because the literal starts with a zero byte, which would otherwise end
  // the string at once. The ';' is F1's scan code as a character.
  EXPECT_EQ(console.pollKey(), std::string("\0;", 2));
  EXPECT_EQ(console.pollKey(), "");
}

TEST_F(ConsoleTest, ReadLineEchoesAndEdits) {
  console.moveTo(5, 10);
  terminal.type("abcd");
  terminal.press({keyCode::backspace, 14});
  terminal.press({0, scanCode::left});  // the left arrow erases like Backspace
  terminal.type("X");
  terminal.pressEnter();
  EXPECT_EQ(console.readLine("Name: ", true, true), "abX");
  // From column 10 come the 6 characters of the prompt, "? ", the 3 that were kept, and a blank
  // where "c" was erased: 12 cells.
  EXPECT_EQ(row(5).substr(9, 12), "Name: ? abX ");
  EXPECT_EQ(console.row(), 5);  // stayOnRow

  // Esc erases everything typed; the cursor is back where the echo began.
  console.moveTo(7, 1);
  terminal.type("xyz");
  terminal.pressEsc();
  // This check sits in the script between Esc and "ok", so it sees the cursor while readLine is
  // still running.
  terminal.at([&] { EXPECT_EQ(console.column(), 1); });
  terminal.type("ok");
  terminal.pressEnter();
  EXPECT_EQ(console.readLine("", false, false), "ok");
  EXPECT_EQ(rowStart(7, 4), "ok  ");
  EXPECT_EQ(console.row(), 8);
  EXPECT_EQ(console.column(), 1);

  // Backspace on an empty line does nothing; control keys go into the line.
  console.moveTo(9, 5);
  terminal.press({keyCode::backspace, 14});
  terminal.press({9, 0});
  terminal.press({0, scanCode::f1});
  terminal.pressEnter();
  // F1 goes into the line as its character 0, so the expected string needs an explicit length.
  EXPECT_EQ(console.readLine("", false, true), std::string("\t\0", 2));
  EXPECT_EQ(console.screen().at(9, 4).ch, ' ');
  EXPECT_EQ(console.screen().at(9, 5).ch, 9);
}

TEST_F(ConsoleTest, ReadLineTakesAtMost255Characters) {
  // Character 256 is dropped, yet the Enter after it still ends the line.
  terminal.type(std::string(256, 'k'));
  terminal.pressEnter();
  console.moveTo(1, 1);
  EXPECT_EQ(console.readLine("", false, true), std::string(255, 'k'));
}

TEST_F(ConsoleTest, BackspaceStepsBackAcrossARowStart) {
  console.moveTo(10, 78);
  terminal.type("abcd");  // c and d wrap onto row 11
  terminal.press({keyCode::backspace, 14});
  terminal.press({keyCode::backspace, 14});
  terminal.press({keyCode::backspace, 14});
  // "a" to "c" fill columns 78 to 80 and "d" starts row 11, so three erasures leave the cursor at
  // column 79, just after "a".
  terminal.at([&] {
    EXPECT_EQ(console.row(), 10);
    EXPECT_EQ(console.column(), 79);
  });
  terminal.pressEnter();
  EXPECT_EQ(console.readLine("", false, true), "a");
  EXPECT_EQ(row(10).substr(77), "a  ");
  EXPECT_EQ(rowStart(11, 2), "  ");

  // The same on row 24, where the wrap made a scroll due.
  console.writeAt(1, 1, "top");
  console.moveTo(24, 79);
  terminal.type("pq");
  terminal.press({keyCode::backspace, 14});
  terminal.pressEnter();
  EXPECT_EQ(console.readLine("", false, true), "p");
  EXPECT_EQ(row(24).substr(78), "p ");
  EXPECT_EQ(rowStart(1, 3), "top");  // no scroll was made
}

TEST_F(ConsoleTest, TonesAndWaits) {
  console.errorTones();
  console.beep();
  EXPECT_EQ(speaker.tones, (std::vector<Tone>{{1000, 2}, {800, 2}, {800, 8}}));
  console.waitSeconds(0.18);
  // The fake clock counts changes, about 18 to a second: 0.18 seconds gives 3, and a full second
  // adds 18.
  EXPECT_EQ(clock.changesWaited, 3);
  console.waitSeconds(1);
  EXPECT_EQ(clock.changesWaited, 3 + 18);
}

TEST_F(ConsoleTest, TheTerminalSeesTheFrameOnlyWhenTheProgramWaits) {
  console.writeAt(1, 1, "one");
  console.writeAt(2, 1, "two");
  EXPECT_TRUE(terminal.frames.empty());
  terminal.type("k");
  console.readKey();
  // Both writes arrive in one frame, shown when readKey has to wait. The assertion must stop the
  // test here if there is none, since the next line indexes the list.
  ASSERT_EQ(terminal.frames.size(), 1u);
  EXPECT_EQ(terminal.frames[0].rowText(2).substr(0, 3), "two");
  terminal.type("k");
  console.readKey();  // nothing changed: nothing shown again
  EXPECT_EQ(terminal.frames.size(), 1u);
}

}  // namespace
}  // namespace kestrano
