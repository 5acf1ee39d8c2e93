#include "console/keys.hpp"

namespace kestrano {

std::uint8_t foldUpper(std::uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return static_cast<std::uint8_t>(ch - 'a' + 'A');
  switch (ch) {
    case 132: return 142;  // a umlaut
    case 148: return 153;  // o umlaut
    case 129: return 154;  // u umlaut
    case 130: return 144;  // e acute
    case 164: return 165;  // n tilde
    case 134: return 143;  // a ring
    case 135: return 128;  // c cedilla
    default: return ch;
  }
}

std::string foldUpper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(foldUpper(static_cast<std::uint8_t>(c)));
  return out;
}

}  // namespace kestrano
