#pragma once

// What the terminal's terminfo entry says, kept apart from the curses screen
// code because <term.h> defines macros with short, common names.

#include <optional>
#include <string>

namespace kestrano::terminfo {

// Why the terminal that TERM names cannot show the program, or nothing when
// it can. Looks the entry up only: the screen is not touched.
std::optional<std::string> refusal();

// A string capability of the terminal curses runs on, ready to write
// (padding applied); empty when the terminal has none.
std::string capability(const char* name);

// Whether the terminal has the line-drawing character with this acsc key.
bool hasLineDrawing(char key);

}  // namespace kestrano::terminfo
