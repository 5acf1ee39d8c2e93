#pragma once

// A private CUPS scheduler and a raw-port listener for one test, run by
// tests/support/private_cups.sh. They stop when this object goes, and also
// when the test process dies: the harness stops everything once its input closes.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kestrano::test {

class PrivateCups {
 public:
  // Starts the scheduler and the listener, with a raw queue to the listener for
  // each name. The scheduler keeps at most `maxJobs` jobs that are not done.
  explicit PrivateCups(const std::vector<std::string>& queues, int maxJobs = 500);
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // False when the harness could not start everything; failure() then says why.
  bool ready() const { return ready_; }
  const std::string& failure() const { return failure_; }

  const std::string& socket() const { return socket_; }
  int listenerPort() const { return listenerPort_; }

  // A CUPS tool (lpadmin, lpstat, cupsreject, ...) run against this scheduler:
  // its output and error output.
  std::string tool(const std::string& name, const std::string& arguments) const;

  // Each whole connection the listener took, in the order they came.
  std::vector<std::string> received() const;
  // Waits until the listener has taken `count` connections; what it took.
  std::vector<std::string> waitForReceived(size_t count, std::chrono::seconds limit) const;

  // Stops the scheduler, by pid, leaving the listener and the folder.
  bool stopScheduler();
  // Stops the scheduler with SIGSTOP: it still takes connections, and answers none.
  bool pauseScheduler();
  // Ends the scheduler with SIGKILL, paused or not.
  bool killScheduler();
  // A proxy in front of the scheduler that fails part-way, by `mode`: passes
  // `count` bytes of each connection, then stalls ("stall") or cuts ("cut")
  // it; passes `count` bytes each 20 ms ("pace"); swallows ("lose") the
  // `count`-th answer of a connection, or answers it with an IPP internal
  // error ("fail"), once (see stalling_proxy.py). Its server name
  // (127.0.0.1:PORT), empty when it did not start.
  std::string proxy(const std::string& mode, size_t count);

 private:
  bool readLine(std::string& line, std::chrono::milliseconds limit);
  std::string command(const std::string& text);

  int pid_ = -1;
  int commands_ = -1;  // the harness's standard input
  int answers_ = -1;   // its standard output and error
  std::string pending_;
  bool ready_ = false;
  std::string failure_;
  std::string socket_;
  std::string listenerDir_;
  int listenerPort_ = 0;
};

// Waits until `done` is true or the time is up; whether it came true.
template <typename Predicate>
bool waitUntil(Predicate done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

}  // namespace kestrano::test
