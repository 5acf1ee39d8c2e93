#pragma once

#include <optional>
#include <string>

namespace kestrano {

// Where the delivered KQSETUP is: beside the program in a source tree
// (data/KQSETUP next to its build folder), else where it was installed.
std::string deliveredSetupPath();

// An environment variable's value, or nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

}  // namespace kestrano
