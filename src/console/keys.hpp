#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrano {

// One key press: its code page 437 character, or character 0 and the PC scan
// code for a key that gives no character (arrows, function keys).
struct Key {
  std::uint8_t ch = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

namespace keyCode {
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t enter = 13;
constexpr std::uint8_t esc = 27;
}  // namespace keyCode

namespace scanCode {
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t home = 71;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t pageUp = 73;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t end = 79;
constexpr std::uint8_t down = 80;
constexpr std::uint8_t pageDown = 81;
constexpr std::uint8_t insert = 82;
constexpr std::uint8_t del = 83;
constexpr std::uint8_t f11 = 133;
constexpr std::uint8_t f12 = 134;
}  // namespace scanCode

// The program's upper-case folding: a to z, and the code page 437 letters
// with a capital of their own (the umlauts, accented e, a ring, n tilde, c cedilla).
std::uint8_t foldUpper(std::uint8_t ch);
std::string foldUpper(std::string_view text);

}  // namespace kestrano
