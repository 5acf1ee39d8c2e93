#pragma once

#include <cstdint>
#include <optional>

namespace kestrano {

// The glyph that shows a code page 437 byte on a Unicode terminal.
char32_t cp437Glyph(std::uint8_t byte);

// The code page 437 byte of a typed Unicode character, if it has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t ch);

}  // namespace kestrano
