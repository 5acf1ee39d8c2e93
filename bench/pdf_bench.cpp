// A print run drawn as PDF against CUPS's own text filter turning the same
// raw text (converted to UTF-8) into PDF, in one run; and the memory of the
// biggest run (run with --benchmark_filter=PdfRun/32767 under /usr/bin/time -v).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench_support.hpp"
#include "drawn/pdf_folder.hpp"
#include "drawn/pdf_pages_port.hpp"
#include "paper/booklet_run.hpp"
#include "rules/cp437.hpp"
#include "support/sample_booklet.hpp"

namespace kestrano::bench {
namespace {

void PdfRun(benchmark::State& state) {
  const SetupRecord& setup = deliveredSetup();
  const Booklet booklet = test::sampleBooklet(static_cast<int>(state.range(0)));
  BenchDir dir;
  PosixDisk disk;
  for (auto _ : state) {
    PdfPagesPort port(std::make_unique<PdfFolder>(disk, dir.path.string()), {},
                      PaymentCodeKind::none);
    PrinterStream stream(port);
    printBookletRun(stream, setup, booklet, {PaperKind::standard, true, 1, 0}, {});
    std::filesystem::remove_all(dir.path);
    std::filesystem::create_directory(dir.path);
  }
  state.counters["coupons"] = static_cast<double>(state.range(0));
}
BENCHMARK(PdfRun)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond)->Iterations(3);

// CUPS's texttopdf on the same run's bytes in UTF-8, at 10 characters and 6
// lines to the inch with no margins, so that a page holds the 66 lines.
void TextToPdf(benchmark::State& state) {
  const SetupRecord& setup = deliveredSetup();
  MemoryPort capture;
  PrinterStream stream(capture);
  printBookletRun(stream, setup, test::sampleBooklet(static_cast<int>(state.range(0))),
                  {PaperKind::standard, true, 1, 0}, {});
  BenchDir dir;
  std::ofstream(dir.file("run.txt"), std::ios::binary) << utf8FromCp437(capture.paper);
  const std::string command =
      "/usr/lib/cups/filter/texttopdf 1 bench run 1 "
      "'cpi=10 lpi=6 page-top=0 page-bottom=0 page-left=18 page-right=18' " +
      dir.file("run.txt") + " > " + dir.file("run.pdf") + " 2>/dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("texttopdf failed");
  }
}
BENCHMARK(TextToPdf)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace kestrano::bench

BENCHMARK_MAIN();
