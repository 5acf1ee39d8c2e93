#pragma once

// The order of coupons on three-coupon sheets for cutting the whole stack at
// once: the stack is cut in three, and the three stacks laid one on another
// (the top third's stack on top) give the coupons in order. Of N sheets,
// sheet i's third t holds coupon t * N + i (all from 0), coupon 0 on top of
// the first stack.

namespace kestrano {

struct StackPlace {
  long sheet = 0;  // from 0
  int third = 0;   // 0 the top third, 2 the bottom one
};

class CutStack {
 public:
  explicit CutStack(long coupons) : coupons_(coupons) {}

  long sheets() const { return (coupons_ + 2) / 3; }
  // The coupon on a sheet's third, or -1 for none (the last third's last sheets).
  long couponAt(long sheet, int third) const {
    const long coupon = third * sheets() + sheet;
    return coupon < coupons_ ? coupon : -1;
  }
  StackPlace placeOf(long coupon) const {
    return {coupon % sheets(), static_cast<int>(coupon / sheets())};
  }

 private:
  long coupons_;
};

}  // namespace kestrano
