/*
 * Polls the keyboard for a stop; startRun() comes first, so an earlier run's count cannot delay
 * the look.
 */
#include "console/stop_key.hpp"

namespace kestrano {

bool StopKey::pressed() {
  return !console_.pollKey().empty();
}

bool StopKey::pressedBeforeCoupon(bool printsAsItGoes) {
  if (!printsAsItGoes) {
    // Seven calls after a clock reading return here; the eighth goes on.
    if (lastLook_ && ++couponsSinceReading_ < couponsAReading) return false;
    couponsSinceReading_ = 0;
    const std::chrono::microseconds now = clock_.elapsed();
    if (lastLook_ && now - *lastLook_ < lookEvery) return false;
    lastLook_ = now;
  }
  return pressed();
}

void StopKey::startRun() {
  couponsSinceReading_ = 0;
  lastLook_.reset();
}

}  // namespace kestrano
