#pragma once

#include <string>
#include <vector>

namespace kestrano {

// What is shown in place of the screens while the terminal is smaller than
// they are: its size, how to get a larger one, and what happens then. Lines
// of at most `columns` characters, at most `rows` of them, in ASCII alone
// (the locale may have nothing else). `started` tells that the screens
// were shown before, so that they go on rather than start.
std::vector<std::string> sizeRequest(int columns, int rows, bool started);

}  // namespace kestrano
