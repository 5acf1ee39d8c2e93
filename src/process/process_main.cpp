#include "process/process_main.hpp"

#include <langinfo.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

#include "options/environment.hpp"
#include "posix/installation.hpp"
#include "posix/last_steps.hpp"
#include "posix/signals.hpp"
#include "rules/message_text.hpp"
#include "rules/version.hpp"

namespace kestrano {
namespace {

bool utf8Terminal() {
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// The lines carry names as typed and booklets' texts: every control in them
// is shown as an escape (and every character past ASCII, where the terminal's
// encoding is not UTF-8), so that no byte of them works on the terminal.
std::function<std::string(const std::string&)> lineFormFor(const ProgramShape& shape) {
  std::setlocale(LC_CTYPE, "");
  return [name = std::string(shape.name), utf8Terminal = utf8Terminal()](const std::string& line) {
    // Printable ASCII shows as it is; the lines for an end at once are made
    // twice a booklet, and their names are mostly such.
    const bool plain =
        std::all_of(line.begin(), line.end(), [](char c) { return c >= ' ' && c < 0x7F; });
    return name + ": " + (plain ? line : messageText(line, utf8Terminal)) + "\n";
  };
}

}  // namespace

void writeUnnamedLine(const std::string& line) {
  std::fprintf(stderr, "%s\n", messageText(line, utf8Terminal()).c_str());
}

int runMain(const ProgramShape& shape, CommonWords words,
            const std::function<int(const SayLine&)>& work) {
  const auto form = lineFormFor(shape);
  const SayLine say = [form](const std::string& line) { std::fputs(form(line).c_str(), stderr); };
  if (!words.error) words.error = takeEnvironment(words.print, environmentValue);
  if (words.error) {
    say(*words.error + shape.usageHint);
    return 2;
  }
  if (words.help) {
    std::fputs(shape.usage(deliveredSetupPath()).c_str(), stdout);
    return 0;
  }
  if (words.version) {
    std::printf("%s %s\n", shape.name, versionText);
    return 0;
  }
  installSignalHandlers();
  formLastWords(form);  // a line said at an end at once looks as every other
  int signal = 0;
  try {
    return work(say);
  } catch (const TerminatingSignal& s) {
    signal = s.number;
  } catch (const std::exception& e) {
    say(e.what());
    return 3;
  }
  // What the work held is given back by now: the signal ends the process as it would have.
  std::signal(signal, SIG_DFL);
  std::raise(signal);
  return 128 + signal;  // not reached: each terminating signal ends a process by default
}

}  // namespace kestrano
