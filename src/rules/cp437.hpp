#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

// The glyph that shows a code page 437 byte on a Unicode terminal.
char32_t cp437Glyph(std::uint8_t byte);

// The code page 437 byte of a typed Unicode character, if it has one.
std::optional<std::uint8_t> cp437FromUnicode(char32_t ch);

// A text of code page 437 bytes in UTF-8, each byte as its glyph.
std::string utf8FromCp437(std::string_view text);

}  // namespace kestrano
