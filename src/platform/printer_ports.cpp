/*
 * Turns the destination in the print settings into the port that prints to it. The pdf and cups
 * kinds share PdfPagesPort, which makes the document, and differ only in the sink that receives
 * it; the other kinds get a port of their own.
 */
#include "platform/printer_ports.hpp"

#include "platform/cups_ports.hpp"
#include "platform/lpt_port.hpp"
#include "platform/pdf_folder.hpp"
#include "platform/pdf_pages_port.hpp"

namespace kestrano {

std::unique_ptr<PrinterPort> openPrinter(const PrintSettings& settings, Disk& disk,
                                         std::function<bool()> keyPressed) {
  const PrinterDestination& d = settings.destination;
  switch (d.kind) {
    case DestinationKind::pdf:
      return std::make_unique<PdfPagesPort>(std::make_unique<PdfFolder>(disk, d.target), settings.sheets,
                                            settings.code, settings.scanLine);
    case DestinationKind::cups:
      return std::make_unique<PdfPagesPort>(std::make_unique<CupsDocument>(d.target, keyPressed),
                                            settings.sheets, settings.code, settings.scanLine);
    case DestinationKind::cupsRaw: return std::make_unique<CupsRawPort>(d.target, keyPressed);
    case DestinationKind::path: break;
  }
  auto port = std::make_unique<LptPort>(d.target);
  // The cases above have returned, so keyPressed has no later use and can be moved.
  port->onWait(std::move(keyPressed));
  return port;
}

}  // namespace kestrano
