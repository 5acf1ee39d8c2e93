/*
 * Follows each coupon from its start mark to the page that holds its scan line. The start mark
 * makes the line's text and queues the coupon, the end mark closes the newest one, and a page
 * going out draws, carries over or refuses the coupons recorded on it. Marks and pages must come
 * in print order, since page numbers tie them together.
 */
#include "paper/scan_line_marks.hpp"

namespace kestrano {

ScanLineMarks::ScanLineMarks(const ScanLineTemplate& scanLine)
    : scanLine_(scanLine), placer_(scanLine.length()) {}

std::optional<std::string> ScanLineMarks::couponStarts(int page, int line,
                                                       const std::string& codeText) {
  ++started_;
  const auto fields = readPaymentCodeText(codeText);
  if (!fields)
    return "coupon " + std::to_string(started_) + " has no fields to make a scan line of";
  ScanLineMaking made = makeScanLine(scanLine_, fields->view());
  if (!made.refusal.empty()) return made.refusal + " on coupon " + std::to_string(started_);
  coupons_.push_back({started_, page, line, 0, false, std::move(made.line)});
  return std::nullopt;
}

void ScanLineMarks::couponEnds(int page, int line) {
  // There is nothing to close when the coupon was refused at its start or its line was placed on a
  // page already out.
  if (coupons_.empty() || coupons_.back().ended) return;
  Coupon& coupon = coupons_.back();
  coupon.endLine = page == coupon.page ? line : 0;
  coupon.ended = true;
}

ScanLineMarks::PageLines ScanLineMarks::pageOut(const Page& page, const CellGrid& grid,
                                                double sheetWidth, double sheetHeight) {
  PageLines out;
  const CellRange printable = printableCells(grid, sheetWidth, sheetHeight, 0);
  const int lines = static_cast<int>(page.lines.size());
  for (Coupon& coupon : coupons_) {
    if (coupon.page != page.number) continue;
    const int end = coupon.ended ? coupon.endLine : lines;
    // A coupon still being printed whose line lies further on waits for its next page.
    const auto known = placer_.lineOf(coupon.startLine);
    const bool later = known ? *known >= lines : false;
    std::optional<CellBox> cells;
    if (!later) {
      CellRange within = printable;
      within.firstLine = std::max(within.firstLine, coupon.startLine);
      within.endLine = std::min(within.endLine, end);
      cells = placer_.place(page, coupon.startLine, within);
    }
    if (cells) {
      out.lines.push_back({*cells, coupon.text});
      coupon.page = 0;
    } else if (!coupon.ended) {
      coupon.startLine -= lines;
      ++coupon.page;
    } else if (!out.refusal) {
      out.refusal = "its coupons have no place for a scan line of " +
                    std::to_string(scanLine_.length()) +
                    " characters that is the same on every coupon, clear of the paper's text and "
                    "0.25 in inside the sheet (coupon " +
                    std::to_string(coupon.number) + ")";
    }
  }
  // Coupons drawn (page 0) or refused here go; those moved to the next page stay.
  std::erase_if(coupons_, [&page](const Coupon& c) { return c.page <= page.number; });
  return out;
}

}  // namespace kestrano
