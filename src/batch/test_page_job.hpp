#pragma once

// kestrano-print --test-page: one sheet or form whose fields hold patterns
// at their places, with rulers, printed as one job.

#include "batch/batch_program.hpp"
#include "options/print_command_line.hpp"

namespace kestrano {

// The exit status: 0 when the page printed, else 1 after a line that says why.
int printTestPageJob(const BatchCommandLine& line, BatchContext& machine);

}  // namespace kestrano
