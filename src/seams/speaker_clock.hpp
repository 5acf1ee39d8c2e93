#pragma once

// The seams to a speaker and a clock. The real ones are the machine's;
// tests have their own.

#include <chrono>
#include <cstdint>

namespace kestrano {

// The PC timer's rate: 1,193,182 Hz divided by 65536, about 18.2065 ticks a second.
constexpr double timerHz = 1193182.0;
constexpr double ticksPerSecond = timerHz / 65536.0;

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Sounds a tone and returns when it has sounded.
  virtual void tone(int frequency, int ticks) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // The tick count since some fixed moment.
  virtual std::uint64_t ticks() = 0;
  // Waits until the tick count changes.
  virtual void waitTickChange() = 0;
  // The time since some fixed moment, to the microsecond: a tick is too
  // long to time a few milliseconds by.
  virtual std::chrono::microseconds elapsed() = 0;
};

}  // namespace kestrano
