// The drawing module's entry: what the programs reach through drawingModule().

#include "destinations/drawing_module.hpp"
#include "destinations/spooled_bytes_port.hpp"
#include "drawn/cups_document.hpp"
#include "drawn/pdf_folder.hpp"
#include "drawn/pdf_pages_port.hpp"

namespace kestrano {
namespace {

// The destination's kind picks both the port and the document behind it, and the port owns that
// document. The key check goes to the two CUPS kinds and is dropped for a folder, where no
// scheduler is waited for.
std::unique_ptr<PrinterPort> openDrawnPrinter(const PrintSettings& settings, Disk& disk,
                                              std::function<bool()> keyPressed) {
  const PrinterDestination& d = settings.destination;
  if (d.kind == DestinationKind::cupsRaw) {
    return std::make_unique<SpooledBytesPort>(std::make_unique<CupsDocument>(
        d.target, CupsFormat::raw, std::move(keyPressed), settings.cupsAnswerSeconds));
  }
  if (d.kind == DestinationKind::cups) {
    return std::make_unique<PdfPagesPort>(
        std::make_unique<CupsDocument>(d.target, CupsFormat::pdf, std::move(keyPressed),
                                       settings.cupsAnswerSeconds),
        settings.sheets, settings.code, settings.scanLine, settings.cover);
  }
  // Any kind but the two above ends here with its target taken as a folder, so a new kind needs
  // its branch before this line.
  return std::make_unique<PdfPagesPort>(
      std::make_unique<PdfFolder>(disk, d.target, settings.joinedFile), settings.sheets,
      settings.code, settings.scanLine, settings.cover);
}

std::unique_ptr<PageDocument> openPdf(PaperKind paper, PdfWriter::ByteSink sink,
                                      DrawingOptions options, const std::string& title) {
  return std::make_unique<PdfWriter>(paper, std::move(sink), std::move(options), title);
}

const DrawingModule module{openDrawnPrinter, openPdf, drawPagePng, readSignalFlag};

}  // namespace
}  // namespace kestrano

// C linkage keeps the name unmangled and the attribute keeps it exported even when symbols are
// hidden by default. The table is static, so the caller must not free it.
extern "C" __attribute__((visibility("default"))) const kestrano::DrawingModule*
kestranoDrawingModule() {
  return &kestrano::module;
}
