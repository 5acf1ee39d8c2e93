#pragma once

// The seams to the machine: what the program needs of a terminal, a speaker
// and a clock. The real ones live beside this header; tests have their own.

#include <cstdint>
#include <optional>

#include "console/keys.hpp"
#include "console/screen.hpp"

namespace kestrano {

struct CursorShape {
  bool visible = false;
  int row = 1;
  int column = 1;
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show this frame (only what changed needs to be sent).
  virtual void show(const Screen& frame, CursorShape cursor) = 0;
  // Waits for one key press.
  virtual Key waitKey() = 0;
  // A key press that is waiting, without waiting for one.
  virtual std::optional<Key> pollKey() = 0;
};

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
};

}  // namespace kestrano
