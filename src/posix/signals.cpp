#include "posix/signals.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "posix/last_steps.hpp"

namespace kestrano {
namespace {

volatile sig_atomic_t pendingSignal = 0;
SignalFlag readFlag = &pendingSignal;  // another copy's, in a loaded module
int wakePipe[2] = {-1, -1};

constexpr int terminatingSignals[] = {SIGTERM, SIGHUP, SIGINT};
constexpr int crashSignals[] = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// What ends the program's screen at a crash: filled in before it is armed,
// since a handler may only write out what is ready.
char restoreEscapes[1024];
size_t restoreLength = 0;
termios savedModes{};
volatile sig_atomic_t haveModes = 0;
volatile sig_atomic_t restoreArmed = 0;

struct sigaction previousCrashActions[NSIG];
struct sigaction previousResizeAction;

// A stack overflow leaves no stack for its handler.
alignas(16) char alternateStack[64 * 1024];

void wake() {
  if (wakePipe[1] < 0) return;
  const char byte = 0;
  (void)!::write(wakePipe[1], &byte, 1);  // a full pipe already wakes
}

// Only async-signal-safe calls: write() and tcsetattr().
void restoreTerminalNow() {
  if (restoreArmed == 0) return;
  restoreArmed = 0;
  size_t done = 0;
  while (done < restoreLength) {
    const ssize_t n = ::write(STDOUT_FILENO, restoreEscapes + done, restoreLength - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;
    }
  }
  if (haveModes != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes);
}

[[noreturn]] void endAs(int number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
  _exit(128 + number);  // not reached: every signal handled here ends a process by default
}

// The last steps of an end at once: a job under way in a regular file cut
// back, the jobs held there made durable, the terminal given back, and the
// line that says how far the work came.
void endNowSteps() {
  const LastStepsOutcome outcome = settleWatchedFileNow();
  restoreTerminalNow();
  sayLastWordsNow(outcome);
}

void onTerminatingSignal(int number) {
  const int savedErrno = errno;
  if (pendingSignal != 0) {
    // Asked again while the operation in hand goes on: end now.
    endNowSteps();
    endAs(number);
  }
  pendingSignal = number;
  wake();
  errno = savedErrno;
}

void callPrevious(const struct sigaction& previous, int number, siginfo_t* info, void* context) {
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(number, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    previous.sa_handler(number);
  }
}

void onCrashSignal(int number, siginfo_t* info, void* context) {
  endNowSteps();
  // A fault the kernel found goes on to the handler that was there before
  // (the sanitizers' report in the test build); a signal that was sent, or
  // a fault with no such handler, ends the program as that signal.
  if (info != nullptr && info->si_code > 0)
    callPrevious(previousCrashActions[number], number, info, context);
  endAs(number);
}

void onResize(int number, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  callPrevious(previousResizeAction, number, info, context);
  wake();
  errno = savedErrno;
}

void useAlternateStack() {
  stack_t current{};
  if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE) == 0)
    return;  // one is there
  stack_t stack{};
  stack.ss_sp = alternateStack;
  stack.ss_size = sizeof alternateStack;
  sigaltstack(&stack, nullptr);
}

timespec operator-(timespec a, const timespec& b) {
  a.tv_sec -= b.tv_sec;
  a.tv_nsec -= b.tv_nsec;
  if (a.tv_nsec < 0) {
    a.tv_sec -= 1;
    a.tv_nsec += 1000000000L;
  }
  return a;
}

}  // namespace

void installSignalHandlers() {
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0)
    wakePipe[0] = wakePipe[1] = -1;

  struct sigaction terminating {};
  terminating.sa_handler = onTerminatingSignal;
  sigemptyset(&terminating.sa_mask);
  // Restarted: a save or a print that blocks is finished before the program
  // ends; poll and the sleeps are never restarted, so the waits end at once.
  terminating.sa_flags = SA_RESTART;
  for (const int number : terminatingSignals) sigaction(number, &terminating, nullptr);

  useAlternateStack();
  struct sigaction crash {};
  crash.sa_sigaction = onCrashSignal;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = static_cast<int>(SA_SIGINFO | SA_ONSTACK | SA_RESETHAND | SA_NODEFER);
  for (const int number : crashSignals) {
    struct sigaction previous {};
    sigaction(number, nullptr, &previous);
    if ((previous.sa_flags & SA_SIGINFO) == 0 || previous.sa_sigaction != onCrashSignal) {
      previousCrashActions[number] = previous;
    }
    sigaction(number, &crash, nullptr);
  }

  // The one place SIGPIPE is ignored, for both programs: a printer FIFO whose
  // reader went away, or a scheduler that did, is a failed write.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);  // a write past the file size limit fails with EFBIG
}

void checkSignals() {
  if (const int number = *readFlag; number != 0) throw TerminatingSignal{number};
}

int pendingTerminatingSignal() {
  return *readFlag;
}

SignalFlag terminatingSignalFlag() {
  return &pendingSignal;
}

void readSignalFlag(SignalFlag flag) {
  readFlag = flag;
}

void sleepSeconds(double seconds) {
  checkSignals();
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
  for (;;) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const timespec left = until - now;
    if (left.tv_sec < 0 || (left.tv_sec == 0 && left.tv_nsec == 0)) return;
    // The wake pipe ends the sleep even for a signal that came just before it.
    pollfd wakeup{wakePipe[0], POLLIN, 0};
    if (ppoll(&wakeup, 1, &left, nullptr) > 0) drainSignalWake();
    checkSignals();
  }
}

int signalWakeFd() {
  return wakePipe[0];
}

void drainSignalWake() {
  if (wakePipe[0] < 0) return;
  char bytes[64];
  while (::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
}

void wakeOnResize() {
  struct sigaction current {};
  sigaction(SIGWINCH, nullptr, &current);
  if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == onResize) return;
  previousResizeAction = current;
  struct sigaction action {};
  action.sa_sigaction = onResize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO | SA_RESTART;  // a resize never fails a save
  sigaction(SIGWINCH, &action, nullptr);
}

void rememberTerminalModes() {
  haveModes = tcgetattr(STDIN_FILENO, &savedModes) == 0 ? 1 : 0;
}

void restoreTerminalOnCrash(std::string_view escapes) {
  restoreArmed = 0;
  // Escapes too long to keep are all left out: a cut one would be worse.
  restoreLength = escapes.size() <= sizeof restoreEscapes ? escapes.size() : 0;
  std::copy_n(escapes.data(), restoreLength, restoreEscapes);
  restoreArmed = 1;
}

void leaveTerminalOnCrash() {
  restoreArmed = 0;
}

}  // namespace kestrano
