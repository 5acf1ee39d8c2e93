/*
 * Translates between code page 437 bytes and Unicode through one table indexed by the byte. Output
 * reads the table directly and encodes the glyph as UTF-8; typed characters are found by searching
 * its upper half.
 */
#include "rules/cp437.hpp"

#include <array>

namespace kestrano {
namespace {

// clang-format off
constexpr std::array<char32_t, 256> glyphs = {
    // 0 to 31: the PC's graphic glyphs for the control codes (0 shows blank)
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 32 to 126: ASCII; 127: the house
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 128 to 175: accented letters, currency signs, punctuation
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 176 to 223: shades, box drawing, blocks
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 224 to 255: Greek letters and mathematical signs
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■', U' ',
};
// clang-format on

}  // namespace

char32_t cp437Glyph(std::uint8_t byte) {
  // The table has 256 entries, so each byte value is a valid index.
  return glyphs[byte];
}

std::optional<std::uint8_t> cp437FromUnicode(char32_t ch) {
  // ASCII and control characters keep their value without a look at the table. The glyphs of bytes
  // 0 to 31 and 127 are therefore not found from their Unicode characters: a typed heart gives no
  // byte.
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  for (int byte = 128; byte < 256; ++byte) {
    if (glyphs[static_cast<size_t>(byte)] == ch) return static_cast<std::uint8_t>(byte);
  }
  // The table shows byte 255 as an ordinary space, which the first test already turned into 32, so
  // the search cannot find it.
  if (ch == U'\u00A0') return 255;  // no-break space
  return std::nullopt;
}

std::string utf8FromCp437(std::string_view text) {
  std::string out;
  // Control bytes are shown too: a line feed in the text comes out as the glyph of byte 10, not as
  // a line break.
  for (const char byte : text) {
    const char32_t ch = cp437Glyph(static_cast<std::uint8_t>(byte));
    if (ch < 0x80) {
      out.push_back(static_cast<char>(ch));
    } else if (ch < 0x800) {
      // Two bytes carry 5 and 6 bits: byte 130, U+00E9, becomes C3 A9.
      out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    } else {
      // Three bytes carry 4, 6 and 6 bits: byte 196, U+2500, becomes E2 94 80. No glyph in the
      // table needs a fourth byte.
      out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
      out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
    }
  }
  return out;
}

}  // namespace kestrano
