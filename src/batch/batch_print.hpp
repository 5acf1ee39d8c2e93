#pragma once

// The booklets of a batch printed one after another, each as one printer job.

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "batch/batch_booklets.hpp"
#include "paper/booklet_run.hpp"
#include "paper/printer_stream.hpp"

namespace kestrano {

struct BatchProgress {
  int booklets = 0;          // booklets printed whole
  int held = 0;              // booklets after them whose jobs ended, held back by the printer
  long coupons = 0;          // coupons handed to the printer
  bool jobUnderWay = false;  // booklet `booklets + held` has begun
};

struct BatchOutcome {
  int printed = 0;                // booklets printed whole, from the first
  std::optional<int> failedCode;  // the printer's error code at booklet `printed`
  std::string failedDetail;       // the printer's own words on it (a queue and why), if any
  JobPlace firstPlace;            // where the first and the last job went, as their jobs ended
  JobPlace lastPlace;             // (nothing for a job held back)
  std::string remains;            // what stays of the job given up at the failure, or empty
  // The booklets (by their place among those given) whose run saw a coupon's
  // payment line pushed onto a second line, with what it saw.
  std::vector<std::pair<int, RunNotes>> pushed;
};

// The coupons of a booklet that `choices` prints.
int couponsOf(const Booklet& booklet, const RunChoices& choices);

// Prints every booklet, each its own job, until the printer fails: that job
// is abandoned and the booklets after it are not tried. `between` is called
// before each coupon and after each booklet, with what is done so far; it
// may throw to stop the run (the job under way is then abandoned, and the
// jobs the printer holds are left to the caller to deliver). A printer that
// holds finished jobs back has them delivered every few jobs and at the end.
BatchOutcome printBooklets(PrinterStream& printer, const SetupRecord& setup,
                           const std::vector<NamedBooklet>& booklets, const RunChoices& choices,
                           const std::function<void(const BatchProgress&)>& between);

}  // namespace kestrano
