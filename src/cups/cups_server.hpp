#pragma once

// A connection to a CUPS scheduler that gives up in bounded time, and what a
// scheduler's answer means to the program.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

// libcups' connection and one of its requests, by libcups' own (reserved) names:
// its header stays out of the program.
typedef struct _http_s http_t;  // NOLINT(bugprone-reserved-identifier)
typedef struct _ipp_s ipp_t;    // NOLINT(bugprone-reserved-identifier)

namespace kestrano {

enum class CupsOutcome {
  done,
  timeOut,  // no scheduler answered: none running, no socket, no answer in time, the connection cut
  ioError,  // the scheduler said no: no such queue, no default queue, job refused
  fileError,  // the job's temporary file could not be made, written or read back
              // (CupsJob::fileCode)
  stopped,    // the stop key was pressed while the scheduler was waited for
};

struct CupsQueue {
  CupsOutcome outcome = CupsOutcome::done;
  std::string name;     // the queue found (the default destination's name for an empty one)
  std::string message;  // why none was found
  bool acceptingJobs = true;
  std::string stateMessage =
      {};  // the queue's own words on its state (cupsreject -r REASON), if any
};

// How long one answer is waited for unless told otherwise (the programs take
// KESTRANO_CUPS_TIMEOUT).
inline constexpr double defaultAnswerSeconds = 30;

struct CupsSettings {
  // A socket path or host[:port]; empty: CUPS_SERVER, then the system's scheduler.
  std::string server;
  int connectMs = 5000;
  // How long the scheduler may keep silent (no answer, no byte taken) before it counts as gone.
  double answerSeconds = defaultAnswerSeconds;
  // Asked about fifty times a second, on the calling thread, while the
  // scheduler is waited for; true gives the wait up (CupsOutcome::stopped).
  std::function<bool()> keyPressed;
};

// Shared by a thread that talks to the scheduler and the one that watches the
// stop key. libcups has waits that no callback of its own reaches (a second
// for a "100 Continue" on each request), and a connection shut under such a
// wait is the one thing that ends it at once. A terminating signal stops a
// watched wait as the key does.
struct CupsWatch {
  std::atomic<bool> stop{false};
  std::atomic<int> fd{-1};  // the connection of the moment
};

// Runs `work`, whose connections are made with the watch, so that the key
// or a terminating signal stops it: on a thread of its own while this one
// asks the key, or, with no key, here and now. An exception of the work
// comes out here; the signal is left for the caller to act on.
void runWatched(const std::function<bool()>& keyPressed,
                const std::function<void(CupsWatch*)>& work);

// A new IPP request of `operation` (an ipp_op_t) about the queue, from this user.
ipp_t* newQueueRequest(int operation, const std::string& queue);

class CupsServer {
 public:
  // With a watch, every wait gives up once the watch says stop or a
  // terminating signal arrives.
  explicit CupsServer(const CupsSettings& settings, CupsWatch* watch = nullptr);
  ~CupsServer();
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Null when the scheduler could not be reached; failure() says why.
  http_t* http() const { return http_; }
  // The scheduler's name as the user would give it (a socket path or host:port).
  const std::string& name() const { return name_; }
  // The queue of that name, or the default destination for an empty name;
  // ioError when the scheduler has no such queue.
  CupsQueue findQueue(const std::string& name);

  // Sends the request (freed) and reads its answer; null when none came, or
  // when the answer's status is a failure (failure() then says which).
  ipp_t* ask(ipp_t* request, const std::string& resource);
  // The scheduler may keep silent for the whole answer time again from now:
  // called before each step of a long exchange.
  void startWaiting();
  // libcups' wait gave up: the key, or the time was up.
  bool gaveUp() const { return stopped() || timedOut_; }
  // The watch said stop, or a terminating signal came.
  bool stopped() const;
  // Records that the scheduler sent no answer where one was due.
  void noAnswer() { noAnswer_ = true; }

  // The outcome of libcups' last failed call on this connection.
  CupsOutcome failure() const;
  // libcups' words for it (cupsLastErrorString), with the scheduler's name.
  std::string failureMessage() const;

 private:
  static int tick(http_t* http, void* data);
  void showConnection();

  http_t* http_ = nullptr;
  std::string name_;
  double answerSeconds_;
  CupsWatch* watch_;
  std::chrono::steady_clock::time_point deadline_;
  bool timedOut_ = false;
  bool stopped_ = false;
  bool noAnswer_ = false;
  std::string connectError_;
};

}  // namespace kestrano
