#pragma once

// The PDF and CUPS destinations and the page drawing are a module of their
// own, with cairo, FreeType, HarfBuzz, zint and libcups behind it, loaded the
// first time a PDF or CUPS destination or a drawing is asked for: the
// screens and a raw print run start without any of those libraries.

#include <functional>
#include <memory>
#include <string>

#include "drawing/page_drawing.hpp"
#include "options/print_settings.hpp"
#include "posix/signals.hpp"
#include "seams/disk.hpp"
#include "seams/printer_port.hpp"

namespace kestrano {

struct DrawingModule {
  // The port of a pdf:, cups or cups-raw destination; `keyPressed` as openPrinter's.
  std::unique_ptr<PrinterPort> (*openPrinter)(const PrintSettings& settings, Disk& disk,
                                              std::function<bool()> keyPressed);
  std::unique_ptr<PageDocument> (*openPdf)(PaperKind paper, PdfWriter::ByteSink sink,
                                           DrawingOptions options, const std::string& title);
  void (*drawPagePng)(const Page& page, PaperKind paper, double dpi,
                      const PdfWriter::ByteSink& sink, const DrawingOptions& options);
  // The module's waits (a CUPS scheduler's) end on the program's signals:
  // the loader hands it the program's flag (see readSignalFlag).
  void (*readSignalFlag)(SignalFlag flag);
};

// The module, loaded on first use: linked in (the tests), else the file
// beside the program (a build tree), else the installed one. Throws
// DrawingError, naming the file, when it cannot be loaded.
const DrawingModule& drawingModule();

}  // namespace kestrano

// The module's one entry point.
extern "C" const kestrano::DrawingModule* kestranoDrawingModule();
