// The printing program without screens: wires the real machine into the batch.

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <optional>

#include "batch/batch_program.hpp"
#include "destinations/open_printer.hpp"
#include "options/environment.hpp"
#include "posix/installation.hpp"
#include "posix/posix_disk.hpp"
#include "posix/signals.hpp"
#include "rules/message_text.hpp"
#include "rules/version.hpp"

namespace {

bool utf8Terminal = true;

// Every line on standard error: no byte of a name or a booklet reaches the terminal as a control.
void say(const std::string& line) {
  std::fprintf(stderr, "kestrano-print: %s\n", kestrano::messageText(line, utf8Terminal).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrano;
  std::setlocale(LC_CTYPE, "");
  utf8Terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  BatchCommandLine line = readBatchCommandLine(argc, argv);
  if (!line.error) line.error = takeEnvironment(line.print, environmentValue);
  if (line.error) {
    say(*line.error + " (see --help)");
    return 2;
  }
  if (line.help) {
    std::fputs(batchUsageText(deliveredSetupPath()).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("kestrano-print %s\n", versionText);
    return 0;
  }
  installSignalHandlers();
  std::optional<int> signal;
  int status = 0;
  try {
    PosixDisk disk;
    BatchContext machine(disk);
    machine.openPort = [&line, &disk] { return openPrinter(line.print, disk); };
    machine.say = say;
    machine.terminal = isatty(STDERR_FILENO) == 1;
    machine.progressOut = [](std::string_view text) {
      std::fwrite(text.data(), 1, text.size(), stderr);
      std::fflush(stderr);
    };
    machine.checkStop = checkSignals;
    machine.deliveredSetup = deliveredSetupPath();
    status = runBatch(line, machine);
    checkSignals();  // one that came while nothing looked for it
  } catch (const TerminatingSignal& s) {
    signal = s.number;
  } catch (const std::exception& e) {
    say(e.what());
    return 3;
  }
  // The job under way was abandoned: the signal ends the process as it would have.
  if (signal) {
    std::signal(*signal, SIG_DFL);
    std::raise(*signal);
  }
  return status;
}
