#pragma once

// A booklet's cover pages, on full sheets whatever the coupons' paper: the
// letterhead, the customer's name and address placed for the window of an
// envelope when the sheet is folded in three, and the payment schedule, row
// after row from page to page, ending with the total.

#include "pages/page_model.hpp"
#include "pages/sheet_layout.hpp"
#include "paper/cover_sheet.hpp"

namespace kestrano {

// Where a cover's parts lie on its sheet.
struct CoverPlan {
  double width = 0;  // the sheet, in points
  double height = 0;
  CellGrid body;          // 66 lines, as a standard page lies on the sheet
  CellGrid window;        // the address block
  int windowColumns = 0;  // the longest line the window shows
};

// On Letter the window of a #10 envelope (the block within 1.0 to 5.25 in
// from the left and 2.05 to 2.9 in from the top); on A4 the address field of
// a DL envelope (20 to 105 mm from the left, 45 to 90 mm from the top), the
// block in its lower part.
CoverPlan coverPlan(Media media);

// The lines the window holds at most: a name, two street lines and the city's.
inline constexpr int mostMailingLines = 4;

// Lays a cover out page by page, taking the schedule's rows as it goes, so
// that a schedule of any length takes one page's memory.
class CoverPages {
 public:
  CoverPages(const CoverSheet& cover, PaymentSchedule& schedule);

  int count() const { return count_; }
  // The next page's body, and the window's lines (only the first page has
  // them); false after the last page.
  bool next(Page& body, Page& window);

  static constexpr int firstPageRows = 31;
  static constexpr int laterPageRows = 53;

 private:
  void putRow(Page& body, int line, const ScheduleRow& row) const;

  const CoverSheet& cover_;
  PaymentSchedule& schedule_;
  int count_ = 1;
  int done_ = 0;
  ScheduleRow row_;
};

}  // namespace kestrano
