#pragma once

// The printing program once its command line is read: everything read and
// checked, then each booklet printed as one job; or captured bytes drawn.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "batch/progress_line.hpp"
#include "options/print_command_line.hpp"
#include "posix/last_steps.hpp"
#include "seams/disk.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The machine the program works on.
struct BatchContext {
  explicit BatchContext(Disk& d) : disk(d) {}
  Disk& disk;
  std::function<std::unique_ptr<PrinterPort>()> openPort;  // asked once everything is checked
  std::function<void(const std::string&)>
      say;                // one line for standard error, without the program's name
  bool terminal = false;  // standard error is a terminal: progress is shown there
  ProgressLine::Write progressOut;
  ProgressLine::Seconds now = steadySeconds;
  std::function<void()> checkStop;  // between coupons and drawn blocks; throws to stop
  std::string deliveredSetup;       // where the delivered setup file is, for a missing one
  // The line that ends a run that printed everything (what, and where); not
  // one of the `say` lines, which tell what went wrong or was left out.
  std::function<void(const std::string&)> summarise;
  // The line to say if the process ends at once (a second signal), one for
  // each way its last steps go (see posix/last_steps.hpp); set as each job
  // begins and ends, and emptied before the run says how it ended.
  std::function<void(const std::array<std::string, lastStepsOutcomes>&)> lastWords;
};

// The exit status: 0 when everything printed (or was drawn), else 1 after a
// line for each failure.
int runBatch(const BatchCommandLine& line, BatchContext& machine);

}  // namespace kestrano
