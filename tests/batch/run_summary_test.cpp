/*
 * Checks the sentence that tells the user what a run printed and where it went. A table pairs a
 * destination and a run's counts with the expected text, covering device paths, PDF files and CUPS
 * queues, with one booklet or several.
 */
#include "batch/run_summary.hpp"

#include <gtest/gtest.h>

namespace kestrano {
namespace {

TEST(RunSummary, WhatWasPrintedAndWhere) {
  struct Case {
    PrinterDestination destination;
    // Booklets, coupons, then the first and last CUPS jobs; equal job numbers read "job 7",
    // different ones "jobs 12 to 14".
    RunSummary run;
    std::string line;
  } cases[] = {
      {{DestinationKind::path, "LPT1"},
       {2, 24, {}, {}},
       "printed 2 booklets (24 coupons) into LPT1"},
      {{DestinationKind::path, "/dev/usb/lp0"},
       {1, 1, {}, {}},
       "printed 1 booklet (1 coupon) into /dev/usb/lp0"},
      {{DestinationKind::pdf, "out"},
       {3, 21, {}, {}},
       "printed 3 booklets (21 coupons) as 3 PDF files in out"},
      {{DestinationKind::cups, "office"},
       {3, 21, {{}, "office", 12}, {{}, "office", 14}},
       "printed 3 booklets (21 coupons) to the CUPS queue office, jobs 12 to 14"},
      {{DestinationKind::cups, ""},
       {1, 12, {{}, "lobby", 7}, {{}, "lobby", 7}},
       "printed 1 booklet (12 coupons) to the CUPS queue lobby, job 7"},
      {{DestinationKind::cupsRaw, ""},
       {1, 12, {}, {}},
       "printed 1 booklet (12 coupons) to the default CUPS queue"},
  };
  for (const Case& c : cases) EXPECT_EQ(summaryLine(c.destination, c.run), c.line);
}

}  // namespace
}  // namespace kestrano
