#pragma once

// Where each coupon lies on the pages of a drawn job: every coupon on its own
// place, a third of a standard page or a whole form, whatever the coupons
// before it pushed. A coupon with more lines than its place holds (a field
// that pushed part of its payment line onto a line of its own) gives up
// blank lines of its own for them, so that its mail block, copy line and
// marks stay where every other coupon has them. The printer's bytes are
// not touched by this: they keep every line.

#include "pages/page_model.hpp"
#include "paper/coupon_layout.hpp"
#include "rules/paper_kind.hpp"

namespace kestrano {

struct CouponSlots {
  int pageLines = 0;     // the lines of a page (66) or a form (21)
  int slotsPerPage = 1;  // three coupons to a standard page, one to a form
  int slotLines = 0;     // the lines of one coupon's place, its separator's included
  int couponLine = 1;    // the place's line of the coupon's first line
  int couponLines = 0;   // the lines a coupon has there

  int slotTop(int slot) const { return slot * slotLines; }
};

CouponSlots couponSlots(PaperKind paper);

// The coupon's place on its page: 0 to 2 on standard paper, always 0 on forms.
int slotOf(const CouponLayout& coupon);

// The coupon's lines in its place: `rows[i]` is the coupon line drawn on
// line i of the place's coupon lines (from couponLine on), -1 for none.
void fitCoupon(const CouponLayout& coupon, const CouponSlots& slots, std::vector<int>& rows);

// The payment line's first line in the place, once fitted (relative to couponLine).
int fittedPaymentLine(const CouponLayout& coupon);

// Writes the coupon's fitted lines, and the separator after it, into the
// page's lines at its place. The page's lines must be blank there.
void placeCoupon(const CouponLayout& coupon, const CouponSlots& slots, Page& page);

}  // namespace kestrano
