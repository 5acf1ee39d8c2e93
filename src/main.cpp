// Wires the real machine into the program and runs it.

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>

#include "platform/curses_terminal.hpp"
#include "platform/lpt_port.hpp"
#include "platform/machine_clock.hpp"
#include "platform/posix_disk.hpp"
#include "platform/signals.hpp"
#include "platform/speakers.hpp"
#include "state/error_trap.hpp"
#include "shell/program.hpp"

int main(int argc, char** argv) {
  using namespace kestrano;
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
  try {
    CursesTerminal terminal;
    auto speaker = makeSpeaker([&terminal] { terminal.ringBell(); });
    MachineClock clock;
    Console console(terminal, *speaker, clock);
    PosixDisk disk;
    LptPort port;
    PrinterStream printer(port);
    App app(console, disk, printer);
    app.booklet.fileName = commandLineText(argc, argv);
    try {
      errorCode = runProgram(app, startUp);
    } catch (const TerminatingSignal& s) {
      signal = s.number;
    }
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
    std::fprintf(stderr, "%s\n", errorReport(errorCode).c_str());
    return 1;
  }
  return 0;
}
