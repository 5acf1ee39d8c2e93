#pragma once

#include <string_view>

namespace kestrano {

// The text without the blanks at either end.
inline std::string_view withoutEndBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace kestrano
