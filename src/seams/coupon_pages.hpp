#pragma once

// What a destination that draws pages offers besides its port: it takes each
// coupon laid out (its lines, fields and places) instead of its bytes, and
// draws the coupon's cells and marks on its own place of a sheet.

#include <optional>
#include <string>

namespace kestrano {

struct CouponLayout;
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
};

}  // namespace kestrano
