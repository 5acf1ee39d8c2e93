#pragma once

#include <string>

namespace kestrano {

// Where the delivered KQSETUP is: beside the program in a source tree
// (data/KQSETUP next to its build folder), else where it was installed.
std::string deliveredSetupPath();

}  // namespace kestrano
