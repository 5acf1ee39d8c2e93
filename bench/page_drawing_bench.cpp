// A thousand (and ten thousand) pages of the seven-coupon print run, from the printer's bytes to
// a finished PDF: standard pages on Letter, and forms three to a sheet. The
// PDF goes to a sink that only counts it, so the figures are the drawing's;
// the peak memory should not grow with the page count.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "drawing/page_drawing.hpp"
#include "pages/page_model.hpp"

namespace {

using namespace kestrano;

std::string fixture(const char* name) {
  std::ifstream in(std::string(KESTRANO_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void drawPages(benchmark::State& state, const char* file, PaperKind paper) {
  const std::string job = fixture(file);
  if (job.empty()) {
    state.SkipWithError("no fixture");
    return;
  }
  const auto pages = static_cast<int>(state.range(0));
  size_t pdfBytes = 0;
  for (auto _ : state) {
    pdfBytes = 0;
    PdfWriter writer(paper, [&](std::span<const std::uint8_t> bytes) { pdfBytes += bytes.size(); });
    int drawn = 0;
    PageModel model(paper, [&](const Page& page) {
      if (drawn < pages) writer.addPage(page);
      ++drawn;
    });
    while (drawn < pages) model.feed(job);
    model.finish();
    writer.finish();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["pdf_kb"] = static_cast<double>(pdfBytes) / 1024;
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024;
  state.counters["pages_per_s"] =
      benchmark::Counter(pages, benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(drawPages, standard_letter, "print_standard_nocut_7.prn", PaperKind::standard)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(drawPages, forms_three_up, "print_blank_forms_3.prn", PaperKind::blankForms)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
