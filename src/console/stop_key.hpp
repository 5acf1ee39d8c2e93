#pragma once

// The stop key of a print job: any key pressed while the printer works. The
// port asks for it while it waits for its destination, the run before each
// coupon; either way a key pressed is taken from the keyboard.

#include <chrono>
#include <optional>

#include "console/console.hpp"
#include "seams/speaker_clock.hpp"

namespace kestrano {

class StopKey {
 public:
  StopKey(Console& console, Clock& clock) : console_(console), clock_(clock) {}

  // Looks at the keyboard now (a port's wait looks a few times a second).
  bool pressed();

  // Asked before each coupon of a run. A device or a FIFO prints as it goes,
  // and the keyboard is looked at before every coupon. A file or a spool
  // takes whole blocks, and there a look at the terminal, and even at the
  // clock, costs more than a coupon: the clock is read every 8th coupon,
  // and the keyboard looked at once 2 ms have passed since the last look.
  bool pressedBeforeCoupon(bool printsAsItGoes);

  // A run begins: its first look is at once.
  void startRun();

 private:
  static constexpr std::chrono::microseconds lookEvery{2000};
  static constexpr int couponsAReading = 8;

  Console& console_;
  Clock& clock_;
  int couponsSinceReading_ = 0;
  std::optional<std::chrono::microseconds> lastLook_;  // none before a run's first look
};

}  // namespace kestrano
