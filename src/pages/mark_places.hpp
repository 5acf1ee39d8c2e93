#pragma once

// Where a coupon's marks go on its place: the scan line in a band clear of
// ink, the payment code in cells the coupon leaves free. The places come from
// the coupon's own lines (those below its payment line, which every coupon
// of a run shares), never from what another drawing made of them, and the
// values from the coupon's fields.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pages/coupon_slots.hpp"
#include "pages/scan_line.hpp"
#include "pages/sheet_layout.hpp"
#include "paper/payment_code.hpp"

namespace kestrano {

// How far each byte's glyph inks a line, in points below the line's top;
// a glyph that inks nothing has top >= bottom.
struct CellInk {
  std::array<float, 256> top{};
  std::array<float, 256> bottom{};
};

// A payment code's smallest box, with its text beneath or without it.
struct MarkSize {
  double width = 0;
  double height = 0;
};

// The marks of one sheet, in points from its top left corner.
struct CodeMark {
  std::string text;
  PointBox box;
};
struct ScanMark {
  std::string text;
  double left = 0;
  double baseline = 0;
};
struct PageMarks {
  std::vector<CodeMark> codes;
  std::vector<ScanMark> scanLines;
  bool empty() const { return codes.empty() && scanLines.empty(); }
  void clear() {
    codes.clear();
    scanLines.clear();
  }
};

// A scan line keeps this clear of ink above and below, and to each side, and
// its baseline this far above its place's bottom edge at least (points).
inline constexpr double scanLineClearAbove = 14.4;
inline constexpr double scanLineClearSide = 18;
inline constexpr double scanLineLift = 19;

struct MarkRequest {
  PaymentCodeKind code = PaymentCodeKind::none;
  std::optional<ScanLineTemplate> scanLine;
  bool wanted() const { return code != PaymentCodeKind::none || scanLine.has_value(); }
};

// Places the marks of the coupons of a job's sheets. The free cells of a
// coupon's place are worked out once for each run's lines and each place on
// the sheet, and kept.
class MarkPlacer {
 public:
  MarkPlacer(MarkRequest request, PaperKind paper, const SheetPlan& plan, const CellInk& ink,
             double scanLineInkHeight);

  // The coupon's marks added to `marks` (its page is `pageSlot` of its
  // sheet), its code in the first of `codeSizes` that finds room (none: a
  // code the symbology cannot carry); why it cannot carry them (naming the
  // coupon), or nothing.
  std::optional<std::string> place(const CouponLayout& coupon, int pageSlot,
                                   std::span<const MarkSize> codeSizes, PageMarks& marks);

  PaperKind paper() const { return paper_; }
  const SheetPlan& plan() const { return plan_; }

 private:
  struct Region {
    std::string key;  // the run's lines the region was worked out for
    Page free;        // the place's cells, with the cells that marks may not use taken
    std::optional<ScanMark> scanLine;
    std::optional<std::string> refusal;
    // The boxes found for the codes' sizes: a run's codes take a few sizes.
    std::vector<std::pair<MarkSize, std::optional<PointBox>>> codeBoxes;
  };
  Region& regionFor(const CouponLayout& coupon, int pageSlot);
  void workOut(Region& region, const CouponLayout& coupon, const CellGrid& grid);
  std::optional<PointBox> codeBox(Region& region, const CouponLayout& coupon, const CellGrid& grid,
                                  const MarkSize& size) const;

  MarkRequest request_;
  PaperKind paper_;
  CouponSlots slots_;
  SheetPlan plan_;
  CellInk ink_;
  double scanInk_;
  std::vector<Region> regions_;  // a few: one for each place of a sheet
  std::string key_;              // a buffer for the key of the coupon in hand
};

}  // namespace kestrano
