// Wires the real machine into the program and runs it.

#include <filesystem>
#include <string>

#include "destinations/destination_check.hpp"
#include "destinations/open_printer.hpp"
#include "files/shown_paths.hpp"
#include "options/kestrano_command_line.hpp"
#include "posix/installation.hpp"
#include "posix/machine_clock.hpp"
#include "posix/posix_disk.hpp"
#include "process/process_main.hpp"
#include "screens/error_trap.hpp"
#include "screens/screen_loop.hpp"
#include "screens/screens.hpp"
#include "terminal/curses_terminal.hpp"
#include "terminal/speakers.hpp"

namespace kestrano {
namespace {

// The report of an error that ended the program: one that came before the
// setup was read names the setup file and where the delivered one is.
std::string reportOf(int code, bool setupRead, const std::string& setupFile) {
  std::string report = errorReport(code);
  if (!setupRead) {
    // A bare name such as "my.cfg" has no slash and gets " in this folder"; "conf/my.cfg" is shown
    // as given, since its path already says where it is.
    report += " (the setup file " + setupFile +
              (setupFile.find('/') == std::string::npos ? " in this folder" : "") +
              "; the delivered one is " + deliveredSetupPath() + ")";
  }
  return report;
}

// Returns 2 when a check refuses before the terminal is taken over, 1 when the program ended with
// an error code, and 0 otherwise.
int runScreens(const CommandLine& line, const SayLine& say) {
  if (const auto refusal = checkDrawnOnlyOptions(line.print)) {
    say(*refusal);
    return 2;
  }
  if (!CursesTerminal::available()) {
    say("runs only in a terminal, and standard input is not one");
    return 2;
  }
  if (const auto refusal = CursesTerminal::refusal()) {
    say(*refusal);
    return 2;
  }
  // Made after the refusals, so that a refused run starts no check; its answer is collected by
  // notice() below.
  DestinationCheck destinationCheck(line.print);  // a scheduler is asked while the screen starts
  removeStaleSaveFiles(".");
  // Both outlive the block below, whose end destroys the app and the terminal before the report is
  // written.
  int errorCode = 0;
  bool setupRead = false;
  {
    CursesTerminal terminal;
    auto speaker = makeSpeaker([&terminal] { terminal.ringBell(); });
    MachineClock clock;
    Console console(terminal, *speaker, clock);
    StopKey stopKey(console, clock);
    PosixDisk disk;
    // The callback holds a reference to stopKey, which is declared earlier and so destroyed after
    // the port.
    auto port = openPrinterAtFirstJob(line.print, disk, [&stopKey] { return stopKey.pressed(); });
    PrinterStream printer(*port);
    App app(console, disk, printer, stopKey);
    app.booklet.fileName = line.bookletName;
    app.setupPath = line.setupFile;
    std::error_code failed;
    // With an error code passed, a current folder that cannot be read gives an empty string here
    // instead of an exception.
    app.startFolder = std::filesystem::current_path(failed).string();
    if (const std::string sample = deliveredSamplePath(); std::filesystem::exists(sample, failed))
      app.deliveredSample = sample;
    // Notices join the menu in this order: destination, raw destination, locale. Only the first is
    // converted by inCodePage.
    if (auto notice = destinationCheck.notice()) app.menuNotices.push_back(inCodePage(*notice));
    if (auto notice = rawDestinationScreenNotice(line.print)) app.menuNotices.push_back(*notice);
    if (auto notice = terminal.localeNotice()) app.menuNotices.push_back(*notice);
    if (line.print.destination.drawsPages()) app.scanLine = line.print.scanLine;
    app.sheets = line.print.sheets;
    app.previewRun = line.preview;
    errorCode = runProgram(app, startUp);
    // Copied out while app still exists, because reportOf needs it after the block.
    setupRead = app.setupRead;
  }
  // The terminal is restored by now.
  if (errorCode != 0) {
    writeUnnamedLine(reportOf(errorCode, setupRead, line.setupFile));
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace kestrano

int main(int argc, char** argv) {
  using namespace kestrano;
  const ProgramShape shape{.name = "kestrano", .usage = usageText};
  // readCommandLine and runScreens are passed uncalled; runMain's result becomes the exit status.
  return runMain(argc, argv, shape, readCommandLine, runScreens);
}
