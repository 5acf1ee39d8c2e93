#include "cups/cups_cancel.hpp"

#include <cups/cups.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace kestrano {
namespace {

// The scheduler took the cancel: the job will not print from now on.
bool cancelJob(CupsServer& server, const std::string& queue, int id) {
  ipp_t* request = newQueueRequest(IPP_OP_CANCEL_JOB, queue);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  ipp_t* response = server.ask(request, "/jobs/");
  ippDelete(response);
  return response != nullptr;
}

enum class Began { no, yes, unknown };

// Whether the job began to print: the scheduler notes the time it did (no
// value until then), and a job cancelled while printing keeps that time.
Began jobBegan(CupsServer& server, const std::string& queue, int id) {
  ipp_t* request = newQueueRequest(IPP_OP_GET_JOB_ATTRIBUTES, queue);
  ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", id);
  static const char* const wanted[] = {"job-state", "time-at-processing"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                wanted);
  ipp_t* response = server.ask(request, "/jobs/");
  if (response == nullptr) return Began::unknown;
  bool began = ippFindAttribute(response, "time-at-processing", IPP_TAG_INTEGER) != nullptr;
  if (ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM)) {
    const int value = ippGetInteger(state, 0);
    began = began || value == IPP_JSTATE_PROCESSING || value == IPP_JSTATE_COMPLETED ||
            value == IPP_JSTATE_ABORTED;
  }
  ippDelete(response);
  return began ? Began::yes : Began::no;
}

std::string numberedJob(CupsServer& server, const JobSent& sent) {
  const std::string name = sent.queue + "-" + std::to_string(sent.id);
  bool cancelled = false;
  Began began = Began::unknown;
  if (server.http() != nullptr) {
    cancelled = cancelJob(server, sent.queue, sent.id);
    // A refusal ("already completed") leaves the connection fit to ask on; silence does not.
    if (cancelled || server.failure() == CupsOutcome::ioError)
      began = jobBegan(server, sent.queue, sent.id);
  }
  // Unknown: a document that went out whole may have been printed by now.
  if (began == Began::yes || (began == Began::unknown && sent.documentWhole)) {
    return "job " + name + " may have printed (lpstat -W completed -o " + sent.queue +
           " shows whether it did)";
  }
  if (cancelled) return "";
  return "job " + name + " could not be cancelled (lpstat -o " + sent.queue + " shows it; cancel " +
         name + " removes it)";
}

// The jobs of a Get-Jobs answer that carry `title` and have no document: a
// Create-Job's, whose answer was lost.
std::vector<int> emptyJobsTitled(ipp_t* response, const std::string& title) {
  std::vector<int> ids;
  int id = 0;
  bool titled = false;
  int documents = -1;
  const auto endOfJob = [&] {
    if (id != 0 && titled && documents == 0) ids.push_back(id);
    id = 0;
    titled = false;
    documents = -1;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
       a = ippNextAttribute(response)) {
    const char* name = ippGetName(a);
    if (name == nullptr || ippGetGroupTag(a) != IPP_TAG_JOB) {
      endOfJob();  // the separator between two jobs
      continue;
    }
    const std::string_view attribute = name;
    if (attribute == "job-id") {
      id = ippGetInteger(a, 0);
    } else if (attribute == "job-name") {
      const char* text = ippGetString(a, 0, nullptr);
      titled = text != nullptr && title == text;
    } else if (attribute == "number-of-documents") {
      documents = ippGetInteger(a, 0);
    }
  }
  endOfJob();
  return ids;
}

std::string unnumberedJob(CupsServer& server, const JobSent& sent) {
  const std::string left = "a job titled \"" + sent.title + "\" may be left at the print queue " +
                           sent.queue + " without a document (lpstat -o " + sent.queue +
                           " shows it; cancel removes it)";
  if (server.http() == nullptr) return left;
  ipp_t* request = newQueueRequest(IPP_OP_GET_JOBS, sent.queue);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  static const char* const wanted[] = {"job-id", "job-name", "number-of-documents"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                wanted);
  ipp_t* response = server.ask(request, "/");
  if (response == nullptr) return left;
  const std::vector<int> ids = emptyJobsTitled(response, sent.title);
  ippDelete(response);
  bool cancelled = true;
  for (const int id : ids) cancelled = cancelJob(server, sent.queue, id) && cancelled;
  return cancelled ? "" : left;
}

}  // namespace

std::string cancelFailedJob(const JobSent& sent, CupsSettings settings) {
  if (sent.id == 0 && !sent.createAsked) return "";
  settings.answerSeconds = std::min(settings.answerSeconds, 1.0);
  settings.connectMs = std::min(settings.connectMs, 1000);
  settings.keyPressed = nullptr;
  CupsServer server(settings);  // unwatched: neither the key nor a signal cuts the cancel short
  return sent.id != 0 ? numberedJob(server, sent) : unnumberedJob(server, sent);
}

}  // namespace kestrano
