#pragma once

// A run tried before it prints: whether every coupon can carry its scan line.

#include <optional>
#include <string>

#include "paper/booklet_run.hpp"
#include "paper/scan_line.hpp"
#include "paper/sheet_layout.hpp"

namespace kestrano {

// The run laid out on its pages as a PDF job draws them, with nothing drawn:
// the reason when a coupon's values do not fit the template, or when the
// coupons have no place for the line that is the same on every one.
std::optional<std::string> scanLineRefusal(const ScanLineTemplate& scanLine,
                                           const SetupRecord& setup, const Booklet& booklet,
                                           const RunChoices& choices, SheetChoice sheets);

}  // namespace kestrano
