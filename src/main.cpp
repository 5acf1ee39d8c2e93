// Wires the real machine into the program and runs it.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>

#include "destinations/open_printer.hpp"
#include "options/environment.hpp"
#include "options/kestrano_command_line.hpp"
#include "posix/installation.hpp"
#include "posix/machine_clock.hpp"
#include "posix/posix_disk.hpp"
#include "posix/signals.hpp"
#include "screens/screens.hpp"
#include "shell/program.hpp"
#include "state/error_trap.hpp"
#include "terminal/curses_terminal.hpp"
#include "terminal/speakers.hpp"

namespace {

// The report of an error that ended the program: one that came before the
// setup was read names the setup file and where the delivered one is.
std::string reportOf(int code, bool setupRead, const std::string& setupFile) {
  std::string report = kestrano::errorReport(code);
  if (!setupRead) {
    report += " (the setup file " + setupFile +
              (setupFile.find('/') == std::string::npos ? " in this folder" : "") +
              "; the delivered one is " + kestrano::deliveredSetupPath() + ")";
  }
  return report;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kestrano;
  CommandLine line = readCommandLine(argc, argv);
  if (!line.error) line.error = takeEnvironment(line.print, environmentValue);
  if (line.error) {
    std::fprintf(stderr, "kestrano: %s\n", line.error->c_str());
    return 2;
  }
  if (line.help) {
    std::fputs(usageText(deliveredSetupPath()).c_str(), stdout);
    return 0;
  }
  if (line.version) {
    std::printf("kestrano %s\n", versionText);
    return 0;
  }
  if (!CursesTerminal::available()) {
    std::fprintf(stderr, "kestrano: runs only in a terminal, and standard input is not one\n");
    return 2;
  }
  if (const auto refusal = CursesTerminal::refusal()) {
    std::fprintf(stderr, "kestrano: %s\n", refusal->c_str());
    return 2;
  }
  installSignalHandlers();
  removeStaleSaveFiles(".");
  int errorCode = 0;
  std::optional<int> signal;
  bool setupRead = false;
  try {
    CursesTerminal terminal;
    auto speaker = makeSpeaker([&terminal] { terminal.ringBell(); });
    MachineClock clock;
    Console console(terminal, *speaker, clock);
    PosixDisk disk;
    auto port =
        openPrinter(line.print, disk, [&terminal] { return terminal.pollKey().has_value(); });
    PrinterStream printer(*port);
    App app(console, disk, printer);
    app.booklet.fileName = line.bookletName;
    app.setupPath = line.setupFile;
    app.menuNotice = rawDestinationScreenNotice(line.print).value_or("");
    if (line.print.destination.drawsPages()) app.scanLine = line.print.scanLine;
    app.sheets = line.print.sheets;
    try {
      errorCode = runProgram(app, startUp);
    } catch (const TerminatingSignal& s) {
      signal = s.number;
    }
    setupRead = app.setupRead;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kestrano: %s\n", e.what());
    return 3;
  }
  // The terminal is restored here, whatever ended the program.
  if (signal) {
    std::signal(*signal, SIG_DFL);
    std::raise(*signal);
  }
  if (errorCode != 0) {
    std::fprintf(stderr, "%s\n", reportOf(errorCode, setupRead, line.setupFile).c_str());
    return 1;
  }
  return 0;
}
