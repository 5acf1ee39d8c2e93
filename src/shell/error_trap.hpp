#pragma once

#include <string>

#include "shell/app.hpp"

namespace kestrano {

void trapErrors(App& app);
void untrapErrors(App& app);

// The error display: the message on row 25, answered with Enter; then the main menu.
Next showError(App& app, int code);

// The bottom-row message of the error display, before the line entry's question mark.
std::string errorMessage(int code);

// The one-line report of an error while the trap is off.
std::string errorReport(int code);

}  // namespace kestrano
