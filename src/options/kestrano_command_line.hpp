#pragma once

// The interactive program's command line: the printing options, the setup
// file, --preview, --help (or -h), --version, and everything else the
// booklet's name.

#include <optional>
#include <string>

#include "options/print_settings.hpp"

namespace kestrano {

struct CommandLine {
  PrintSettings print;
  std::string bookletName;  // the other words joined by one blank
  std::string setupFile = "KQSETUP";
  bool preview = false;  // a print run shows its coupons before they print
  bool help = false;
  bool version = false;
  std::optional<std::string> error;  // a refused option, said in one line
};

// Options come as "--name VALUE" or "--name=VALUE"; "--" ends them. A word
// that begins with "-" and is no option is refused (a booklet whose name
// begins so is named after "--").
CommandLine readCommandLine(int argc, const char* const* argv);

// The command line as one text: the words joined by one blank, leading blanks dropped.
std::string commandLineText(int argc, const char* const* argv);

// The usage text of --help.
std::string usageText(const std::string& delivered);

}  // namespace kestrano
