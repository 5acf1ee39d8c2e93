#pragma once

#include <cstdint>
#include <string>

#include "console/console.hpp"

namespace kestrano {

namespace glyph {
constexpr std::uint8_t rightTriangle = 16;
constexpr std::uint8_t leftTriangle = 17;
constexpr std::uint8_t downArrow = 25;
constexpr std::uint8_t vertical = 179;
constexpr std::uint8_t topRight = 191;
constexpr std::uint8_t bottomLeft = 192;
constexpr std::uint8_t horizontal = 196;
constexpr std::uint8_t doubleHorizontal = 205;
constexpr std::uint8_t bottomRight = 217;
constexpr std::uint8_t topLeft = 218;
constexpr std::uint8_t fullBlock = 219;
}  // namespace glyph

// `count` copies of one character.
inline std::string repeated(std::uint8_t ch, int count) {
  return std::string(static_cast<size_t>(count > 0 ? count : 0), static_cast<char>(ch));
}

// An open guide line over a field: a top-left corner, `inner` horizontal lines, a top-right corner.
inline std::string guideLine(int inner) {
  return repeated(glyph::topLeft, 1) + repeated(glyph::horizontal, inner) +
         repeated(glyph::topRight, 1);
}

// A single-line frame from column `left` to `right` and row `top` to `bottom`,
// in the current colours; the inside is not touched.
void drawFrame(Console& console, int top, int left, int bottom, int right);

}  // namespace kestrano
