#pragma once

// Captured printer bytes (an LPT1 file) drawn as they would print: every page
// into a PDF, as a pdf: destination draws a job, or one page into a PNG.

#include <functional>
#include <optional>
#include <string>

#include "options/printer_destination.hpp"
#include "pages/sheet_layout.hpp"
#include "rules/paper_kind.hpp"
#include "seams/disk.hpp"

namespace kestrano {

struct RenderRequest {
  std::string rawFile;
  std::string output;
  PaperKind paper = PaperKind::standard;
  SheetChoice sheets;
  bool picture = false;  // a PNG of one page, else a PDF of all
  int page = 1;          // the PNG's page, from 1
};

inline constexpr double pictureDpi = 100;

// Reads the bytes from `disk` and writes the PDF through it (whole or not at
// all); a picture goes to the output path itself. `between` is called between
// blocks of bytes and may throw to stop: nothing is written then. The line
// that says why it could not be drawn, or nothing.
std::optional<std::string> renderRawFile(Disk& disk, const RenderRequest& request,
                                         const std::function<void()>& between = {});

}  // namespace kestrano
