/*
 * Copies the variable into a string, so one set but empty differs from one not set.
 */
#include "options/environment.hpp"

#include <cstdlib>

namespace kestrano {

std::optional<std::string> environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace kestrano
