#pragma once

// Whole screens compared as they read: the characters as UTF-8 text and the
// colours as a map, each against a golden file under tests/golden/. Run the
// tests with KESTRANO_UPDATE_GOLDEN=1 to rewrite the files from what the
// screens show now (then read the change in `git diff`).

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace kestrano::test {

// The screen's 25 rows as UTF-8 text, each byte as its glyph, blanks at the
// ends of rows dropped (as tmux's capture-pane gives them).
std::string screenText(const Screen& screen);

// The screen's colours: a legend naming each (foreground, background) pair
// with a letter, in the order the pairs first appear, then a row of 80
// letters for each row of the screen.
std::string colourMap(const Screen& screen);

// Whether `actual` equals the golden file `name` (a path under tests/golden/);
// the failure names the first rows that differ. With KESTRANO_UPDATE_GOLDEN=1
// the file is written instead.
::testing::AssertionResult matchesGolden(const std::string& actual, const std::string& name);

// The screen's bytes of a text written as it reads (UTF-8), each glyph
// repeated `times`: glyphs("─", 3) is three rule characters.
std::string glyphs(std::string_view shown, int times = 1);

// The screen's text against tests/golden/NAME.txt.
inline ::testing::AssertionResult screenIs(const Screen& screen, const std::string& name) {
  return matchesGolden(screenText(screen), name + ".txt");
}

// The screen's colours against tests/golden/NAME.colours.
inline ::testing::AssertionResult coloursAre(const Screen& screen, const std::string& name) {
  return matchesGolden(colourMap(screen), name + ".colours");
}

}  // namespace kestrano::test
