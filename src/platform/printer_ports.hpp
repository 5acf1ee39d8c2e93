#pragma once

#include <functional>
#include <memory>

#include "console/printer_port.hpp"
#include "paper/print_settings.hpp"

namespace kestrano {

// The printer port of a destination. `keyPressed`, when given, is asked while
// a printer takes nothing, so that a key stops the job at once.
std::unique_ptr<PrinterPort> openPrinter(const PrintSettings& settings,
                                         std::function<bool()> keyPressed = {});

}  // namespace kestrano
