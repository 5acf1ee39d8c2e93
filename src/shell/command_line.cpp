/*
 * Sorts the program's arguments into a CommandLine record and builds the help text. One pass
 * separates flags, print options with their values, and the words of the booklet name; the first
 * option refused fills line.error and ends the pass before the name is put together.
 */
#include "shell/command_line.hpp"

#include <string_view>
#include <vector>

#include "shell/program.hpp"

namespace kestrano {

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // Slot 0 holds a program name even when argc is 0, so that words keeps the layout of argv for
  // commandLineText.
  std::vector<const char*> words{argc > 0 ? argv[0] : "kestrano"};
  bool optionsOver = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    // A word with a single dash, such as -x, counts as part of the booklet name; after a bare --
    // every word does.
    if (optionsOver || word.substr(0, 2) != "--") {
      words.push_back(argv[i]);
      continue;
    }
    if (word == "--") {
      optionsOver = true;
      continue;
    }
    if (word == "--help") {
      line.help = true;
      continue;
    }
    if (word == "--version") {
      line.version = true;
      continue;
    }
    const size_t equals = word.find('=');
    // For --printer=LPT1 this gives --printer; without an equals sign the count is npos and the
    // whole word is the name.
    const std::string_view name = word.substr(0, equals);
    if (!isPrintOption(name)) {
      line.error = "unknown option '" + std::string(word) + "' (see --help)";
      return line;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc) {
      // The next word is used up as the value even if it starts with two dashes.
      value = argv[++i];
    } else {
      line.error = std::string(name) + " needs a value (see --help)";
      return line;
    }
    if (auto refused = takePrintOption(name, value, line.print)) {
      line.error = *refused;
      return line;
    }
  }
  line.bookletName = commandLineText(static_cast<int>(words.size()), words.data());
  return line;
}

std::string usageText(const std::string& delivered) {
  return std::string(
             "Usage: kestrano [OPTIONS] [BOOKLET]\n"
             "Prints booklets of payment coupons for instalment loans, in an 80 x 25 terminal.\n"
             "BOOKLET, when given, is loaded at start-up.\n"
             "\n"
             "Options:\n") +
         printOptionsHelp +
         "  --help                this text\n"
         "  --version             the program's version\n"
         "\n"
         "The setup file is KQSETUP in the folder the program starts in; the delivered\n"
         "one is " + delivered + ".\n"
         "The printer is LPT1 in that folder unless --printer or KESTRANO_PRINTER names\n"
         "another: a regular file is appended to, a link may lead to a printer device,\n"
         "a FIFO to a spooler.\n"
         "Environment: KESTRANO_PRINTER, KESTRANO_PAYMENT_CODE, KESTRANO_FONT (the font of\n"
         "PDF pages), CUPS_SERVER.\n";
}

}  // namespace kestrano
