/*
 * Checks the small menu for the disclosure and the letterhead, the two screens behind it, and the
 * setup file written on leaving. Control goes from the small menu to a screen and back with Esc;
 * Esc on the small menu itself saves the file and returns to the main menu. The `expect...`
 * helpers compare whole rows, blank ones included, so text left over from an earlier screen fails
 * the test. Answers are followed from the typed line through the setup record to the saved file
 * and back.
 */
#include <gtest/gtest.h>

#include "screens/screens.hpp"
#include "setup_screen_fixture.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::rowWith;
using test::setupFileWith;

using LetterheadTest = test::SetupScreenTest;

const std::string marker = test::glyphs("┌──────────────────┐");
const std::string instruction =
    "Type the lines within marker then [ENTER], or [ENTER] only to leave blank.";

// Also checks the cursor, which must wait at the start of row 5, just below the key line.
void expectMenu(const test::TestApp& t) {
  EXPECT_EQ(t.row(1), rowWith(1, "1) CHANGE DISCLOSURE"));
  EXPECT_EQ(t.row(2), rowWith(1, "2) CHANGE COMPANY LETTERHEAD"));
  EXPECT_EQ(t.row(3), rowWith(1, ""));
  EXPECT_EQ(t.row(4), rowWith(1, "Press [1-2] or [ESC] Menu"));
  for (int r = 5; r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
  EXPECT_EQ(t.console.row(), 5);
  EXPECT_EQ(t.console.column(), 1);
}

// Rows 11 to 25 must be blank, which proves that the markers and typed lines were cleared once the
// sixth answer was in.
void expectDisclosureScreen(const test::TestApp& t, const std::array<std::string, 6>& lines) {
  EXPECT_EQ(t.row(1), rowWith(1, "CURRENT   DISCLOSURE"));
  EXPECT_EQ(t.row(2), rowWith(1, test::glyphs("─", 20)));
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(t.row(3 + i), rowWith(1, lines[static_cast<size_t>(i)])) << i;
  EXPECT_EQ(t.row(9), rowWith(1, ""));
  EXPECT_EQ(t.row(10), rowWith(1, "Press [ESC] if ok, or [R] to re-type all 6 lines"));
  for (int r = 11; r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
}

// Rows 1 to 8, and with `restBlank` rows 9 to 25 blank.
void expectLetterheadScreen(const test::TestApp& t, const std::string (&fields)[4],
                            bool restBlank = true) {
  EXPECT_EQ(t.row(1), rowWith(1, "               CURRENT COMPANY LETTERHEAD"));
  EXPECT_EQ(t.row(2), rowWith(1, test::glyphs("─", 52)));
  EXPECT_EQ(t.row(3), rowWith(1, "COMPANY NAME...........: " + fields[0]));
  EXPECT_EQ(t.row(4), rowWith(1, "COMPANY ADDRESS........: " + fields[1]));
  EXPECT_EQ(t.row(5), rowWith(1, "COMPANY CITY, STATE ZIP: " + fields[2]));
  EXPECT_EQ(t.row(6), rowWith(1, "COMPANY PHONE NUMBER...: " + fields[3]));
  EXPECT_EQ(t.row(7), rowWith(1, test::glyphs("─", 52)));
  EXPECT_EQ(t.row(8), rowWith(1, "        Press [R] to re-type or [ESC] if ok"));
  // `restBlank` stands in the loop condition, so false skips these rows altogether; the prompts
  // being answered occupy them at that time.
  for (int r = 9; restBlank && r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
}

TEST_F(LetterheadTest, TheSmallMenuTakesOnly1And2AndEscSavesUnchanged) {
  t.terminal.at([&] { expectMenu(t); });
  // Four keys are refused here: 3, r, Enter and Down. They account for the 4 pairs of tones
  // counted after the run.
  t.terminal.type("3r\r");
  t.terminal.press({0, scanCode::down});
  t.terminal.at([&] { expectMenu(t); });
  t.terminal.type("1");  // the disclosure screen, then Esc back, then Esc saves
  t.terminal.at([&] { EXPECT_EQ(t.row(1), rowWith(1, "CURRENT   DISCLOSURE")); });
  t.terminal.pressEsc();
  t.terminal.at([&] { expectMenu(t); });
  t.terminal.type("2");
  t.terminal.at([&] { EXPECT_EQ(t.text(1, 16, 26), "CURRENT COMPANY LETTERHEAD"); });
  // The first Esc leaves the letterhead screen, the second leaves the small menu and saves.
  t.terminal.pressEsc();
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(editDisclosureAndLetterhead), -1);
  EXPECT_EQ(t.errorTonePairs(), 4);
  // Rewritten (the bare line feeds are gone) with every field as it was.
  EXPECT_EQ(savedFile(), setupFileWith());
  EXPECT_TRUE(someFrameShowed(12, 32, "Saving Setup File..."));
  EXPECT_TRUE(atMainMenu());
  // Everything in the normal pair, up to the main menu with its highlighted keys.
  for (const Screen& frame : t.terminal.frames) {
    // The main menu is recognised by the text on its row 3 and passed over, as its keys have a
    // colour of their own.
    if (frame.rowText(3).find("KESTRANO") != std::string::npos) continue;
    for (int r = 1; r <= 25; ++r) {
      // ASSERT stops at the first wrong cell; otherwise one wrong colour could report up to 2000
      // cells for a single frame.
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(frame.at(r, c).fg, 7) << r << "," << c;
    }
  }
}

TEST_F(LetterheadTest, TheDisclosureScreenFlashesThenTakesSixNewLines) {
  // A copy, because the run replaces the lines in the setup while the later checks still need the
  // old ones.
  const std::array<std::string, 6> old = t.app.setup.disclosureLines;
  t.terminal.type("1");
  t.terminal.at([&] { expectDisclosureScreen(t, old); });
  t.terminal.type("x");  // refused: tones, nothing drawn again
  size_t framesBefore = 0;
  // The count is taken while the script runs, after the refused key. It therefore serves as the
  // index of the first frame drawn after the "r", which is the flash.
  t.terminal.at([&] { framesBefore = t.terminal.frames.size(); });
  t.terminal.type("r");
  const std::string thirty = "A DISCLOSURE OF THIRTY CHARS..";
  const std::string typed[6] = {thirty, "", "SAY \"NO\"", "  SPACED  ", "", "LAST"};
  for (int i = 0; i < 6; ++i) {
    // `i` is captured by value because the check runs long after this loop has moved on. The other
    // names are taken by reference and must live until `run` returns.
    t.terminal.at([&, i] {
      if (i == 0) {
        EXPECT_EQ(t.clock.changesWaited, 3);  // the flash lasted three tick changes
        ASSERT_GT(t.terminal.frames.size(), framesBefore);
        EXPECT_EQ(t.terminal.frames[framesBefore].rowText(10), test::glyphs("█", 79) + " ");
        EXPECT_EQ(t.row(10), rowWith(1, instruction));
        for (int r = 3; r <= 8; ++r)
          EXPECT_EQ(t.row(r), rowWith(1, old[static_cast<size_t>(r - 3)])) << r;
      }
      // Each line takes two rows: marker j on row 12 + 2j and its answer on the row below. For the
      // last line, j = 5, that is rows 22 and 23. Only the markers reached so far may be visible.
      for (int j = 0; j <= i; ++j) EXPECT_EQ(t.row(12 + 2 * j), rowWith(1, marker)) << j;
      for (int j = 0; j < i; ++j) EXPECT_EQ(t.row(13 + 2 * j), rowWith(1, typed[j])) << j;
      for (int r = 13 + 2 * i; r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
      EXPECT_EQ(t.console.row(), 13 + 2 * i);
      EXPECT_EQ(t.console.column(), 1);
    });
    t.terminal.type(typed[i]);
    t.terminal.pressEnter();
  }
  // The 30 characters run past the marker and are still stored uncut, so the marker is a guide and
  // not a limit. Spaces are kept, and double quotes become apostrophes.
  const std::array<std::string, 6> stored = {thirty, "", "SAY 'NO'", "  SPACED  ", "", "LAST"};
  t.terminal.at([&] { expectDisclosureScreen(t, stored); });
  t.terminal.pressEsc();
  t.terminal.at([&] { expectMenu(t); });
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(editDisclosureAndLetterhead), -1);
  EXPECT_EQ(t.errorTonePairs(), 1);
  EXPECT_EQ(t.app.setup.disclosureLines, stored);
  EXPECT_EQ(savedFile(),
            setupFileWith(6, "\"" + thirty + "\",\"\",\"SAY 'NO'\",\"  SPACED  \",\"\",\"LAST\""));
  EXPECT_EQ(savedRecord(), t.app.setup);
  EXPECT_TRUE(atMainMenu());
}

TEST_F(LetterheadTest, SixEmptyAnswersEmptyEveryDisclosureLine) {
  t.terminal.type("R");
  for (int i = 0; i < 6; ++i) t.terminal.pressEnter();
  t.terminal.at([&] { expectDisclosureScreen(t, {}); });
  // Although the run starts on the disclosure screen itself, its Esc leads to the small menu, so a
  // second one is needed to save.
  t.terminal.pressEsc();
  t.terminal.pressEsc();
  t.run(editDisclosureLines);
  EXPECT_EQ(savedFile(), setupFileWith(6, "\"\",\"\",\"\",\"\",\"\",\"\""));
}

TEST_F(LetterheadTest, TheLetterheadIsRetypedAllAtOnceAndHeadsTheMainMenu) {
  const std::string old[4] = {"ACME CREDIT, INC.", "12 ELM ROAD", "RIVERTON, WY 82501",
                              "(307) 555-0142"};
  const char* const prompts[] = {
      "ENTER COMPANY NAME...........: ", "ENTER COMPANY ADDRESS........: ",
      "ENTER COMPANY CITY, STATE ZIP: ", "ENTER COMPANY PHONE NUMBER...: "};
  const std::string name = "NORTHWIND \"BEST\" CREDIT";  // 23 characters
  t.terminal.type("2");
  t.terminal.at([&] { expectLetterheadScreen(t, old); });
  t.terminal.type("q");  // refused
  t.terminal.type("r");
  for (int i = 0; i < 4; ++i) {
    t.terminal.at([&, i] {
      for (int j = 0; j <= i; ++j) EXPECT_EQ(t.text(10 + j, 1, 31), prompts[j]) << j;
      // The answer stays on the screen with its double quotes as typed; they turn into apostrophes
      // only in the stored text.
      if (i > 0) {
        EXPECT_EQ(t.row(10), rowWith(1, prompts[0] + name));
      }
      EXPECT_EQ(t.console.row(), 10 + i);
      // The prompts are 31 characters long, so each answer starts in column 32.
      EXPECT_EQ(t.console.column(), 32);
      expectLetterheadScreen(t, old, false);  // rows 1 to 8 are not touched while typing
    });
    // Only the name is answered. The three bare Enters empty the other fields instead of keeping
    // their old values.
    if (i == 0) t.terminal.type(name);
    t.terminal.pressEnter();
  }
  const std::string stored[4] = {"NORTHWIND 'BEST' CREDIT", "", "", ""};
  t.terminal.at([&] { expectLetterheadScreen(t, stored); });
  t.terminal.pressEsc();
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(editDisclosureAndLetterhead), -1);
  EXPECT_EQ(t.errorTonePairs(), 1);
  EXPECT_EQ(savedFile(), setupFileWith(2, "\"NORTHWIND 'BEST' CREDIT\",\"\",\"\",\"\""));
  EXPECT_EQ(savedRecord(), t.app.setup);
  // The main menu heading: the new name centred (23 characters start in column 28), its rule as
  // long.
  EXPECT_TRUE(atMainMenu());
  EXPECT_EQ(t.row(1), rowWith(28, stored[0]));
  EXPECT_EQ(t.row(2), rowWith(28, test::glyphs("═", 23)));
}

TEST_F(LetterheadTest, MenuKey6AsksTheQuestionFirst) {
  t.terminal.type("6");
  t.terminal.at([&] { EXPECT_EQ(t.text(25, 19, 12), "ARE YOU SURE"); });
  t.terminal.type("y");
  t.terminal.at([&] { expectMenu(t); });
  // No field was changed, yet this Esc still writes the file, which is why the saved text below is
  // the complete unchanged setup.
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_EQ(savedFile(), setupFileWith());
  EXPECT_TRUE(atMainMenu());
}

}  // namespace
}  // namespace kestrano
