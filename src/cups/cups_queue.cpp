/*
 * Looks up a print queue or a job over a CupsServer connection that lives only for the one call.
 * Failures come back in the result's outcome and message. The queue look-up runs under a watch, so
 * a key or a terminating signal can end it; the job look-up has no watch and is bounded only by
 * the settings' time limits.
 */
#include "cups/cups_queue.hpp"

#include <cups/cups.h>

#include <string_view>

#include "posix/signals.hpp"

namespace kestrano {

CupsQueue findCupsQueue(const std::string& name, const CupsSettings& settings) {
  CupsQueue queue;
  // With a keyPressed function the work runs on a second thread; runWatched returns only once it
  // has ended, so `queue` is complete and the captured references stay valid.
  runWatched(settings.keyPressed, [&](CupsWatch* watch) {
    CupsServer server(settings, watch);
    queue = server.findQueue(name);
  });
  checkSignals();  // one that ended the wait ends the program
  return queue;
}

std::string CupsJobInfo::attribute(const std::string& name) const {
  for (const CupsOption& a : attributes)
    if (a.name == name) return a.value;
  return "";
}

CupsJobInfo findCupsJob(int jobId, const CupsSettings& settings) {
  CupsJobInfo info;
  CupsServer server(settings);
  if (server.http() == nullptr) {
    info.outcome = server.failure();
    info.message = server.failureMessage();
    return info;
  }
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ipp_t* response = cupsDoRequest(server.http(), request, "/jobs/");
  if (response == nullptr || ippGetStatusCode(response) > IPP_STATUS_OK_EVENTS_COMPLETE) {
    info.outcome = server.failure();
    info.message = server.failureMessage();
    ippDelete(response);
    return info;
  }
  for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
       a = ippNextAttribute(response)) {
    // Skips the answer's operation attributes and the nameless separators between groups.
    if (ippGetGroupTag(a) != IPP_TAG_JOB || ippGetName(a) == nullptr) continue;
    const std::string_view name = ippGetName(a);
    // A longer value is cut to 1023 bytes and a terminator.
    char text[1024];
    ippAttributeString(a, text, sizeof text);
    info.attributes.push_back({std::string(name), text});
    if (name == "job-name") info.title = text;
    if (name == "job-printer-uri") {
      const std::string_view uriText = text;
      info.queue = uriText.substr(uriText.rfind('/') + 1);
    }
    if (name == "job-state") {
      switch (ippGetInteger(a, 0)) {
        case IPP_JSTATE_HELD: info.state = CupsJobState::held; break;
        case IPP_JSTATE_PROCESSING: info.state = CupsJobState::processing; break;
        case IPP_JSTATE_STOPPED: info.state = CupsJobState::stopped; break;
        case IPP_JSTATE_CANCELED: info.state = CupsJobState::canceled; break;
        case IPP_JSTATE_ABORTED: info.state = CupsJobState::aborted; break;
        case IPP_JSTATE_COMPLETED: info.state = CupsJobState::completed; break;
        // Also takes any state number not listed above.
        default: info.state = CupsJobState::pending; break;
      }
    }
  }
  ippDelete(response);
  return info;
}

}  // namespace kestrano
