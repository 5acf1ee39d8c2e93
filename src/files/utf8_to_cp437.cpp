/*
 * Decodes the text one character at a time and looks each up in code page 437. The first malformed
 * sequence, or character without a byte, ends the work with an empty text.
 */
#include "files/utf8_to_cp437.hpp"

#include <cstdint>
#include <optional>

#include "rules/cp437.hpp"

namespace kestrano {
namespace {

// The character that starts at `at`, which is moved past it; nothing when
// the bytes there are not a well-formed UTF-8 sequence.
std::optional<char32_t> nextCharacter(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  size_t length = 0;
  char32_t ch = 0;
  // The first byte gives the length and the top bits: C3 A9 keeps 3 from C3, then shifts in 29 hex
  // from A9, making E9. C0 and C1 could only begin overlong forms, so no branch takes them.
  if (lead < 0x80) {
    ++at;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    ch = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    ch = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    ch = lead & 0x07;
  } else {
    return std::nullopt;
  }
  // `at` is below the size here, so the subtraction cannot wrap.
  if (text.size() - at < length) return std::nullopt;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (byte(at + i) & 0x3F);
  }
  // E0 80 80 decodes to 0, which has a one-byte form, and is refused as overlong.
  const bool overlong = (length == 3 && ch < 0x800) || (length == 4 && ch < 0x10000);
  const bool surrogate = ch >= 0xD800 && ch <= 0xDFFF;
  if (overlong || surrogate || ch > 0x10FFFF) return std::nullopt;
  at += length;
  return ch;
}

}  // namespace

Cp437Text utf8ToCp437(std::string_view utf8) {
  Cp437Text result;
  result.bytes.reserve(utf8.size());
  for (size_t at = 0; at < utf8.size();) {
    const std::optional<char32_t> ch = nextCharacter(utf8, at);
    if (!ch) return {Cp437Text::Status::notUtf8, {}, 0};
    const std::optional<std::uint8_t> byte = cp437FromUnicode(*ch);
    if (!byte) return {Cp437Text::Status::noByte, {}, *ch};
    result.bytes.push_back(static_cast<char>(*byte));
  }
  return result;
}

}  // namespace kestrano
