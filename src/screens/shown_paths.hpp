#pragma once

// Paths and names of the system (UTF-8) as the screens show them.

#include <string>
#include <string_view>

namespace kestrano {

// A path shown in at most `width` columns: whole when it fits, else its last
// folders and its name after ".../", else the end of its name after "...".
// The end is kept because it tells one file from another.
std::string fittedPath(std::string_view path, size_t width);

// A text of the system (a file's path, a queue's name) in the code page; a
// character the code page lacks is a '?'.
std::string inCodePage(std::string_view text);

}  // namespace kestrano
