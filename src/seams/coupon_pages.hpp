#pragma once

// What a destination that draws pages offers besides its port: it takes each
// coupon laid out (its lines, fields and places) instead of its bytes, and
// draws the coupon's cells and marks on its own place of a sheet.

#include <optional>
#include <string>

namespace kestrano {

struct CouponLayout;
struct CoverSheet;
class PaymentSchedule;
struct PortResult;

class CouponPages {
 public:
  virtual ~CouponPages() = default;
  // The coupon goes on the job's pages; a refusal as a port's send gives it.
  virtual PortResult addCoupon(const CouponLayout& coupon) = 0;
  // Why the coupon cannot carry the marks the destination draws (naming the
  // coupon and what does not fit), or nothing: asked of every coupon before
  // a run prints, so that a run that would fail prints nothing.
  virtual std::optional<std::string> marksRefusal(const CouponLayout& coupon) = 0;
  // True when each booklet's job begins with a cover page: its cover is
  // then handed over before its first coupon, on sheets of its own.
  virtual bool drawsCover() const { return false; }
  virtual PortResult addCover(const CoverSheet& cover, PaymentSchedule& schedule);
  // The next coupon begins a new sheet, whatever room is left on this one.
  virtual PortResult breakSheet();
};

}  // namespace kestrano
