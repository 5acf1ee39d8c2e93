#pragma once

namespace kestrano {

// A terminating signal (SIGTERM, SIGHUP, SIGINT) arrived: the program unwinds, the
// terminal is restored, and the signal ends the process.
struct TerminatingSignal {
  int number;
};

// Handlers that only note the signal, so that waits end early with EINTR;
// SIGPIPE is ignored (a printer FIFO whose reader went away is a write error).
void installSignalHandlers();

// Throws TerminatingSignal if one arrived.
void checkSignals();

// Sleeps for `seconds`, ending early (by checkSignals) on a terminating signal.
void sleepSeconds(double seconds);

}  // namespace kestrano
