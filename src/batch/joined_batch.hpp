#pragma once

// kestrano-print --merge NAME: every booklet of the batch in one PDF file of
// the pdf: folder, NAME.pdf, with its manifest NAME.csv beside it, made whole
// or not at all; with --cut-stack the pages in the order that cutting the
// stack of three-coupon sheets gives back.

#include <optional>
#include <string>

#include "batch/batch_booklets.hpp"
#include "batch/batch_program.hpp"
#include "batch/progress_line.hpp"
#include "paper/booklet_run.hpp"
#include "paper/printer_stream.hpp"

namespace kestrano {

// Why --merge does not go with the destination (not a PDF folder), or nothing.
std::optional<std::string> joinedUsageRefusal(const BatchCommandLine& line);
// Why the batch cannot be joined into its file (the file or its manifest is
// there already), or nothing.
std::optional<std::string> joinedRefusal(const BatchCommandLine& line, Disk& disk);

struct JoinedBatch {
  const BatchCommandLine& line;
  BatchContext& machine;
  const SetupRecord& setup;
  BookletList& booklets;
  const RunChoices& choices;
  PrinterStream& printer;
  JoinedJobs& joined;
  ProgressLine& progress;
  long coupons = 0;  // of the whole batch
};

// The exit status: 0 when the file and its manifest are made, else 1 after
// the line that says why (and neither is left).
int printJoined(JoinedBatch& batch);

// The manifest's name of the merged file NAME in the folder, and the file's.
std::string joinedPdfPath(const BatchCommandLine& line);
std::string manifestPath(const BatchCommandLine& line);

}  // namespace kestrano
