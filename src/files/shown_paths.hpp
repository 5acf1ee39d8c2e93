#pragma once

// Paths and names of the system (UTF-8) as the screens show them.

#include <string>
#include <string_view>

namespace kestrano {

// A path shown in at most `width` columns: whole when it fits, else its last
// folders and its name after ".../", else the end of its name after "...".
// The end is kept because it tells one file from another.
std::string fittedPath(std::string_view path, size_t width);

// A note for the bottom row: at most 79 columns, so that it never reaches
// the screen's last cell (which would scroll the screen), cut with "..."
// when longer.
std::string fittedNote(std::string_view note);

// A text of the system (a file's path, a queue's name) in the code page; a
// character the code page lacks is a '?'.
std::string inCodePage(std::string_view text);

}  // namespace kestrano
