#pragma once

// Text for a line on standard error. A message joins words of the program,
// names typed by the user and texts of a booklet (turned from code page 437
// into UTF-8 first); none of their bytes may reach the terminal as a control.

#include <string>
#include <string_view>

namespace kestrano {

// The UTF-8 text with every control character (C0, DEL, C1) and every byte
// that is not part of a UTF-8 character shown as an escape (\e, \a, \x9B,
// \u009B...). For a terminal whose encoding is not UTF-8, every character
// past ASCII is shown as \u escape too.
std::string messageText(std::string_view text, bool utf8Terminal = true);

// The UTF-8 text as code page 437 bytes for the screen, each character that
// has none (and each control or broken byte) as '?'.
std::string cp437Shown(std::string_view text);

}  // namespace kestrano
