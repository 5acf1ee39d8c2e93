/*
 * Walks the words once and hands each to the caller's functions, which know the options and store
 * what they give; only the splitting at = and the general refusals are made here.
 */
#include "options/command_words.hpp"

namespace kestrano {

std::optional<std::string> readCommandWords(int argc, const char* const* argv,
                                            const CommandWords& how) {
  bool optionsOver = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // A lone - or an empty word is the program's own, even where - begins an option.
    if (optionsOver || word.size() <= 1 || !word.starts_with(how.optionPrefix)) {
      how.word(argv[i]);
      continue;
    }
    if (word == "--") {
      optionsOver = true;
      continue;
    }
    // Only a word with -- is split at =, so -o=x is looked up whole as a name.
    const size_t equals = word.starts_with("--") ? word.find('=') : std::string_view::npos;
    const std::string_view name = word.substr(0, equals);
    const bool given = equals != std::string_view::npos;
    std::optional<std::string> refused;
    if (how.isFlag(name)) {
      refused = given ? std::optional(std::string(name) + " takes no value" + std::string(how.hint))
                      : how.flag(name);
    } else if (how.takesValue(name)) {
      // Without = the next word is the value whatever it looks like: --setup --help names a file
      // called --help.
      if (given)
        refused = how.value(name, word.substr(equals + 1));
      else if (i + 1 < argc)
        refused = how.value(name, argv[++i]);
      else
        refused = std::string(name) + " needs a value" + std::string(how.hint);
    } else {
      refused = "unknown option '" + std::string(word) + "'" + std::string(how.hint);
    }
    if (refused) return refused;
  }
  return std::nullopt;
}

}  // namespace kestrano
