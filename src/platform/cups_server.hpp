#pragma once

// A connection to a CUPS scheduler that gives up in bounded time, and what a
// scheduler's answer means to the program.

#include <string>

typedef struct _http_s http_t;  // libcups' connection; its header stays out of the program
typedef struct _ipp_s ipp_t;    // and one of its requests

namespace kestrano {

enum class CupsOutcome {
  done,
  timeOut,   // no scheduler answered: none running, no socket, no answer in time
  ioError,   // the scheduler said no: no such queue, no default queue, job refused
  diskFull,  // the job's temporary file could not be written or read back
};

struct CupsQueue {
  CupsOutcome outcome = CupsOutcome::done;
  std::string name;     // the queue found (the default destination's name for an empty one)
  std::string message;  // why none was found
};

struct CupsSettings {
  // A socket path or host[:port]; empty: CUPS_SERVER, then the system's scheduler.
  std::string server;
  int connectMs = 5000;
  // How long one answer may be waited for before the scheduler counts as gone.
  int answerSeconds = 30;
};

// A new IPP request of `operation` (an ipp_op_t) about the queue, from this user.
ipp_t* newQueueRequest(int operation, const std::string& queue);

class CupsServer {
 public:
  explicit CupsServer(const CupsSettings& settings);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Null when the scheduler could not be reached; failure() says why.
  http_t* http() const { return http_; }
  // The queue of that name, or the default destination for an empty name;
  // ioError when the scheduler has no such queue.
  CupsQueue findQueue(const std::string& name);

  // The outcome of libcups' last failed call on this connection.
  CupsOutcome failure() const;
  // libcups' words for it (cupsLastErrorString), for a log or a notice.
  std::string failureMessage() const;

 private:
  http_t* http_ = nullptr;
  bool timedOut_ = false;
  std::string connectError_;
};

}  // namespace kestrano
