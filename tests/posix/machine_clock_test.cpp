#include "posix/machine_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "posix/signals.hpp"

namespace kestrano {
namespace {

using namespace std::chrono_literals;

// The fine time and the PC's ticks are one clock: a wait for a tick change
// ends on the tick the fine time says, and a sleep is timed to the millisecond.
TEST(MachineClock, TheTimeKeepsStepWithTheTicksAndWithASleep) {
  MachineClock clock;
  const auto before = clock.elapsed();
  sleepSeconds(0.03);
  const auto slept = clock.elapsed() - before;
  EXPECT_GE(slept, 30ms);
  EXPECT_LT(slept, 1s);  // a loaded machine, but no stand-still

  clock.waitTickChange();
  const std::uint64_t tick = clock.ticks();
  const double secondsAt = static_cast<double>(clock.elapsed().count()) / 1e6;
  const auto tickOfTime = static_cast<std::uint64_t>(std::floor(secondsAt * ticksPerSecond));
  EXPECT_GE(tickOfTime, tick);
  EXPECT_LE(tickOfTime, tick + 1);
  EXPECT_GE(tick, 1u);  // 30 ms and a tick change: at least one whole tick of 55 ms
}

}  // namespace
}  // namespace kestrano
