#pragma once

#include <string>

#include "options/printer_destination.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// What a whole batch printed, for the one line that ends a run that went
// well: how many booklets and coupons, and where they went (the path; the
// PDF files' folder; the CUPS queue and its jobs' numbers when known).
struct RunSummary {
  int booklets = 0;
  long coupons = 0;
  JobPlace first;  // where the first and the last job went, when the printer says
  JobPlace last;
};

std::string summaryLine(const PrinterDestination& destination, const RunSummary& run);

}  // namespace kestrano
