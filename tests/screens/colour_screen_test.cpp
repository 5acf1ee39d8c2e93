/*
 * Runs the colour screen on a scripted terminal and checks its text, the colour of each cell and
 * the setup file that Esc writes. Keys and checks are queued first; the run then works through
 * them in order, so a check sees the screen as the keys before it left it. A digit from 1 to 3
 * changes the scheme and redraws at once, but only Esc saves it and goes to the main menu.
 */
#include <gtest/gtest.h>

#include "screens/screens.hpp"
#include "setup_screen_fixture.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::rowWith;
using test::setupFileWith;

struct ColourScreenTest : test::SetupScreenTest {
  std::pair<int, int> colourAt(int r, int c) const { return {t.cell(r, c).fg, t.cell(r, c).bg}; }

  // The whole screen in one normal pair, the rules in the frame pair and the
  // key letters in the highlight pair.
  void expectColours(std::pair<int, int> normal, std::pair<int, int> highlight,
                     std::pair<int, int> frame) const {
    // Row and column of each highlighted character. Row 7 reads "Press [1-3] or [ESC] if ok", so
    // columns 8 and 10 are the digits and 17 to 19 the word ESC; the hyphen between the digits
    // stays normal.
    const std::pair<int, int> keys[] = {{3, 1},  {4, 1},  {5, 1},  {7, 8},
                                        {7, 10}, {7, 17}, {7, 18}, {7, 19}};
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        std::pair<int, int> want = normal;
        // The rules are 27 characters long; the rest of their rows is in the normal pair.
        if ((r == 2 || r == 6) && c <= 27) want = frame;
        for (auto [kr, kc] : keys) {
          if (r == kr && c == kc) want = highlight;
        }
        // An ASSERT leaves at the first wrong cell; a wrong scheme would otherwise report up to
        // 2000.
        ASSERT_EQ(colourAt(r, c), want) << "row " << r << " column " << c;
      }
    }
  }
};

TEST_F(ColourScreenTest, DrawsItsRowsAndRedrawsInTheChosenScheme) {
  // The queued checks refer to this function, so it has to live until the run at the end of the
  // test.
  const auto drawn = [&] {
    EXPECT_EQ(t.row(1), rowWith(1, "SET SCREEN COLORS"));
    EXPECT_EQ(t.row(2), rowWith(1, test::glyphs("─", 27)));
    EXPECT_EQ(t.row(3), rowWith(1, "1) Monochrome"));
    EXPECT_EQ(t.row(4), rowWith(1, "2) Black/White/Yellow/Blue"));
    EXPECT_EQ(t.row(5), rowWith(1, "3) Blue/White"));
    EXPECT_EQ(t.row(6), rowWith(1, test::glyphs("─", 27)));
    EXPECT_EQ(t.row(7), rowWith(1, "Press [1-3] or [ESC] if ok"));
    for (int r = 8; r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
  };
  t.terminal.at([&] {
    drawn();
    expectColours({7, 0}, {15, 0}, {15, 0});
  });
  t.terminal.type("2");
  t.terminal.at([&] {
    drawn();
    expectColours({15, 0}, {14, 0}, {9, 0});
    EXPECT_EQ(t.console.foreground(), 15);  // the normal pair is set again while waiting
  });
  t.terminal.type("3");
  t.terminal.at([&] {
    drawn();
    expectColours({15, 9}, {15, 9}, {15, 9});
  });
  t.terminal.type("1");
  // Going back to scheme 1 must leave nothing of scheme 3 behind, backgrounds included.
  t.terminal.at([&] { expectColours({7, 0}, {15, 0}, {15, 0}); });
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(editScreenColours), -1);
  EXPECT_TRUE(atMainMenu());
}

struct SchemeCase {
  const char* keys;
  const char* line1;
};

TEST_F(ColourScreenTest, EscSavesTheLastSchemeChosenAndNothingElse) {
  // Only the first six values differ between the rows: foreground and background of the normal,
  // highlight and frame pairs. With "21" the last key counts, and with no key the delivered
  // colours are written again.
  const SchemeCase cases[] = {
      {"3", "15,9,15,9,15,9,.1000000014901161,34,46,67,72,59,-2.5"},
      {"2", "15,0,14,0,9,0,.1000000014901161,34,46,67,72,59,-2.5"},
      {"21", "7,0,15,0,15,0,.1000000014901161,34,46,67,72,59,-2.5"},
      {"313", "15,9,15,9,15,9,.1000000014901161,34,46,67,72,59,-2.5"},
      {"", "7,0,15,0,15,0,.1000000014901161,34,46,67,72,59,-2.5"},
  };
  for (const SchemeCase& c : cases) {
    SCOPED_TRACE(c.keys);
    // A new fixture for each case, so that a file or frame from the case before cannot satisfy the
    // checks.
    test::SetupFixture fresh;
    fresh.t.terminal.type(c.keys);
    fresh.t.terminal.pressEsc();
    EXPECT_EQ(fresh.t.run(editScreenColours), -1);
    EXPECT_EQ(fresh.savedFile(), setupFileWith(1, c.line1));
    // The main menu has replaced the message by the end of the run, so the frames drawn on the way
    // are searched.
    EXPECT_TRUE(fresh.someFrameShowed(12, 32, "Saving Setup File..."));
    EXPECT_TRUE(fresh.atMainMenu());
    // The record read back from the file has to match the one in memory.
    EXPECT_EQ(fresh.savedRecord(), fresh.t.app.setup);
  }
}

TEST_F(ColourScreenTest, Scheme3IsBlueWhiteEverywhereAndTheMenuFollowsIt) {
  t.terminal.type("3");
  t.terminal.pressEsc();
  t.run(editScreenColours);
  EXPECT_EQ(t.app.setup.normalBackground, 9);
  EXPECT_EQ(t.app.setup.highlightBackground, 9);
  EXPECT_EQ(t.app.setup.frameBackground, 9);
  // The main menu: bright white on background 9 (shown as blue) throughout.
  for (auto [r, c] :
       {std::pair{1, 1}, {1, 32}, {2, 32}, {4, 19}, {5, 21}, {5, 22}, {14, 29}, {25, 80}}) {
    EXPECT_EQ(colourAt(r, c), (std::pair<int, int>{15, 9})) << r << "," << c;
  }
}

TEST_F(ColourScreenTest, OtherKeysOnlySoundTheTones) {
  // Four characters here, two function keys and the later x make the seven tones counted below.
  t.terminal.type("40a\r");
  t.terminal.press({0, scanCode::up});
  t.terminal.press({0, scanCode::f1});
  size_t framesBefore = 0;
  // Counted when the script gets here, after six wrong keys, and compared after the seventh.
  t.terminal.at([&] { framesBefore = t.terminal.frames.size(); });
  t.terminal.type("x");
  t.terminal.at([&] {
    EXPECT_EQ(t.terminal.frames.size(), framesBefore);  // nothing was drawn again
    EXPECT_EQ(t.row(1), rowWith(1, "SET SCREEN COLORS"));
  });
  // The script ends without Esc, so the run stops with the colour screen still waiting.
  EXPECT_EQ(t.run(editScreenColours), -1);
  EXPECT_EQ(t.errorTonePairs(), 7);
  EXPECT_EQ(t.app.setup.normalForeground, 7);
  // A carriage return in the file is taken as the sign of a save.
  EXPECT_EQ(t.dir.read("KQSETUP").find('\r'), std::string::npos);  // not saved
}

TEST_F(ColourScreenTest, ColoursOfNoSchemeAreUsedAsTheyCome) {
  t.app.setup.normalForeground = 3;
  t.app.setup.normalBackground = 12;  // shown as 4, kept as 12
  t.app.setup.highlightForeground = 30;
  t.app.setup.highlightBackground = 2;
  t.app.setup.frameForeground = 10;
  t.app.setup.frameBackground = 5;
  // The cells are compared with 12 and 30 themselves, not with the colours they are shown as.
  t.terminal.at([&] { expectColours({3, 12}, {30, 2}, {10, 5}); });
  t.run(editScreenColours);
}

TEST_F(ColourScreenTest, MenuKey3OpensTheScreenWithoutTheQuestion) {
  // This 3 is the menu's key; the 3 after the check chooses the scheme.
  t.terminal.type("3");
  t.terminal.at([&] {
    EXPECT_EQ(t.row(1), rowWith(1, "SET SCREEN COLORS"));
    EXPECT_EQ(t.row(25), rowWith(1, ""));
  });
  t.terminal.type("3");
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_EQ(t.errorTonePairs(), 0);
  EXPECT_EQ(savedFile(), setupFileWith(1, "15,9,15,9,15,9,.1000000014901161,34,46,67,72,59,-2.5"));
}

}  // namespace
}  // namespace kestrano
