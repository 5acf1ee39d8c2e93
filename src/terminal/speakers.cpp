/*
 * Picks a speaker by probing standard input, then plays each tone by starting it and sleeping for
 * its length.
 */
#include "terminal/speakers.hpp"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>

#include "posix/signals.hpp"

namespace kestrano {
namespace {

double toneSeconds(int ticks) {
  return ticks / ticksPerSecond;
}

class ConsoleSpeaker : public Speaker {
 public:
  void tone(int frequency, int ticks) override {
    const long milliseconds = std::lround(toneSeconds(ticks) * 1000.0);
    // Period 0 is silence; the test also keeps a zero frequency out of the division.
    const long period = frequency > 0 ? static_cast<long>(timerHz) / frequency : 0;
    // The request packs milliseconds above bit 16 and the timer period below it, and returns at
    // once, hence the sleep.
    ioctl(STDIN_FILENO, KDMKTONE, (milliseconds << 16) | period);
    sleepSeconds(toneSeconds(ticks));
  }
};

class BellSpeaker : public Speaker {
 public:
  explicit BellSpeaker(std::function<void()> ring) : ring_(std::move(ring)) {}
  void tone(int, int ticks) override {
    ring_();
    sleepSeconds(toneSeconds(ticks));
  }

 private:
  std::function<void()> ring_;
};

bool onVirtualConsole() {
  char type = 0;
  // A virtual console answers this request; a terminal emulator's pseudo-terminal fails it.
  return ioctl(STDIN_FILENO, KDGKBTYPE, &type) == 0;
}

}  // namespace

std::unique_ptr<Speaker> makeSpeaker(std::function<void()> ringBell) {
  if (onVirtualConsole()) return std::make_unique<ConsoleSpeaker>();
  return std::make_unique<BellSpeaker>(std::move(ringBell));
}

}  // namespace kestrano
