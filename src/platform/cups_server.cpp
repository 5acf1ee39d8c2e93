#include "platform/cups_server.hpp"

#include <cups/cups.h>

#include <cerrno>
#include <cstring>

namespace kestrano {

namespace {

// Called by libcups when an answer is overdue: give up rather than wait on.
int giveUp(http_t*, void* timedOut) {
  *static_cast<bool*>(timedOut) = true;
  return 0;
}

// A scheduler that wants a password gets none: libcups would otherwise ask
// for one on the terminal, under the program's screen.
const char* noPassword(const char*, http_t*, const char*, const char*, void*) { return nullptr; }

}  // namespace

ipp_t* newQueueRequest(int operation, const std::string& queue) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   queue.c_str());
  ipp_t* request = ippNewRequest(static_cast<ipp_op_t>(operation));
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  return request;
}

CupsServer::CupsServer(const CupsSettings& settings) {
  cupsSetPasswordCB2(noPassword, nullptr);
  // An empty name makes libcups look at CUPS_SERVER and client.conf again.
  cupsSetServer(settings.server.empty() ? nullptr : settings.server.c_str());
  const char* host = cupsServer();
  errno = 0;
  http_ = httpConnect2(host, ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, settings.connectMs, nullptr);
  if (http_ == nullptr) {
    const int error = errno;
    connectError_ = std::string("cannot reach the print scheduler at ") + host;
    if (error != 0) connectError_ += std::string(": ") + std::strerror(error);
    return;
  }
  httpSetTimeout(http_, settings.answerSeconds, giveUp, &timedOut_);
}

CupsServer::~CupsServer() {
  if (http_ != nullptr) httpClose(http_);
}

CupsQueue CupsServer::findQueue(const std::string& name) {
  if (http_ == nullptr) return {failure(), "", failureMessage()};
  // Every request goes over this connection: libcups' own look-ups fall back
  // to a connection of their own that waits without a limit.
  std::string wanted = name;
  if (wanted.empty()) {
    const char* chosen = cupsGetDefault2(http_);  // LPDEST, PRINTER, lpoptions, then the scheduler's
    if (chosen == nullptr) {
      if (failure() == CupsOutcome::timeOut) return {CupsOutcome::timeOut, "", failureMessage()};
      return {CupsOutcome::ioError, "", "there is no default print queue"};
    }
    wanted = chosen;
  }
  ipp_t* request = newQueueRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, wanted);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-name");
  ipp_t* response = cupsDoRequest(http_, request, "/");
  ipp_attribute_t* found = response != nullptr && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE
                               ? ippFindAttribute(response, "printer-name", IPP_TAG_NAME)
                               : nullptr;
  CupsQueue queue;
  if (found != nullptr) {
    queue.name = ippGetString(found, 0, nullptr);
  } else if (failure() == CupsOutcome::timeOut) {
    queue = {CupsOutcome::timeOut, "", failureMessage()};
  } else {
    queue = {CupsOutcome::ioError, "", "there is no print queue named " + wanted};
  }
  ippDelete(response);
  return queue;
}

CupsOutcome CupsServer::failure() const {
  // A connection that broke or went quiet is a scheduler that is not there,
  // whatever status libcups made up for it.
  if (http_ == nullptr || timedOut_ || httpError(http_) != 0) return CupsOutcome::timeOut;
  switch (cupsLastError()) {
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TIMEOUT:
      return CupsOutcome::timeOut;
    default:
      return CupsOutcome::ioError;
  }
}

std::string CupsServer::failureMessage() const {
  if (http_ == nullptr) return connectError_;
  if (timedOut_) return "the print scheduler stopped answering";
  const char* text = cupsLastErrorString();
  return text != nullptr && *text != '\0' ? text : ippErrorString(cupsLastError());
}

}  // namespace kestrano
