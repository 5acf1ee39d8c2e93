/*
 * Checks the table that gives each PC byte a line-drawing key (`acs`) and a plain ASCII fallback.
 * Chosen bytes are compared one by one, then all 256 are swept: first for printable fallbacks,
 * then against the Unicode glyph of the same byte, so that lines and blocks keep their shape in
 * both forms.
 */
#include "terminal/narrow_glyphs.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "rules/cp437.hpp"

namespace kestrano {
namespace {

using curses::narrowGlyphs;

// The `acs` keys of lines, corners, tees and the cross; the block keys '0' and 'a' are left out on
// purpose.
constexpr std::string_view lineKeys = "qxlkmjtuvwn";

TEST(NarrowGlyphs, BytesByShape) {
  struct Case {
    int byte;
    char acs;
    char ascii;
  };
  // An `acs` of 0 means the byte has no line-drawing key and only the fallback counts. Single and
  // double lines share a key: 0xC4 and 0xCD both give 'q'.
  const Case cases[] = {
      {0xC4, 'q', '-'}, {0xCD, 'q', '-'}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
      {0xC9, 'l', '+'}, {0xD5, 'l', '+'}, {0xBF, 'k', '+'}, {0xBB, 'k', '+'}, {0xC0, 'm', '+'},
      {0xC8, 'm', '+'}, {0xD9, 'j', '+'}, {0xBC, 'j', '+'}, {0xC3, 't', '+'}, {0xCC, 't', '+'},
      {0xB4, 'u', '+'}, {0xB9, 'u', '+'}, {0xC1, 'v', '+'}, {0xCA, 'v', '+'}, {0xC2, 'w', '+'},
      {0xCB, 'w', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'}, {0xDB, '0', '#'}, {0xDC, '0', '#'},
      {0xB0, 'a', '#'}, {0xB2, 'a', '#'}, {16, '+', '>'},   {17, ',', '<'},   {25, '.', 'v'},
      {'A', 0, 'A'},    {' ', 0, ' '},    {'~', 0, '~'},    {'#', 0, '#'},    {0, 0, ' '},
      {0xFF, 0, ' '},   {0x82, 0, 'e'},   {0x8E, 0, 'A'},   {0x9A, 0, 'U'},   {0xA4, 0, 'n'},
      {0xF8, 'f', '?'}, {0xE1, 0, '?'},   {0x7F, 0, '?'},   {1, 0, '?'},      {0xAB, 0, '?'},
  };
  for (const Case& c : cases) {
    const curses::NarrowGlyph& glyph = narrowGlyphs[static_cast<size_t>(c.byte)];
    EXPECT_EQ(glyph.acs, c.acs) << c.byte;
    EXPECT_EQ(glyph.ascii, c.ascii) << c.byte;
  }
}

TEST(NarrowGlyphs, NoByteReachesTheTerminalAsAControlCode) {
  for (int byte = 0; byte < 256; ++byte) {
    const char ascii = narrowGlyphs[static_cast<size_t>(byte)].ascii;
    // The bounds shut out 0x7F as well as the codes below the blank.
    EXPECT_TRUE(ascii >= 0x20 && ascii < 0x7F) << byte;
  }
}

// Every byte the PC draws as a box line or a block has line drawing here,
// and its plain fallback has the same shape.
TEST(NarrowGlyphs, WhatThePcDrawsAsLinesAndBlocksIsDrawnSo) {
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t glyph = cp437Glyph(static_cast<std::uint8_t>(byte));
    const curses::NarrowGlyph& narrow = narrowGlyphs[static_cast<size_t>(byte)];
    if (glyph >= U'\u2500' && glyph <= U'\u257F') {
      // An `acs` of 0 fails here too, since the view does not hold the literal's closing null.
      ASSERT_NE(lineKeys.find(narrow.acs), std::string_view::npos) << byte;
      // Corners, tees and the cross all fall back to '+'; only straight lines keep a direction.
      const char shape = narrow.acs == 'q' ? '-' : narrow.acs == 'x' ? '|' : '+';
      EXPECT_EQ(narrow.ascii, shape) << byte;
    } else if (glyph >= U'\u2580' && glyph <= U'\u259F') {
      EXPECT_TRUE(narrow.acs == '0' || narrow.acs == 'a') << byte;
      EXPECT_EQ(narrow.ascii, '#') << byte;
    }
  }
}

}  // namespace
}  // namespace kestrano
