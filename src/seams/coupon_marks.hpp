#pragma once

// What a destination that draws pages may offer besides its port: to be told
// where each coupon lies among the bytes, so that it draws the coupon's
// payment code in cells the coupon leaves free.

#include <string>

namespace kestrano {

class CouponMarks {
 public:
  virtual ~CouponMarks() = default;
  // The bytes that follow are a coupon whose payment code holds this text.
  virtual void couponStarts(const std::string& codeText) = 0;
  // The coupon's own lines are done; what follows separates it from the next.
  virtual void couponEnds() = 0;
  // Coupons whose payment code found no room on the page, since the port was made.
  virtual int codesLeftOut() const = 0;
};

}  // namespace kestrano
