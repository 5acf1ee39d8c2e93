#include "destinations/open_printer.hpp"

#include "destinations/drawing_module.hpp"
#include "destinations/lpt_port.hpp"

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

}  // namespace kestrano
