#pragma once

// What both programs' main functions do around their work: the command line
// and the environment read, --help and --version answered, the signal
// handlers installed, and the way the process ends.

#include <functional>
#include <optional>
#include <string>
#include <type_traits>

#include "options/print_settings.hpp"

namespace kestrano {

// Says one line on standard error, after the program's name.
using SayLine = std::function<void(const std::string&)>;

// A line on standard error without the program's name (a report that must
// begin with its own word), escaped as every said line is.
void writeUnnamedLine(const std::string& line);

// How a program differs in what the shared main does.
struct ProgramShape {
  const char* name;            // begins every line on standard error, and the --version line
  const char* usageHint = "";  // follows a refused command line or environment
  std::string (*usage)(const std::string& deliveredSetup) = nullptr;
};

// The words every program's command line has.
struct CommonWords {
  PrintSettings& print;
  std::optional<std::string>& error;
  bool help;
  bool version;
};

// A refused command line or environment is said, with status 2; --help and
// --version are answered, with status 0. Otherwise `work` runs with the
// signal handlers installed, and its status is the program's. An exception
// that escapes it is said, with status 3. A terminating signal unwinds it,
// and once everything it held is given back (the terminal restored, a job
// abandoned) the signal ends the process by its default action.
int runMain(const ProgramShape& shape, CommonWords words,
            const std::function<int(const SayLine&)>& work);

// The same, for a command line read by `read`.
template <class Line>
int runMain(int argc, const char* const* argv, const ProgramShape& shape,
            Line (*read)(int, const char* const*),
            const std::type_identity_t<std::function<int(const Line&, const SayLine&)>>& work) {
  Line line = read(argc, argv);
  return runMain(shape, {line.print, line.error, line.help, line.version},
                 [&](const SayLine& say) { return work(line, say); });
}

}  // namespace kestrano
