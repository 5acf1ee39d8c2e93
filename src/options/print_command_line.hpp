#pragma once

// The printing program's command line: booklet files or a loan CSV, the
// answers of the interactive run, the printing options, the part of each
// booklet, the drawing of captured printer bytes, and the test page.

#include <optional>
#include <string>
#include <vector>

#include "options/print_settings.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

struct BatchCommandLine {
  PrintSettings print;
  PaperKind paper = PaperKind::standard;
  bool returnCopy = true;
  std::optional<int> fromCoupon;
  std::optional<int> toCoupon;
  std::string setupFile = "KQSETUP";
  std::vector<std::string> booklets;
  std::optional<std::string> csvFile;
  std::optional<std::string> renderFile;  // captured printer bytes to draw
  std::string output;                     // the PDF or PNG they are drawn into
  std::optional<int> page;                // the page of a PNG
  bool testPage = false;                  // a page to line forms up, in place of booklets
  std::optional<std::string> merge;       // every booklet in one file of the pdf: folder, NAME.pdf
  bool cutStack = false;  // that file's pages ordered for cutting the stack in three
  bool help = false;
  bool version = false;
  std::optional<std::string> error;  // bad usage, said in one line
};

// Options come as "--name VALUE" or "--name=VALUE", before, between or after
// the booklets; "--" ends them. The first refusal ends the reading.
BatchCommandLine readBatchCommandLine(int argc, const char* const* argv);

// Whether the output of a drawing is a PNG picture (else a PDF).
bool drawsPicture(const BatchCommandLine& line);

// The usage text of --help.
std::string batchUsageText(const std::string& deliveredSetup);

}  // namespace kestrano
