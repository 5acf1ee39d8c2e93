/*
 * Picks the port by destination kind: a path gets an LptPort, anything else a port from the
 * drawing module, made at once or by a lambda kept until a job needs it.
 */
#include "destinations/open_printer.hpp"

#include "destinations/drawing_module.hpp"
#include "destinations/lpt_port.hpp"
#include "destinations/port_at_first_job.hpp"

namespace kestrano {

std::unique_ptr<PrinterPort> openPrinter(const PrintSettings& settings, Disk& disk,
                                         std::function<bool()> keyPressed) {
  const PrinterDestination& d = settings.destination;
  if (d.kind != DestinationKind::path)
    return drawingModule().openPrinter(settings, disk, keyPressed);
  auto port = std::make_unique<LptPort>(d.target);
  port->onWait(std::move(keyPressed));
  return port;
}

std::unique_ptr<PrinterPort> openPrinterAtFirstJob(const PrintSettings& settings, Disk& disk,
                                                   std::function<bool()> keyPressed) {
  // No need to defer a path: constructing LptPort opens nothing.
  if (settings.destination.kind == DestinationKind::path)
    return openPrinter(settings, disk, std::move(keyPressed));
  // The lambda outlives this call, so it copies the settings; `disk` is only referenced and must
  // outlive the port.
  return std::make_unique<PortAtFirstJob>([settings, &disk, keyPressed = std::move(keyPressed)] {
    // The reason first, in a few words: the error display has a short line for it.
    if (const auto problem = drawingModuleProblem()) throw DrawingError(problem->words());
    // Passed as a copy, since a failed make runs this lambda again.
    return drawingModule().openPrinter(settings, disk, keyPressed);
  });
}

}  // namespace kestrano
