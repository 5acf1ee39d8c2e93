#pragma once

#include <functional>
#include <memory>

#include "options/print_settings.hpp"
#include "seams/disk.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

// The printer port of a destination; a PDF folder's files are made on `disk`.
// `keyPressed`, when given, is asked while the port waits for a destination
// that delivers the job at its end (or for a printer before the job's first
// byte), so that a key stops the job at once.
std::unique_ptr<PrinterPort> openPrinter(const PrintSettings& settings, Disk& disk,
                                         std::function<bool()> keyPressed = {});

// The same, except that a PDF or CUPS destination's port (and the drawing
// module behind it) is made at its first job: a program that may never
// print starts without them. A module that cannot be loaded refuses that
// job's first byte with its reason (PrinterStatus::ioError).
std::unique_ptr<PrinterPort> openPrinterAtFirstJob(const PrintSettings& settings, Disk& disk,
                                                   std::function<bool()> keyPressed = {});

}  // namespace kestrano
