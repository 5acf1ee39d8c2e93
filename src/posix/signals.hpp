#pragma once

#include <csignal>
#include <string>
#include <string_view>

namespace kestrano {

// A terminating signal (SIGTERM, SIGHUP, SIGINT) arrived: the program unwinds,
// the terminal is restored, and the signal ends the process.
struct TerminatingSignal {
  int number;
  // What the operation it cut short may have left behind (a print job that
  // may have printed all the same), in words for the user; empty when nothing.
  std::string leftBehind = {};
};

// SIGTERM, SIGHUP and SIGINT are noted and wake the waits; the operation in
// hand (a save, a coupon) is finished first, and a second such signal ends
// the program at once. SIGQUIT and the crash signals end it at once too, as
// that signal. Ending at once takes the last steps first (last_steps.hpp: a
// regular printer file's job cut back, the line that says how far the work
// came) and gives the terminal back (see restoreTerminalOnCrash). SIGPIPE
// and SIGXFSZ are ignored, so that such writes fail with an error instead.
void installSignalHandlers();

// Throws TerminatingSignal if one arrived.
void checkSignals();

// The terminating signal that arrived, or 0: for a wait that gives up on it
// where nothing may be thrown (a C library's callback).
int pendingTerminatingSignal();

// A module loaded into the program carries a copy of this room of its own,
// whose flag no handler sets: it is given the program's flag to read, and
// checkSignals and pendingTerminatingSignal there read that one.
using SignalFlag = const volatile sig_atomic_t*;
SignalFlag terminatingSignalFlag();
void readSignalFlag(SignalFlag flag);

// Sleeps for `seconds`, ending early (by checkSignals) on a terminating signal.
void sleepSeconds(double seconds);

// Becomes readable when a signal arrives, so that a wait for input can poll
// it together with the input; drainSignalWake() empties it again.
int signalWakeFd();
void drainSignalWake();

// Also wakes the waits on a resize, after the SIGWINCH handler that curses
// installed (which is still called first).
void wakeOnResize();

// Remembers the terminal modes of standard input, before curses changes them.
void rememberTerminalModes();
// From now on SIGQUIT, the crash signals and a second terminating signal
// write `escapes` to standard output and put the remembered modes back
// before the program ends.
void restoreTerminalOnCrash(std::string_view escapes);
// The terminal has been given back in the ordinary way.
void leaveTerminalOnCrash();

}  // namespace kestrano
