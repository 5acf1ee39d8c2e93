/*
 * Checks the screen that chooses the rule character and whether a cutting line is printed. Keys 1
 * and 2 set the line style, keys 3 and 4 the cutting line, and each choice is redrawn at once from
 * the setup record. Esc writes that record to the setup file and goes to the main menu. A script
 * that ends without Esc leaves the screen standing, so some checks read it after `run` has
 * returned.
 */
#include <gtest/gtest.h>

#include "screens/screens.hpp"
#include "setup_screen_fixture.hpp"
#include "support/golden.hpp"

namespace kestrano {
namespace {

using test::rowWith;
using test::setupFileWith;

using LineStyleTest = test::SetupScreenTest;

// The rows 1 to 9 for a rule character and a cut-line text.
void expectLineStyleScreen(const test::TestApp& t, const char* rule, const std::string& cutLine) {
  // The rule character appears in both rules, rows 3 and 8, so a change of style must redraw both
  // of them. The cut-line text is shown as stored, whatever its length.
  EXPECT_EQ(t.row(1), rowWith(1, test::glyphs("PRINT CUTTING LINE IS CURRENTLY SET TO ► ") +
                                     cutLine + test::glyphs(" ◄")));
  EXPECT_EQ(t.row(2), rowWith(1, test::glyphs("HORIZONTAL LINE STYLE IS CURRENTLY SET TO ↓")));
  EXPECT_EQ(t.row(3), rowWith(1, test::glyphs(rule, 50)));
  EXPECT_EQ(t.row(4), rowWith(1, "1) Select SOLID line for IBM compatible printer"));
  EXPECT_EQ(t.row(5), rowWith(1, "2) Select DASHED line for NON-COMPATIBLE printer"));
  EXPECT_EQ(t.row(6), rowWith(1, "3) Print cutting line"));
  EXPECT_EQ(t.row(7), rowWith(1, "4) Do Not print cutting line"));
  EXPECT_EQ(t.row(8), rowWith(1, test::glyphs(rule, 50)));
  EXPECT_EQ(t.row(9), rowWith(1, "Press [1-4] or [ESC] to save and return to menu"));
  for (int r = 10; r <= 25; ++r) EXPECT_EQ(t.row(r), rowWith(1, "")) << r;
}

TEST_F(LineStyleTest, DrawsTheCurrentChoicesWithTheBlinkingArrow) {
  t.terminal.at([&] {
    expectLineStyleScreen(t, "─", "Y");
    // Codes 16, 17 and 25 are the right, left and down arrows of the PC character set.
    EXPECT_EQ(t.cell(1, 40).ch, 16);
    EXPECT_EQ(t.cell(1, 44).ch, 17);
    // The arrow alone blinks: the normal foreground + 16 on the normal background.
    EXPECT_EQ(t.cell(2, 43), (Cell{25, 7 + 16, 0}));
    // The cells on both sides of the arrow are included, so blinking that spills over to a
    // neighbour is caught.
    for (auto [r, c] : {std::pair{2, 42}, {2, 44}, {1, 40}, {3, 1}, {9, 1}, {25, 80}}) {
      EXPECT_EQ(t.cell(r, c).fg, 7) << r << "," << c;
      EXPECT_EQ(t.cell(r, c).bg, 0) << r << "," << c;
    }
    EXPECT_EQ(t.console.foreground(), 7);  // back in the normal pair
  });
  t.run(editLineStyle);

  // In the blue scheme the arrow blinks bright white on 9.
  t.app.setup.normalForeground = 15;
  t.app.setup.normalBackground = 9;
  t.run(editLineStyle);  // ends waiting for its key
  // 31 is the foreground 15 + 16 for blinking; the background 9 stays as it is.
  EXPECT_EQ(t.cell(2, 43), (Cell{25, 31, 9}));
  EXPECT_EQ(t.cell(5, 1), (Cell{'2', 15, 9}));
}

// `keys` are typed before Esc. `line3` is the expected start of that line's changed part in the
// setup file, and `line7` the whole of the other line.
struct ChoiceCase {
  const char* keys;
  const char* line3;
  const char* line7;
};

// The two kinds of choice do not affect each other, and the last key of each kind counts. For
// "24314" the style goes from 45 to 196 and the cutting line from N to Y to N, so N and 196 are
// saved. With no key at all, Esc saves the values that were there.
TEST_F(LineStyleTest, EscSavesTheLastChoiceOfEachKind) {
  const ChoiceCase cases[] = {
      {"2", "\"Y\",\"Q\"", "45"},      {"343", "\"Y\",\"Q\"", "196"},
      {"4", "\"N\",\"Q\"", "196"},     {"212", "\"Y\",\"Q\"", "45"},
      {"24314", "\"N\",\"Q\"", "196"}, {"2431", "\"Y\",\"Q\"", "196"},
      {"4132", "\"Y\",\"Q\"", "45"},   {"", "\"Y\",\"Q\"", "196"},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.keys);
    test::SetupFixture fresh;
    fresh.t.terminal.type(c.keys);
    fresh.t.terminal.pressEsc();
    EXPECT_EQ(fresh.t.run(editLineStyle), -1);
    std::string expected = setupFileWith(7, c.line7);
    // The searched text, quotes and comma included, is 7 characters long, so exactly that part is
    // exchanged.
    expected.replace(expected.find("\"Y\",\"Q\""), 7, c.line3);
    EXPECT_EQ(fresh.savedFile(), expected);
    EXPECT_TRUE(fresh.someFrameShowed(12, 32, "Saving Setup File..."));
    EXPECT_TRUE(fresh.atMainMenu());
  }
}

TEST_F(LineStyleTest, EveryChoiceIsShownAtOnce) {
  t.terminal.type("2");
  t.terminal.at([&] { expectLineStyleScreen(t, "-", "Y"); });
  t.terminal.type("4");
  t.terminal.at([&] { expectLineStyleScreen(t, "-", "N"); });
  t.terminal.type("1");
  t.terminal.at([&] { expectLineStyleScreen(t, "─", "N"); });
  t.terminal.type("3");
  t.terminal.at([&] { expectLineStyleScreen(t, "─", "Y"); });
  t.terminal.type("2");
  t.terminal.pressEsc();
  t.run(editLineStyle);
  // The next visit: two rows of 50 hyphens.
  t.run(editLineStyle);
  // Checked after the run: with no keys left, the second visit stopped at its key line with the
  // screen still drawn.
  expectLineStyleScreen(t, "-", "Y");
  EXPECT_EQ(savedRecord().lineStyleChar, 45);
}

TEST_F(LineStyleTest, OtherKeysOnlySoundTheTones) {
  t.terminal.type("a50\r");
  t.terminal.press({0, scanCode::up});
  t.terminal.press({0, scanCode::f1});
  size_t framesBefore = 0;
  t.terminal.at([&] { framesBefore = t.terminal.frames.size(); });
  t.terminal.type("x");
  t.terminal.at([&] {
    // An equal frame count shows that a refused key draws nothing at all, not merely the same
    // picture again.
    EXPECT_EQ(t.terminal.frames.size(), framesBefore);
    expectLineStyleScreen(t, "─", "Y");
  });
  EXPECT_EQ(t.run(editLineStyle), -1);
  // Seven refused keys: a, 5, 0, Enter, Up, F1 and x.
  EXPECT_EQ(t.errorTonePairs(), 7);
  EXPECT_EQ(t.app.setup.lineStyleChar, 196);
  EXPECT_EQ(t.app.setup.printCutLine, "Y");
}

TEST_F(LineStyleTest, OtherValuesFromTheFileAreShownUnchanged) {
  // Neither value is one that the four keys can set. With no choice made, both must go back to the
  // file as they came, '=' as its code 61.
  t.app.setup.lineStyleChar = '=';
  t.app.setup.printCutLine = "MAYBE";
  t.terminal.at([&] { expectLineStyleScreen(t, "=", "MAYBE"); });
  t.terminal.pressEsc();
  t.run(editLineStyle);
  std::string expected = setupFileWith(7, "61");
  expected.replace(expected.find("\"Y\",\"Q\""), 7, "\"MAYBE\",\"Q\"");
  EXPECT_EQ(savedFile(), expected);
}

TEST_F(LineStyleTest, MenuKey7AsksTheQuestionFirst) {
  t.terminal.type("7");
  t.terminal.at([&] { EXPECT_EQ(t.text(25, 19, 12), "ARE YOU SURE"); });
  // The Y answers the question and the 2 is already read by the line style screen.
  t.terminal.type("Y2");
  t.terminal.pressEsc();
  EXPECT_EQ(t.run(mainMenu), -1);
  EXPECT_EQ(savedFile(), setupFileWith(7, "45"));
}

}  // namespace
}  // namespace kestrano
