#pragma once

#include <chrono>

#include "seams/speaker_clock.hpp"

namespace kestrano {

// The PC timer tick on the machine's steady clock.
class MachineClock : public Clock {
 public:
  MachineClock() : start_(std::chrono::steady_clock::now()) {}
  std::uint64_t ticks() override;
  void waitTickChange() override;
  std::chrono::microseconds elapsed() override;

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace kestrano
