#pragma once

// The PDF and CUPS destinations and the page drawing are a module of their
// own, with cairo, FreeType, HarfBuzz, zint and libcups behind it, loaded the
// first time a PDF or CUPS port or a drawing is asked for: the screens start
// without any of those libraries, whatever the destination (the
// interactive program opens its port at the first job).

#include <functional>
#include <memory>
#include <optional>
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

// Why the module could not be loaded, told without loading it: none is
// there, or the one there is cut short. Nothing when one is there whole (or
// linked in); dlopen may still refuse it.
struct ModuleProblem {
  std::string path;    // the file looked for last
  std::string reason;  // "is not there", "is cut short: N of its M bytes"
  // "the drawing module", the reason, then the file: a short line's words.
  std::string words() const { return "the drawing module " + reason + " (" + path + ")"; }
};
std::optional<ModuleProblem> drawingModuleProblem();

}  // namespace kestrano

// The module's one entry point.
extern "C" const kestrano::DrawingModule* kestranoDrawingModule();
