#include "platform/signals.hpp"

#include <signal.h>
#include <time.h>

#include <cerrno>
#include <cmath>

namespace kestrano {
namespace {

volatile sig_atomic_t pendingSignal = 0;

void noteSignal(int number) { pendingSignal = number; }

}  // namespace

void installSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked read or sleep ends with EINTR
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);  // a terminal in raw mode never sends it; kill -INT does
  signal(SIGPIPE, SIG_IGN);
}

void checkSignals() {
  if (pendingSignal != 0) throw TerminatingSignal{pendingSignal};
}

void sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  timespec until{};
  clock_gettime(CLOCK_MONOTONIC, &until);
  const double whole = std::floor(seconds);
  until.tv_sec += static_cast<time_t>(whole);
  until.tv_nsec += static_cast<long>((seconds - whole) * 1e9);
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) checkSignals();
}

}  // namespace kestrano
