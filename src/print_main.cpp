// The printing program without screens: wires the real machine into the batch.

#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "batch/batch_program.hpp"
#include "destinations/open_printer.hpp"
#include "posix/installation.hpp"
#include "posix/last_steps.hpp"
#include "posix/posix_disk.hpp"
#include "posix/signals.hpp"
#include "process/process_main.hpp"

namespace kestrano {
namespace {

int runPrinting(const BatchCommandLine& line, const SayLine& say) {
  PosixDisk disk;
  BatchContext machine(disk);
  machine.openPort = [&line, &disk] { return openPrinter(line.print, disk); };
  machine.say = say;
  // On standard error with the other lines, so that standard output stays
  // free for what a run is asked to write there.
  machine.summarise = say;
  machine.terminal = isatty(STDERR_FILENO) == 1;
  machine.progressOut = [](std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  };
  machine.checkStop = checkSignals;
  machine.lastWords = setLastWords;
  machine.deliveredSetup = deliveredSetupPath();
  const int status = runBatch(line, machine);
  checkSignals();  // one that came while nothing looked for it
  return status;
}

}  // namespace
}  // namespace kestrano

int main(int argc, char** argv) {
  using namespace kestrano;
  const ProgramShape shape{
      .name = "kestrano-print", .usageHint = " (see --help)", .usage = batchUsageText};
  return runMain(argc, argv, shape, readBatchCommandLine, runPrinting);
}
