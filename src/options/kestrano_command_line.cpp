/*
 * Reads the interactive program's command line into a CommandLine and writes its usage text.
 * readCommandLine hands readCommandWords a set of callbacks that fill the result as the words go
 * by, then checks the print options together and joins the leftover words into the booklet's name.
 * A refusal from either step ends up in the error field, and the name is then left empty.
 */
#include "options/kestrano_command_line.hpp"

#include <string_view>
#include <vector>

#include "options/command_words.hpp"

namespace kestrano {

std::string commandLineText(int argc, const char* const* argv) {
  std::string text;
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    if (i > 1) text.push_back(' ');
    text.append(argv[i]);
  }
  // An empty or blank first word leaves blanks in front. Text that is all blanks gives an empty
  // string.
  const size_t start = text.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : text.substr(start);
}

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  // commandLineText skips its first entry, so a program name must hold that place even when argc
  // is 0.
  std::vector<const char*> words{argc > 0 ? argv[0] : "kestrano"};
  CommandWords how;
  how.optionPrefix = "-";  // -h is --help
  how.isFlag = [](std::string_view name) {
    return name == "--help" || name == "-h" || name == "--version" || name == "--preview" ||
           isPrintFlag(name);
  };
  how.takesValue = [](std::string_view name) { return isPrintOption(name) || name == "--setup"; };
  // The last assignment takes whatever is not --version or --preview as help, so a flag added to
  // isFlag needs a branch of its own here.
  how.flag = [&line](std::string_view name) -> std::optional<std::string> {
    if (isPrintFlag(name)) {
      takePrintFlag(name, line.print);
      return std::nullopt;
    }
    (name == "--version" ? line.version : name == "--preview" ? line.preview : line.help) = true;
    return std::nullopt;
  };
  how.value = [&line](std::string_view name, std::string_view value) -> std::optional<std::string> {
    if (name != "--setup") return takePrintOption(name, value, line.print);
    if (value.empty()) return "--setup needs a file name";
    line.setupFile = value;
    return std::nullopt;
  };
  how.word = [&words](const char* word) { words.push_back(word); };
  how.hint = " (see --help)";
  line.error = readCommandWords(argc, argv, how);
  // Skipped for --help and --version, so that these still work beside print options that do not go
  // together.
  if (!line.error && !line.help && !line.version) line.error = checkSheetOptions(line.print);
  // The words kestrano, MY and LOANS give the name "MY LOANS".
  if (!line.error) line.bookletName = commandLineText(static_cast<int>(words.size()), words.data());
  return line;
}

// The default setup file named in this text repeats the one CommandLine starts with, so the two
// must change together.
std::string usageText(const std::string& delivered) {
  return std::string(
             "Usage: kestrano [OPTIONS] [BOOKLET]\n"
             "Prints booklets of payment coupons for instalment loans, in an 80 x 25 terminal.\n"
             "BOOKLET, when given, is loaded at start-up (after -- when its name begins\n"
             "with -).\n"
             "\n"
             "Options:\n") +
         printOptionsHelp +
         "  --setup FILE          the setup file, read and saved (default: KQSETUP in\n"
         "                        this folder)\n"
         "  --preview             a print run shows its coupons, one at a time, as they\n"
         "                        will print before anything prints: PgDn (N) and PgUp\n"
         "                        (B) step, Home and End go to the first and the last,\n"
         "                        Enter prints, Esc goes back to the edit screen\n"
         "  -h, --help            this text\n"
         "  --version             the program's version\n"
         "\n"
         "The delivered setup file is " +
         delivered +
         ";\n"
         "copy it into the folder the program starts in.\n"
         "The printer is LPT1 in that folder unless --printer or KESTRANO_PRINTER names\n"
         "another: a regular file is appended to, a link may lead to a printer device,\n"
         "a FIFO to a spooler.\n"
         "Environment: KESTRANO_PRINTER, KESTRANO_PAYMENT_CODE, KESTRANO_SCAN_LINE,\n"
         "KESTRANO_FONT (the font of PDF pages), CUPS_SERVER.\n";
}

}  // namespace kestrano
