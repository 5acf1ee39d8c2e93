#pragma once

// A CUPS queue looked at over the scheduler's socket without libcups, whose
// libraries (GnuTLS, Kerberos, Avahi, D-Bus) take longer to load than the
// screens take to start: one IPP request, for a note at start-up on a queue
// that cannot take jobs. Whatever it cannot tell for sure (a scheduler that
// wants encryption, a refusal it does not know) is no note; the job's own
// look at the queue, through libcups, has the last word.

#include <memory>
#include <optional>
#include <string>

namespace kestrano {

// Where the scheduler is, as libcups would find it: CUPS_SERVER, then
// ServerName in the user's and the system's client.conf, then the system's
// socket when it is there, else localhost; IPP_PORT or 631 for a host
// without a port.
struct SchedulerPlace {
  std::string host;  // a socket path, or a host name or address
  int port = 631;
  bool encrypted = false;  // CUPS_ENCRYPTION or client.conf ask for TLS
  bool isSocket() const { return !host.empty() && host.front() == '/'; }
  std::string name() const;  // as the user would give it: the path, or host:port
};

SchedulerPlace schedulerPlace();

// A look at a queue, begun at once on a thread of its own (so that it goes
// on while the screen starts) and bounded in time: even a host name's
// look-up, which has no time limit, keeps problem() waiting no longer than
// the look's `seconds` from its start.
class QueueLook {
 public:
  // The queue; the default destination for an empty name.
  QueueLook(const std::string& queue, const SchedulerPlace& place, double seconds);
  // Why the queue cannot take a job, in a few words; nothing when it can, or
  // when that cannot be told. A scheduler that has not answered in time is
  // said to be silent.
  std::optional<std::string> problem();

 private:
  struct Shared;
  std::shared_ptr<Shared> shared_;
  std::string placeName_;
  double seconds_;
};

// The same, waited for here.
std::optional<std::string> cupsQueueProblem(const std::string& queue, const SchedulerPlace& place,
                                            double seconds);

}  // namespace kestrano
