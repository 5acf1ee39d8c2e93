#pragma once

#include <string>

#include "screens/app.hpp"

namespace kestrano {

void trapErrors(App& app);
void untrapErrors(App& app);

// The line shown at row 12, column 32 of a cleared screen while a file is
// written or read; then the trap goes on.
void announceFileWork(App& app, std::string_view line);

// The bottom-row message of the error display, before the line entry's question mark.
std::string errorMessage(int code);

// The one-line report of an error while the trap is off.
std::string errorReport(int code);

}  // namespace kestrano
