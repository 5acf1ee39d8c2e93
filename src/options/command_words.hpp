#pragma once

// How both programs read their command lines: "--name VALUE" or
// "--name=VALUE" for an option that takes a value, "--name" alone for a
// flag, "--" ending the options; every other word is the program's own.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kestrano {

struct CommandWords {
  std::string_view optionPrefix = "--";  // a word that begins so is an option
  std::function<bool(std::string_view)> isFlag;
  std::function<bool(std::string_view)> takesValue;
  // The reason an option is refused, or nothing.
  std::function<std::optional<std::string>(std::string_view name)> flag;
  std::function<std::optional<std::string>(std::string_view name, std::string_view value)> value;
  std::function<void(const char* word)> word;
  std::string_view hint;  // after the reader's own refusals, such as " (see --help)"
};

// Reads argv[1] on; the first refusal ends the reading and is given back.
std::optional<std::string> readCommandWords(int argc, const char* const* argv,
                                            const CommandWords& how);

}  // namespace kestrano
