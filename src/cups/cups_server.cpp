#include "cups/cups_server.hpp"

#include <cups/cups.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <future>

#include "posix/signals.hpp"

namespace kestrano {

namespace {

using Clock = std::chrono::steady_clock;

// How often a wait looks at the stop key and the clock.
constexpr double tickSeconds = 0.1;

// A scheduler that wants a password gets none: libcups would otherwise ask
// for one on the terminal, under the program's screen.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) {
  return nullptr;
}

std::string secondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

}  // namespace

ipp_t* newQueueRequest(int operation, const std::string& queue) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

void runWatched(const std::function<bool()>& keyPressed,
                const std::function<void(CupsWatch*)>& work) {
  CupsWatch watch;
  if (!keyPressed) {
    work(&watch);
    return;
  }
  auto done = std::async(std::launch::async, [&] { work(&watch); });
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (watch.stop || (pendingTerminatingSignal() == 0 && !keyPressed())) continue;
    watch.stop = true;
    if (const int fd = watch.fd; fd >= 0) shutdown(fd, SHUT_RDWR);
  }
  done.get();
}

CupsServer::CupsServer(const CupsSettings& settings, CupsWatch* watch)
    : answerSeconds_(settings.answerSeconds), watch_(watch) {
  cupsSetPasswordCB2(noPassword, nullptr);
  // An empty name makes libcups look at CUPS_SERVER and client.conf again.
  cupsSetServer(settings.server.empty() ? nullptr : settings.server.c_str());
  const char* host = cupsServer();
  name_ = host;
  if (host[0] != '/' && std::strchr(host, ':') == nullptr) name_ += ":" + std::to_string(ippPort());
  // Connecting in short tries, so that the stop key is looked at while a
  // far host does not answer; a refusal ends the tries at once.
  const auto end = Clock::now() + std::chrono::milliseconds(settings.connectMs);
  int error = 0;
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    const int slice = static_cast<int>(std::max<long long>(1, std::min<long long>(left, 100)));
    const auto tried = Clock::now();
    errno = 0;
    http_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, slice, nullptr);
    error = errno;
    if (http_ != nullptr) break;
    const bool quick = Clock::now() - tried < std::chrono::milliseconds(slice / 2);
    if (quick || Clock::now() >= end) break;
    if (stopped()) break;
  }
  if (http_ == nullptr) {
    connectError_ = "cannot reach the print scheduler at " + name_;
    // libcups leaves errno as its last try left it: a socket file that is not
    // there is told plainly, a descriptor's error not at all.
    if (host[0] == '/' && access(host, F_OK) != 0) {
      connectError_ += ": there is no such socket";
    } else if (error != 0 && error != EBADF && !stopped()) {
      connectError_ += std::string(": ") + std::strerror(error);
    }
    return;
  }
  httpSetTimeout(http_, tickSeconds, tick, this);
  showConnection();
  startWaiting();
}

// The watch shuts the connection of the moment: libcups may make a new one.
void CupsServer::showConnection() {
  if (watch_ != nullptr && http_ != nullptr) watch_->fd = httpGetFd(http_);
}

CupsServer::~CupsServer() {
  if (watch_ != nullptr) watch_->fd = -1;
  if (http_ != nullptr) httpClose(http_);
}

bool CupsServer::stopped() const {
  return stopped_ || (watch_ != nullptr && (watch_->stop || pendingTerminatingSignal() != 0));
}

// Called by libcups after each tick of silence: give up on the key, or when
// the scheduler has been silent for the whole answer time.
int CupsServer::tick(http_t*, void* data) {
  auto* server = static_cast<CupsServer*>(data);
  server->showConnection();
  if (server->stopped()) {
    server->stopped_ = true;
    return 0;
  }
  if (Clock::now() >= server->deadline_) {
    server->timedOut_ = true;
    return 0;
  }
  return 1;
}

void CupsServer::startWaiting() {
  showConnection();
  // Past a few decades the wait is as good as endless, and the clock's sum stays in range.
  const double seconds = std::min(answerSeconds_, 1e9);
  deadline_ = Clock::now() + std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
}

ipp_t* CupsServer::ask(ipp_t* request, const std::string& resource) {
  if (http_ == nullptr) {
    ippDelete(request);
    return nullptr;
  }
  startWaiting();
  ipp_t* response = cupsDoRequest(http_, request, resource.c_str());
  // libcups gives no answer, and no error of its own, when the connection
  // broke or went quiet; the last call's status would still be there.
  if (response == nullptr) {
    noAnswer_ = true;
    return nullptr;
  }
  if (ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    ippDelete(response);
    return nullptr;
  }
  return response;
}

CupsQueue CupsServer::findQueue(const std::string& name) {
  if (http_ == nullptr) return {failure(), "", failureMessage()};
  // Every request goes over this connection: libcups' own look-ups fall back
  // to a connection of their own that waits without a limit.
  std::string wanted = name;
  if (wanted.empty()) {
    startWaiting();
    const char* chosen =
        cupsGetDefault2(http_);  // LPDEST, PRINTER, lpoptions, then the scheduler's
    if (chosen == nullptr) {
      if (gaveUp() || httpError(http_) != 0) return {failure(), "", failureMessage()};
      return {CupsOutcome::ioError, "", "no default print queue (print scheduler " + name_ + ")"};
    }
    wanted = chosen;
  }
  ipp_t* request = newQueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, wanted);
  static const char* const attributes[] = {"printer-name", "printer-is-accepting-jobs",
                                           "printer-state-message"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                attributes);
  ipp_t* response = ask(request, "/");
  ipp_attribute_t* found =
      response != nullptr ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME) : nullptr;
  CupsQueue queue;
  if (found != nullptr) {
    queue.name = ippGetString(found, 0, nullptr);
    if (ipp_attribute_t* a =
            ippFindAttribute(response, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
      queue.acceptingJobs = ippGetBoolean(a, 0) != 0;
    if (ipp_attribute_t* a = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT)) {
      const char* text = ippGetString(a, 0, nullptr);
      if (text != nullptr) queue.stateMessage = text;
    }
  } else if (failure() != CupsOutcome::ioError) {
    queue = {failure(), "", failureMessage()};
  } else {
    queue = {
        CupsOutcome::ioError, "",
        "no print queue " + wanted + ": " + failureMessage() + " (print scheduler " + name_ + ")"};
  }
  ippDelete(response);
  return queue;
}

CupsOutcome CupsServer::failure() const {
  if (stopped()) return CupsOutcome::stopped;
  // A connection that broke or went quiet is a scheduler that is not there,
  // whatever status libcups made up for it.
  if (http_ == nullptr || timedOut_ || noAnswer_ || httpError(http_) != 0)
    return CupsOutcome::timeOut;
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TIMEOUT: return CupsOutcome::timeOut;
    default: return CupsOutcome::ioError;
  }
}

std::string CupsServer::failureMessage() const {
  if (stopped()) {
    return std::string(pendingTerminatingSignal() != 0 ? "ended by a signal"
                                                       : "stopped with a key") +
           " while the print scheduler at " + name_ + " was waited for";
  }
  if (http_ == nullptr) return connectError_;
  if (timedOut_) {
    return "no answer in " + secondsText(answerSeconds_) + " s from the print scheduler at " +
           name_ + " (KESTRANO_CUPS_TIMEOUT sets how long)";
  }
  if (noAnswer_ || httpError(http_) != 0) {
    std::string words =
        "the connection to the print scheduler at " + name_ + " closed without an answer";
    if (const int error = httpError(http_); error != 0)
      words += std::string(": ") + std::strerror(error);
    return words;
  }
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

}  // namespace kestrano
