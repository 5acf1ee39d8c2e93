#pragma once

// Print runs of the delivered setup into PDF files, for the tests that read
// the coupons' marks back from the pages.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawn/pdf_folder.hpp"
#include "drawn/pdf_pages_port.hpp"
#include "files/setup_format.hpp"
#include "pages/sheet_layout.hpp"
#include "paper/booklet_run.hpp"
#include "paper/coupon.hpp"
#include "posix/posix_disk.hpp"
#include "support/fakes.hpp"
#include "support/memory_files.hpp"
#include "support/test_app.hpp"

namespace kestrano::test {

inline SetupRecord deliveredRecord() {
  MemoryInput in(deliveredSetup());
  ItemReader reader(in);
  SetupRecord setup;
  readSetupFile(reader, setup);
  return setup;
}

// The one PDF a run into a fresh folder made.
inline std::filesystem::path printToPdf(const TempDir& dir, const std::string& folder,
                                        PaperKind paper, SheetChoice sheets, PaymentCodeKind code,
                                        const Booklet& booklet,
                                        std::optional<ScanLineTemplate> scanLine = std::nullopt) {
  const std::filesystem::path out = dir.path() / folder;
  std::filesystem::create_directory(out);
  PosixDisk disk;
  PdfPagesPort port(std::make_unique<PdfFolder>(disk, out.string()), sheets, code,
                    std::move(scanLine));
  PrinterStream stream(port);
  printBookletRun(stream, deliveredRecord(), booklet, {paper, true, 1, 0}, {});
  for (const auto& entry : std::filesystem::directory_iterator(out)) return entry.path();
  ADD_FAILURE() << "no PDF in " << out;
  return {};
}

// Why the run's coupons cannot carry these marks on PDF pages, or nothing.
inline std::optional<std::string> marksRefusalOf(PaperKind paper, SheetChoice sheets,
                                                 PaymentCodeKind code, const Booklet& booklet,
                                                 std::optional<ScanLineTemplate> scanLine,
                                                 const SetupRecord& setup = deliveredRecord()) {
  TempDir dir;
  PosixDisk disk;
  PdfPagesPort port(std::make_unique<PdfFolder>(disk, dir.path().string()), sheets, code,
                    std::move(scanLine));
  const PrinterStream stream(port);
  return runMarksRefusal(stream, setup, booklet, {paper, true, 1, 0});
}

}  // namespace kestrano::test
