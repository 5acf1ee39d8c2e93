/*
 * Checks the lookups between curses and the PC: key codes to keys, colour combinations to pair
 * numbers, and PC colours to curses colours. The tests call them directly and start no terminal.
 */
#include "terminal/curses_tables.hpp"

#include <gtest/gtest.h>

#include <set>

namespace kestrano {
namespace {

TEST(CursesTables, KeysWithoutCharactersGiveTheirPcScanCodes) {
  // F11 and F12 do not run on from the 68 of F10. F13 and the mouse must give {0, 0}.
  const std::pair<int, Key> cases[] = {
      {KEY_LEFT, {0, 75}},   {KEY_RIGHT, {0, 77}},  {KEY_UP, {0, 72}},        {KEY_DOWN, {0, 80}},
      {KEY_HOME, {0, 71}},   {KEY_END, {0, 79}},    {KEY_PPAGE, {0, 73}},     {KEY_NPAGE, {0, 81}},
      {KEY_IC, {0, 82}},     {KEY_DC, {0, 83}},     {KEY_F(1), {0, 59}},      {KEY_F(10), {0, 68}},
      {KEY_F(11), {0, 133}}, {KEY_F(12), {0, 134}}, {KEY_BACKSPACE, {8, 14}}, {KEY_ENTER, {13, 28}},
      {KEY_F(13), {0, 0}},   {KEY_MOUSE, {0, 0}},
  };
  for (const auto& [code, key] : cases) {
    EXPECT_EQ(curses::keyOfCode(code), key) << code;
  }
}

TEST(CursesTables, EveryColourCombinationHasAPairOfItsOwn) {
  std::set<short> pairs;
  for (int fg = 0; fg < curses::foregrounds; ++fg) {
    for (int bg = 0; bg < curses::backgrounds; ++bg) {
      const short pair = curses::pairOf(fg, bg);
      EXPECT_GT(pair, 0);  // pair 0 is the terminal's default
      EXPECT_LT(pair, curses::pairsNeeded);
      pairs.insert(pair);
    }
  }
  // The set drops duplicates, so two combinations sharing a pair would leave it smaller than the
  // product.
  EXPECT_EQ(pairs.size(), static_cast<size_t>(curses::foregrounds * curses::backgrounds));
}

TEST(CursesTables, PcColoursInPcOrder) {
  // Blue and red swap numbers: PC 1 is COLOR_BLUE, which curses numbers 4. Bright colours add 8,
  // so PC 9 gives 12.
  const std::pair<int, short> cases[] = {
      {0, COLOR_BLACK}, {1, COLOR_BLUE},     {4, COLOR_RED},         {6, COLOR_YELLOW},
      {7, COLOR_WHITE}, {9, COLOR_BLUE + 8}, {14, COLOR_YELLOW + 8}, {15, COLOR_WHITE + 8},
  };
  for (const auto& [pc, colour] : cases) EXPECT_EQ(curses::colourOf(pc), colour) << pc;
}

}  // namespace
}  // namespace kestrano
