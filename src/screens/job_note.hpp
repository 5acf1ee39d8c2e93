#pragma once

#include <string>

#include "seams/printer_port.hpp"

namespace kestrano {

// Where a finished job went, and the coupons that lost their payment code,
// for the bottom line of the screen that follows (at most 79 columns): a
// path too long for it keeps its end, the file's name. Empty for nothing.
std::string jobNote(const JobResult& job);

}  // namespace kestrano
