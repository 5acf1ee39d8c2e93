/*
 * Counts ticks and elapsed time from the clock's construction, and waits for the next tick in
 * sleeps that a terminating signal ends by throwing.
 */
#include "posix/machine_clock.hpp"

#include <cmath>

#include "posix/signals.hpp"

namespace kestrano {
namespace {
double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
}  // namespace

std::uint64_t MachineClock::ticks() {
  return static_cast<std::uint64_t>(std::floor(secondsSince(start_) * ticksPerSecond));
}

void MachineClock::waitTickChange() {
  const std::uint64_t now = ticks();
  const double nextTickAt = static_cast<double>(now + 1) / ticksPerSecond;
  // Rounding can end this sleep just short of the tick, so the count is then checked again about
  // every millisecond.
  sleepSeconds(nextTickAt - secondsSince(start_));
  while (ticks() == now) sleepSeconds(0.001);
}

std::chrono::microseconds MachineClock::elapsed() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start_);
}

}  // namespace kestrano
