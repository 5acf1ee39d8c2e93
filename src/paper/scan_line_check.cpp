/*
 * Prints a booklet run into a port that draws nothing, to learn before the real job whether its
 * coupons can carry their scan lines. The stream's bytes go to a page model, while the coupon
 * marks tell ScanLineMarks where a coupon begins and ends; as a page completes, the lines on it
 * are placed and then dropped. The first refusal met is the one returned.
 */
#include "paper/scan_line_check.hpp"

#include "paper/page_model.hpp"
#include "paper/printer_stream.hpp"
#include "paper/scan_line_marks.hpp"
#include "paper/sheet_layout.hpp"

namespace kestrano {
namespace {

// Takes every byte into pages and places the coupons' scan lines on them.
class TrialPort : public PrinterPort, public CouponMarks {
 public:
  TrialPort(const ScanLineTemplate& scanLine, PaperKind paper, SheetChoice sheets)
      : plan_(sheetPlan(paper, sheetFor(paper, sheets))),
        marks_(scanLine),
        pages_(paper, [this](const Page& page) { pageOut(page); }) {}

  PortResult send(const std::uint8_t* bytes, size_t count) override {
    pages_.feed(std::span(bytes, count));
    return {count, PrinterStatus::taken};
  }
  PortResult endJob() override {
    pages_.finish();
    return {};
  }
  void abandonJob(JobEnd) override {}
  bool printsAsItGoes() const override { return false; }
  CouponMarks* couponMarks() override { return this; }
  int codesLeftOut() const override { return 0; }
  void couponStarts(const std::string& codeText) override {
    // The page being filled is one past those already out: with two out, the coupon begins on page
    // 3.
    if (auto refused = marks_.couponStarts(pages_.pagesOut() + 1, pages_.line(), codeText);
        refused && !refusal)
      refusal = std::move(refused);
  }
  void couponEnds() override { marks_.couponEnds(pages_.pagesOut() + 1, pages_.line()); }

  std::optional<std::string> refusal;

 private:
  void pageOut(const Page& page) {
    // Pages count from 1 and slots from 0: with three forms to a sheet, page 4 gives 3 % 3 = 0,
    // the top form of the next sheet.
    const CellGrid grid = plan_.grid((page.number - 1) % plan_.pagesPerSheet);
    auto lines = marks_.pageOut(page, grid, plan_.width, plan_.height);
    if (lines.refusal && !refusal) refusal = std::move(lines.refusal);
  }

  SheetPlan plan_;
  ScanLineMarks marks_;
  PageModel pages_;
};

}  // namespace

std::optional<std::string> scanLineRefusal(const ScanLineTemplate& scanLine,
                                           const SetupRecord& setup, const Booklet& booklet,
                                           const RunChoices& choices, SheetChoice sheets) {
  TrialPort trial(scanLine, choices.paper, sheets);
  PrinterStream stream(trial);
  printBookletRun(stream, setup, booklet, choices, [&trial] { return trial.refusal.has_value(); });
  return trial.refusal;
}

}  // namespace kestrano
