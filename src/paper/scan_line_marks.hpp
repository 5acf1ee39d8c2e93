#pragma once

// The scan lines of a job's coupons, page by page: which coupon is where,
// learnt from the coupon marks among the job's bytes, and where on each page
// that goes out its coupons' lines are drawn. The same for a job drawn and
// for a run tried beforehand, so that what the trial accepts is drawn.

#include <optional>
#include <string>
#include <vector>

#include "paper/scan_line.hpp"
#include "paper/scan_line_place.hpp"
#include "paper/sheet_layout.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

class ScanLineMarks {
 public:
  explicit ScanLineMarks(const ScanLineTemplate& scanLine);

  // A coupon begins at `line` of page `page` (from 1); its values are read
  // from its payment code's text. The reason when they do not fit the template.
  std::optional<std::string> couponStarts(int page, int line, const std::string& codeText);
  void couponEnds(int page, int line);

  struct Line {
    CellBox cells;
    std::string text;
  };
  struct PageLines {
    std::vector<Line> lines;
    std::optional<std::string> refusal;  // a coupon with no place for its line
  };
  // The lines to draw on a page that has gone out, its grid on a sheet of
  // the given size (points).
  PageLines pageOut(const Page& page, const CellGrid& grid, double sheetWidth, double sheetHeight);

 private:
  struct Coupon {
    int number = 0;  // from 1, the job's coupons in order
    int page = 0;
    int startLine = 0;  // on `page`; negative once the coupon ran onto it from an earlier one
    int endLine = 0;
    bool ended = false;
    std::string text;
  };
  const ScanLineTemplate& scanLine_;
  ScanLinePlacer placer_;
  std::vector<Coupon> coupons_;
  int started_ = 0;
};

}  // namespace kestrano
