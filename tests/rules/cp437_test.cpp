/*
 * Checks the table between code page 437 bytes and Unicode characters in both directions, first on
 * chosen glyphs and then by a round trip.
 */
#include "rules/cp437.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

TEST(Cp437, GlyphsOfTheScreensCharactersAndTheWayBack) {
  const std::pair<int, char32_t> glyphs[] = {{16, U'►'},  {17, U'◄'},  {25, U'↓'},  {179, U'│'},
                                             {191, U'┐'}, {192, U'└'}, {196, U'─'}, {205, U'═'},
                                             {217, U'┘'}, {218, U'┌'}, {219, U'█'}, {132, U'ä'},
                                             {142, U'Ä'}, {65, U'A'},  {0, U' '}};
  for (auto [byte, glyph] : glyphs)
    EXPECT_EQ(cp437Glyph(static_cast<std::uint8_t>(byte)), glyph) << byte;
  // Every byte from 128 up comes back from its glyph (255 shows as a blank).
  for (int byte = 128; byte < 255; ++byte) {
    // 255 is left out because its blank cannot lead back to it.
    EXPECT_EQ(cp437FromUnicode(cp437Glyph(static_cast<std::uint8_t>(byte))), byte) << byte;
  }
  // A character without a byte gives no value, not a substitute.
  EXPECT_EQ(cp437FromUnicode(U'€'), std::nullopt);
  EXPECT_EQ(cp437FromUnicode(U'q'), 'q');
}

}  // namespace
}  // namespace kestrano
