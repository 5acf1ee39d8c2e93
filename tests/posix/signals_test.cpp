#include "posix/signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/fakes.hpp"

// The handlers are the process's own and a noted signal stays noted, so each
// case runs in a child process of its own, on a pseudo-terminal of its own.

namespace kestrano {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* restoreMark = "[terminal given back]";

struct Pty {
  Pty() {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    fcntl(master, F_SETFL, O_NONBLOCK);
    slave = ::open(ptsname(master), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
  std::string output() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(master, buffer, sizeof buffer)) > 0)
      text.append(buffer, static_cast<size_t>(n));
    return text;
  }
  bool canonicalWithEcho() const {
    termios modes{};
    return tcgetattr(slave, &modes) == 0 && (modes.c_lflag & ICANON) != 0 &&
           (modes.c_lflag & ECHO) != 0;
  }
  int master = -1;
  int slave = -1;
};

// Both ends of the talk between a test and its child: the child says it is
// ready, and may wait for the test's word to go on.
struct Link {
  int toTest[2] = {-1, -1};
  int toChild[2] = {-1, -1};
  void sayReady() const { (void)!::write(toTest[1], "r", 1); }
  void awaitGo() const {
    char byte;
    while (::read(toChild[0], &byte, 1) < 0 && errno == EINTR) {
    }
  }
};

// A child process running `body` with the pty as its standard input and
// output; killed and reaped when the test is done with it, however it ends.
class Child {
 public:
  Child(const Pty& pty, const std::function<void(const Link&)>& body) {
    if (pipe(link_.toTest) != 0 || pipe(link_.toChild) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      const rlimit noCore{0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      dup2(pty.slave, STDIN_FILENO);
      dup2(pty.slave, STDOUT_FILENO);
      const int quiet =
          ::open("/dev/null", O_WRONLY);  // the sanitizers' reports of the crashes made here
      dup2(quiet, STDERR_FILENO);
      body(link_);
      _exit(0);
    }
  }
  ~Child() {
    if (pid_ > 0 && status_ < 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    for (const int fd : {link_.toTest[0], link_.toTest[1], link_.toChild[0], link_.toChild[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  pid_t pid() const { return pid_; }

  // Waits for the child to say it is ready.
  bool ready() const {
    pollfd p{link_.toTest[0], POLLIN, 0};
    char byte;
    return poll(&p, 1, 10000) == 1 && ::read(link_.toTest[0], &byte, 1) == 1;
  }
  void go() const { (void)!::write(link_.toChild[1], "g", 1); }

  // The wait status, or -1 if the child is still running after `limit`.
  int wait(std::chrono::milliseconds limit = 10s) {
    const auto until = Clock::now() + limit;
    while (status_ < 0 && Clock::now() < until) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        status_ = status;
      } else {
        std::this_thread::sleep_for(5ms);
      }
    }
    return status_;
  }
  // The child sleeps, not running: blocked in a system call.
  bool blocked() const {
    for (int i = 0; i < 2000; ++i) {
      std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
      std::string line;
      std::getline(stat, line);
      const size_t close = line.rfind(')');
      if (close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'S')
        return true;
      std::this_thread::sleep_for(5ms);
    }
    return false;
  }

 private:
  Link link_;
  pid_t pid_ = -1;
  int status_ = -1;
};

void makeRaw() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

// Handlers in place and the terminal in the program's raw mode.
void takeTerminal() {
  installSignalHandlers();
  rememberTerminalModes();
  makeRaw();
  restoreTerminalOnCrash(restoreMark);
}

TEST(CrashSignals, GiveTheTerminalBackAndEndTheProgramAsThemselves) {
  for (const int number : {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    SCOPED_TRACE(strsignal(number));
    Pty pty;
    Child child(pty, [](const Link& link) {
      takeTerminal();
      link.sayReady();
      for (;;) pause();
    });
    ASSERT_TRUE(child.ready());
    ASSERT_FALSE(pty.canonicalWithEcho());
    kill(child.pid(), number);
    const int status = child.wait();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), number);
    EXPECT_NE(pty.output().find(restoreMark), std::string::npos);
    EXPECT_TRUE(pty.canonicalWithEcho());
  }
}

// GCC says AddressSanitizer is on with a macro, clang with a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define KESTRANO_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTRANO_TEST_ASAN 1
#endif
#endif
#ifndef KESTRANO_TEST_ASAN
#define KESTRANO_TEST_ASAN 0
#endif

[[gnu::noinline]] int deeper(int depth) {
  volatile char frame[4096];
  frame[static_cast<size_t>(depth) % sizeof frame] = static_cast<char>(depth);
  if (depth < 0) return 0;
  return deeper(depth + 1) + frame[0];
}

TEST(CrashSignals, AStackOverflowStillGivesTheTerminalBack) {
  Pty pty;
  Child child(pty, [](const Link& link) {
    const rlimit smallStack{1 << 20, 1 << 20};
    setrlimit(RLIMIT_STACK, &smallStack);
    takeTerminal();
    link.sayReady();
    deeper(0);
  });
  ASSERT_TRUE(child.ready());
  const int status = child.wait();
  ASSERT_NE(status, -1);
#if KESTRANO_TEST_ASAN
  // The sanitizer's own handler reports the overflow and exits.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << status;
#else
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
#endif
  EXPECT_NE(pty.output().find(restoreMark), std::string::npos);
  EXPECT_TRUE(pty.canonicalWithEcho());
}

// Also a signal that came just before the wait began: the wait must not
// block then.
TEST(TerminatingSignals, EndAWaitAtOnce) {
  const std::function<void()> waits[] = {
      [] { sleepSeconds(30); },
      [] {  // the wait for a key polls the wake descriptor with the input
        pollfd p{signalWakeFd(), POLLIN, 0};
        poll(&p, 1, 30000);
        checkSignals();
      },
  };
  for (const int number : {SIGTERM, SIGHUP, SIGINT}) {
    for (const auto& waitFor : waits) {
      for (const bool beforeTheWait : {false, true}) {
        SCOPED_TRACE(std::string(strsignal(number)) +
                     (beforeTheWait ? ", before the wait" : ", in the wait"));
        Pty pty;
        Child child(pty, [&](const Link& link) {
          installSignalHandlers();
          link.sayReady();
          if (beforeTheWait) link.awaitGo();
          try {
            waitFor();
          } catch (const TerminatingSignal& s) {
            _exit(s.number == number ? 0 : 2);
          }
          _exit(1);
        });
        ASSERT_TRUE(child.ready());
        ASSERT_TRUE(child.blocked());
        kill(child.pid(), number);
        if (beforeTheWait) child.go();
        const int status = child.wait(1s);
        ASSERT_NE(status, -1) << "still waiting a second after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
      }
    }
  }
}

// A FIFO's writer waits for a reader; the signal lets it finish the job.
TEST(TerminatingSignals, ABlockedOpenAndWriteAreFinishedFirst) {
  test::TempDir dir;
  const std::string fifo = dir.file("spool");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string text(200000, 'k');  // more than the pipe holds
  Pty pty;
  Child child(pty, [&](const Link& link) {
    installSignalHandlers();
    link.sayReady();
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) _exit(3);
    for (size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno != EINTR) _exit(4);
      if (n > 0) done += static_cast<size_t>(n);
    }
    ::close(fd);
    try {
      checkSignals();
    } catch (const TerminatingSignal&) {
      _exit(0);
    }
    _exit(5);
  });
  ASSERT_TRUE(child.ready());
  ASSERT_TRUE(child.blocked());
  kill(child.pid(), SIGTERM);
  std::this_thread::sleep_for(100ms);
  // Not blocking, so that a writer that gave up ends the reading, not the test.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fcntl(reader, F_SETFL, 0);
  std::string got;
  char buffer[8192];
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    got.append(buffer, static_cast<size_t>(n));
  ::close(reader);
  const int status = child.wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(got.size(), text.size());
}

TEST(TerminatingSignals, ASecondOneEndsTheProgramAtOnce) {
  test::TempDir dir;
  const std::string fifo = dir.file("spool");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Pty pty;
  Child child(pty, [&](const Link& link) {
    takeTerminal();
    link.sayReady();
    ::open(fifo.c_str(), O_WRONLY);  // no reader comes
    _exit(1);
  });
  ASSERT_TRUE(child.ready());
  ASSERT_TRUE(child.blocked());
  kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait(200ms), -1) << "the first signal waits for the open";
  kill(child.pid(), SIGTERM);
  const int status = child.wait(1s);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_NE(pty.output().find(restoreMark), std::string::npos);
  EXPECT_TRUE(pty.canonicalWithEcho());
}

}  // namespace
}  // namespace kestrano
