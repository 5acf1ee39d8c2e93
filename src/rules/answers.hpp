#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kestrano {

// The longest line a user may type as an answer (and a loan's text may hold).
inline constexpr std::size_t longestAnswer = 255;

// A typed line read as an item: leading blanks, tabs and line feeds skipped;
// a quoted text without its quotes, otherwise the text up to the first comma.
std::string itemAnswer(std::string_view line);

// A typed line read as a number: the leading decimal number after blanks,
// tabs and line feeds, 0 when there is none. Never refused.
double numberAnswer(std::string_view line);

// The number answer as the nearest single-precision value.
float singleAnswer(std::string_view line);

// A typed text as it is stored in a file: a double quote, which the item
// format cannot hold, becomes an apostrophe.
std::string storedText(std::string_view typed);

}  // namespace kestrano
