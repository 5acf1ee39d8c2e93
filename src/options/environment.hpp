#pragma once

#include <optional>
#include <string>

namespace kestrano {

// An environment variable's value, or nothing when it is not set.
std::optional<std::string> environmentValue(const char* name);

}  // namespace kestrano
